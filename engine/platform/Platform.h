// Small platform services: the screen's sleep time-out and opening an external link.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// False keeps the screen from dimming or locking while the game runs.
void SetScreenSleepAllowed(bool allowed);
bool ScreenSleepAllowed();

// Opens an http or https link with the desktop's opener; other links are refused (logged).
// Returns whether the link was handed on.
bool OpenLink(std::string_view url);
// The window front end hands links to the desktop; headless runs only log them.
void SetLinkOpener(std::function<bool(const std::string&)> opener);
const std::string& LastOpenedLink();

} // namespace engine
