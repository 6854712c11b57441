#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

bool sleepAllowed = true;
std::function<bool(const std::string&)> opener;
std::string lastLink;

bool IsWebLink(std::string_view url) {
    if (url.find_first_of(" \t\r\n\"'`\\") != std::string_view::npos) return false;
    return url.starts_with("https://") || url.starts_with("http://");
}

} // namespace

void SetScreenSleepAllowed(bool allowed) { sleepAllowed = allowed; }
bool ScreenSleepAllowed() { return sleepAllowed; }

void SetLinkOpener(std::function<bool(const std::string&)> fn) { opener = std::move(fn); }
const std::string& LastOpenedLink() { return lastLink; }

bool OpenLink(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Warning("not opening '" + std::string(url) + "': only http and https links are opened");
        return false;
    }
    lastLink = std::string(url);
    Log::Info("opening link " + lastLink);
    return opener ? opener(lastLink) : true;
}

} // namespace engine
