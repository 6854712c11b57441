// Small platform services: the screen's sleep time-out, opening an external link and the quit
// signals. The window front end carries the first two out through SDL; headless runs keep the
// setting and log the links.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// False keeps the screen from dimming or locking while the game runs.
void SetScreenSleepAllowed(bool allowed);
bool ScreenSleepAllowed();

// Opens an http or https link with the desktop's opener; other links are refused (logged).
// Returns whether the link was handed on.
bool OpenLink(std::string_view url);
// The same, with the reason when the link is not opened (nothing is logged for a refusal).
Result<void> TryOpenLink(std::string_view url);
// The check OpenLink makes: http or https, a host, and no spaces, quotes or control characters.
bool IsOpenableLink(std::string_view url);
// The window front end hands links to the desktop; headless runs only log them.
void SetLinkOpener(std::function<bool(const std::string&)> opener);
// The window front end switches the screen saver; it is told the current setting at once.
void SetScreenSleepHandler(std::function<void(bool allowed)> handler);
const std::string& LastOpenedLink();

// Saving a replay of the run so far, which a front end that keeps the run's recording offers (the
// browser's page, as a download); without one there is nothing to save (the desktop records with a flag).
void SetReplaySaver(std::function<void()> saver);
bool CanSaveReplay();
void SaveReplay();

// The languages the player's system asks for, most wanted first, as codes ("de"): the LANGUAGE list,
// then the locale in LC_ALL, LC_MESSAGES or LANG (the first that is set). The browser's page puts
// its languages there too.
std::vector<std::string> PreferredLanguages();
// The language of a locale name as the system writes it ("de_AT.UTF-8", "pt-BR", "fr"), lower
// case; empty for "C", "POSIX" and what is no language.
std::string LanguageOf(std::string_view locale);

// From this call on, SIGINT, SIGTERM and SIGHUP only ask the game to quit (the frame loop ends and
// the quit save runs), and SIGXFSZ is ignored, so that a write beyond the file-size limit fails as a
// write instead of ending the game. Called first thing at start-up.
void CatchQuitSignals();
bool QuitSignalled();
// For a run with nothing to save (the content check): the three signals end the program again, and
// one that came in meanwhile ends it now.
void ReleaseQuitSignals();

} // namespace engine
