// The game's log: information, warning and error lines, written through spdlog to the console
// and kept as plain lines that tests and the state dump can read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines kept since start (or the last Clear), oldest first; at most MaxKept.
    static const std::vector<LogLine>& Lines();
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);
    static void Clear();
    // Console output: on by default; tests turn it down to warnings.
    static void SetConsoleLevel(LogLevel minimum);
    static void SetConsoleEnabled(bool enabled);

    static constexpr size_t MaxKept = 20000;
};

const char* ToString(LogLevel level);

} // namespace engine
