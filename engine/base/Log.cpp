/*
 * Keeps log lines in memory and copies them to stderr through spdlog. Write is the one way in: it
 * repairs the text, stores it without markup, then prints it if the console is on and the level is
 * high enough. The console settings affect printing only, so Lines, Count and Contains also see
 * lines that were not printed. All of it works on one LogState, built on first use.
 */
#include "engine/base/Log.h"

#include "engine/base/RichText.h"

#include <algorithm>
#include <memory>

#include <unistd.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/base/JsonText.h"

namespace engine {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    // Rich-text colours become the terminal's own; a file or pipe gets plain text.
    bool terminal = ::isatty(STDERR_FILENO) == 1;

    LogState() {
        console =
            std::make_shared<spdlog::logger>("tidyrooms", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("[%l] %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Drops the oldest quarter at once, 5000 of 20000 lines, so the costly shift of the whole
    // vector happens once in 5000 writes and not on each one. References into Lines() do not
    // survive this.
    if (s.lines.size() >= MaxKept) s.lines.erase(s.lines.begin(), s.lines.begin() + MaxKept / 4);
    // Lines often quote what a file held; they stay valid text for the console and the state dump.
    std::string valid = ValidUtf8(text);
    // Every tag starts with '<', so text without one skips the conversion.
    bool marked = valid.find('<') != std::string::npos;
    s.lines.push_back({level, marked ? StripRichText(valid) : valid});
    // The text goes in as an argument to "{}", so braces inside it are not read as format fields.
    if (s.consoleEnabled && level >= s.consoleLevel)
        s.console->log(ToSpd(level), "{}", marked && s.terminal ? RichTextToTerminal(valid) : s.lines.back().text);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

// Compares whole stored lines, not parts of them, and with markup already stripped: a line written
// as "<b>done</b>" is found as "done".
int Log::Count(std::string_view text) {
    const auto& lines = State().lines;
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Clear() { State().lines.clear(); }
void Log::SetConsoleLevel(LogLevel minimum) { State().consoleLevel = minimum; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

} // namespace engine
