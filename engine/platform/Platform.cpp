/*
 * Holds the process-wide state between the game and its host: hooks for screen sleep, links and
 * replays, and a flag set by quit signals. A front end installs the hooks; without them the calls
 * just keep their state or do nothing. Links pass IsOpenableLink before they are stored or handed
 * on. Languages are read from the environment at each call.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool sleepAllowed = true;
std::function<void(bool)> sleepHandler;
std::function<bool(const std::string&)> opener;
std::function<void()> replaySaver;
std::string lastLink;
// This type may be written from a signal handler. Zero means none came, as signal numbers are
// positive.
volatile std::sig_atomic_t quitSignalled = 0; // the signal's number

void OnQuitSignal(int signal) { quitSignalled = signal; }
const int QuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test comes first, so the comparison never runs past the end of s. The casts matter
    // because tolower is undefined for negative char values.
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// A refused link goes into the log as printable text only.
std::string Printable(std::string_view s) {
    // Cut to 200 bytes; a letter of two UTF-8 bytes becomes two question marks.
    std::string out(s.substr(0, 200));
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
    return out;
}

} // namespace

void SetScreenSleepAllowed(bool allowed) {
    sleepAllowed = allowed;
    if (sleepHandler) sleepHandler(allowed);
}
bool ScreenSleepAllowed() { return sleepAllowed; }

void SetScreenSleepHandler(std::function<void(bool)> handler) {
    sleepHandler = std::move(handler);
    // Telling the new handler at once makes the order of setting and installing irrelevant.
    if (sleepHandler) sleepHandler(sleepAllowed);
}

void SetLinkOpener(std::function<bool(const std::string&)> fn) { opener = std::move(fn); }

void SetReplaySaver(std::function<void()> saver) { replaySaver = std::move(saver); }
bool CanSaveReplay() { return static_cast<bool>(replaySaver); }
void SaveReplay() {
    if (replaySaver) replaySaver();
}
const std::string& LastOpenedLink() { return lastLink; }

std::string LanguageOf(std::string_view locale) {
    std::string code;
    // Stops at the first non-letter: "de_AT.UTF-8" gives "de". "C" has one letter and "POSIX"
    // five, so both fall outside the two or three accepted below.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C" names no language, and "POSIX" is no code.
    return code.size() < 2 || code.size() > 3 ? "" : code;
}

std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> codes;
    auto add = [&](std::string_view locale) {
        std::string code = LanguageOf(locale);
        // A repeated code keeps its first, most wanted place: "de_AT:de:en" gives de, en.
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest = list;
        // Handles the pieces that end in a colon; the last one has none and is added after the
        // loop.
        for (size_t colon; (colon = rest.find(':')) != std::string_view::npos; rest.remove_prefix(colon + 1))
            add(rest.substr(0, colon));
        add(rest);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(name);
        // The first non-empty variable decides even when it names no language, so LC_ALL=C hides
        // LANG.
        if (locale && *locale) {
            add(locale);
            break;
        }
    }
    return codes;
}

bool IsOpenableLink(std::string_view url) {
    if (url.size() > 2048) return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false; // no host
    // Printable ASCII only, without the characters a link never carries unescaped.
    return std::all_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c > 0x20 && c < 0x7f && std::string_view("\"'<>\\^`{|}").find(ch) == std::string_view::npos;
    });
}

Result<void> TryOpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) return Error{"only plain http and https links are opened"};
    // Recorded before the opener runs, so LastOpenedLink also returns a link the opener failed on.
    // Without an opener the call succeeds.
    lastLink = std::string(url);
    // The desktop's opener may report success without a browser behind it, so the log says what was asked.
    Log::Info("opening link " + lastLink);
    if (opener && !opener(lastLink)) return Error{"the system could not open it"};
    return {};
}

bool OpenLink(std::string_view url) {
    auto opened = TryOpenLink(url);
    // Warns only about links the check refuses; an opener's failure shows in the return value
    // alone.
    if (!opened && !IsOpenableLink(url)) Log::Warning("not opening '" + Printable(url) + "': " + opened.Message());
    return opened.Ok();
}

void CatchQuitSignals() {
    for (int signal : QuitSignals) std::signal(signal, OnQuitSignal);
#ifdef SIGXFSZ
    // With the signal ignored, an oversized write fails with EFBIG and WriteAll returns false.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool QuitSignalled() { return quitSignalled != 0; }

void ReleaseQuitSignals() {
    for (int signal : QuitSignals) std::signal(signal, SIG_DFL);
    // The default actions are back by now, so raising the stored signal ends the program instead
    // of setting the flag again.
    if (quitSignalled) std::raise(quitSignalled);
}

} // namespace engine
