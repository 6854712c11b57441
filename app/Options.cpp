/*
 * Turns the command-line arguments into an Options value, or into an exit code and a text to
 * print. ParseOptions binds each flag to a field of the result, and the helpers above it serve as
 * CLI11 validators that return an empty string for a good value and the complaint otherwise. Bad
 * values, bad paths and flags that exclude each other therefore end in one usage message before
 * the run starts. The window size and the screenshot path are finished by hand after the parse.
 * Nothing is created or written to disk here.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>

#include "engine/base/JsonText.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/content/ItemsData.h"

namespace app {

namespace {

// A value as a message quotes it: a long one is cut.
std::string Quoted(const std::string& value) {
    // The limit counts bytes: a value of 40 is quoted whole, one of 41 becomes its first 40 and
    // three dots.
    return "'" + (value.size() <= 40 ? value : value.substr(0, 40) + "...") + "'";
}

// A file the program writes at the end (the dump, the screenshot): never a folder, a link or a
// device, in a folder that exists.
std::string CheckOutputFile(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path path(file);
    // The helper returns the reason as a phrase, which is set into the sentence after the file
    // name; an empty reason means the path may be written.
    if (std::string why = engine::NotAPlainFile(path); !why.empty())
        return file + " " + why + ", so it is not replaced";
    fs::path folder = path.parent_path();
    std::error_code ec;
    // A bare name such as "state.json" has an empty parent and means the current folder, so only a
    // named folder is looked up. With the error code passed in, a failed lookup counts as no
    // folder instead of throwing.
    if (!folder.empty() && !fs::is_directory(folder, ec)) return "there is no folder " + folder.string();
    return "";
}

// The screenshot goes where the user points it, but only as a PNG file.
std::string CheckScreenshotPath(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // Lower-cased first, so "shot.PNG" passes too. The unsigned char parameter matters: tolower is
    // undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".png") return "the file name must end in .png: " + file;
    return CheckOutputFile(file);
}

// A whole number in plain digits (no sign, no spaces, no exponent), from `least` to `most`.
template <class T>
CLI::Validator WholeNumber(T least, T most) {
    return CLI::Validator(
        [least, most](std::string& v) -> std::string {
            T n{};
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars alone would take "-5" for a signed type and would stop quietly at the "x"
            // of "12x"; the digit test refuses both. A number too big for T, such as 3000000000
            // for an int, shows up in ec.
            bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || ec != std::errc{} || end != v.data() + v.size() || n < least || n > most)
                return "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
                       ", got " + Quoted(v);
            return "";
        },
        "NUMBER");
}

// A positive number up to a bound, printed as the player would write it.
template <class T>
CLI::Validator PositiveUpTo(T most) {
    return CLI::Validator(
        [most](std::string& v) -> std::string {
            T n{};
            // Written as negated comparisons so that NaN, which fails every comparison, is
            // refused; infinity fails the upper bound. Fractions such as 0.5 are fine.
            if (!CLI::detail::lexical_cast(v, n) || !(n > 0) || !(n <= most))
                return "expected a number above 0 and at most " + std::to_string(static_cast<long long>(most)) +
                       ", got " + Quoted(v);
            return "";
        },
        "POSITIVE");
}

// The settings folder: made when missing, but never an empty name (that would mean the player's
// real folder) nor something that is already there as a file.
std::string CheckSaveDir(const std::string& folder) {
    if (folder.empty()) return "expected a folder, got an empty name";
    std::error_code ec;
    // A folder that does not exist yet passes.
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
        return "expected a folder, " + folder + " is a file";
    return "";
}

} // namespace

// Splits at the first lower-case "x": "844x390" gives "844" and "390", while "844x390x2" fails
// because "390x2" is not all digits. An empty side fails as well. The width is stored before the
// height is looked at, so use the two results only when this returns true.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](std::string_view digits, int& out) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
               ec == std::errc{} && end == digits.data() + digits.size() && out >= 16 && out <= 8192;
    };
    const std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

// The options hold references into `out`, so a successful parse fills it directly, and a flag not
// given leaves its field at the default from Options. An unset exitCode in the result tells the
// caller to go on.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    CLI::App cli{"Tidy Rooms: tidy and clean eight rooms against the clock.", "tidyrooms"};
    auto* headless =
        cli.add_flag("--headless", o.headless, "Run without a window or audio device, at a fixed time step");
    cli.add_option("--room", o.room,
                   "Start in this room (1 to " + std::to_string(game::RoomCount) + "), after the usual start-up")
        ->check(WholeNumber(1, game::RoomCount));
    cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the room on screen");
    cli.add_option("--monkey", o.monkeyEvents,
                   "Stress test: this many random gestures, checking the game's rules after each")
        ->check(WholeNumber(1, MaxCount));
    cli.add_flag("--check-content", o.checkContent,
                 "Load every scene and template, check the room tables; report and exit");
    auto* fullscreen = cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen")->excludes(headless);
    // Options keeps two integers, not the text, so the text waits here until the parse is over.
    std::string window;
    cli.add_option("--window", window,
                   "The window's size, WIDTHxHEIGHT in points (headless: the shape laid out and screenshot)")
        ->excludes(fullscreen)
        ->check([](const std::string& v) {
            // Throwaway results: the validator only judges the text.
            int w = 0, h = 0;
            return ParseWindowSize(v, w, h) ? "" : "expected WIDTHxHEIGHT, 16 to 8192 each, got " + Quoted(v);
        });
    cli.add_option("--renderer", o.renderer,
                   "Draw the window with this renderer: software or accelerated (default: the faster one here)")
        ->check(CLI::IsMember({"software", "accelerated"}))
        ->excludes(headless);
    // No validator is attached here; the path is checked after the parse.
    cli.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the last frame to this file (headless runs draw it offscreen)");
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")->check(PositiveUpTo(MaxRunSeconds));
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(WholeNumber(1, MaxCount));
    // The type is spelled out because 0 is an int and the limit a uint64_t, from which T could not
    // be deduced.
    cli.add_option("--seed", o.seed, "Fixed seed for everything random")
        ->check(WholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    cli.add_option("--save-dir", o.saveDir, "Folder of the settings file (default: the user's preference folder)")
        ->check(CheckSaveDir);
    cli.add_option("--assets", o.assetsDir, "Content folder (default: the one this program was built with)")
        ->check(CLI::ExistingDirectory);

    cli.add_option("--script", o.scriptFile, "Play a JSON list of taps, drags, waits and back-key presses")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump", o.dumpFile, "At exit, write the game's state, settings, objects and log to this JSON file")
        ->check(CheckOutputFile);
    cli.add_option("--set", o.settings, "Write KEY=VALUE into the settings store before the first scene (repeatable)")
        ->check([](const std::string& v) {
            // The explicit std::string keeps both returns of the lambda the same type, as its
            // deduced return type requires.
            if (!engine::IsValidUtf8(v)) return std::string("expected KEY=VALUE in UTF-8 text");
            // The search comes first so that front() is not called on an empty string. "KEY="
            // passes with an empty value, "=VALUE" does not.
            return v.find('=') == std::string::npos || v.front() == '=' ? "expected KEY=VALUE, got " + Quoted(v) : "";
        });
    cli.add_option("--ads-fill", o.adsFill, "Fill of both simulated ad networks: always, never or a probability")
        ->check([](const std::string& v) {
            // Only tested here; the field keeps the text as typed.
            return game::SimulatedAdSettings::ParseFill(v) ? "" : "expected always, never or 0 to 1, got " + Quoted(v);
        });

    cli.add_flag("--fps", o.fps, "Show the frame rate in the upper left corner");
    cli.add_option("--clock", o.clock, "The local date and time the game sees, \"YYYY-MM-DD HH:MM\"")
        ->check([](const std::string& v) {
            return engine::ParseDateMinute(v) ? "" : "expected a date and time \"YYYY-MM-DD HH:MM\", got " + Quoted(v);
        });

    cli.add_option("--lang", o.language, "Show the game's texts in this language (en, de, es, fr)")
        ->check([](const std::string& v) {
            // Written in any case, with or without a region: de, ES, de-AT, fr_CA.
            bool code = v.size() >= 2 && v.size() <= 12 && std::isalpha(static_cast<unsigned char>(v[0])) &&
                        std::all_of(v.begin(), v.end(),
                                    [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
            // Only the form is judged, so a well-formed code outside the four listed ones passes
            // as well.
            return code ? "" : "expected a language code such as de, got " + Quoted(v);
        });
    auto* record = cli.add_option("--record", o.recordFile, "Record the run into this replay file (JSON) at its end")
                       ->check(CheckOutputFile);
    // A replay brings its own start: what would shape the run otherwise cannot be given with it.
    auto* replay = cli.add_option("--replay", o.replayFile, "Play a recorded run again and check that it ends the same")
                       ->check(CLI::ExistingFile);
    // get_option throws for a name not yet registered, so this loop must stay below the flags it
    // lists. A new flag that changes how a run unfolds belongs in the list too. Exclusion works in
    // both directions, whichever flag comes first.
    for (const char* shaping : {"--room", "--autoplay", "--monkey", "--check-content", "--seconds", "--frames",
                                "--seed", "--script", "--set", "--ads-fill", "--clock", "--fps", "--lang"})
        replay->excludes(cli.get_option(shaping));
    replay->excludes(record);

    // This overload of parse takes its arguments from the back: {"--room", "3"} must arrive as
    // {"3", "--room"}. The program's own name must not be among them, or it would be refused as an
    // unexpected argument.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
        // would end with the usage error code.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out.exitCode = 0;
        out.message = cli.help();
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitCode = ExitUsage;
        out.message = std::string("tidyrooms: ") + e.what() + "\nRun 'tidyrooms --help' for the flags.";
        return out;
    }
    // The result can be ignored because the validator has already accepted this text. Without
    // --window the size stays 0 x 0.
    if (!window.empty()) ParseWindowSize(window, o.windowWidth, o.windowHeight);
    if (!o.screenshot.empty())
        if (std::string problem = CheckScreenshotPath(o.screenshot); !problem.empty()) {
            out.exitCode = ExitUsage;
            // CLI11 is done by now, so the name of the flag is put into the message by hand.
            out.message = "tidyrooms: --screenshot: " + problem;
        }
    return out;
}

} // namespace app
