#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "game/ads/SimulatedAdNetworks.h"

namespace app {

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    CLI::App cli{"Tidy Rooms: tidy and clean eight rooms against the clock.", "tidyrooms"};
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, at a fixed time step");
    cli.add_option("--room", o.room, "Start in this room (1 to 8), after the usual start-up")->check(CLI::Range(1, 8));
    cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the room on screen");
    cli.add_option("--monkey", o.monkeyEvents, "Stress test: this many random gestures, checking the game's rules after each")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--check-content", o.checkContent, "Load every scene and template, check the room tables; report and exit");
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")->check(CLI::PositiveNumber);
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Fixed seed for everything random");
    cli.add_option("--save-dir", o.saveDir, "Folder of the settings file (default: the user's preference folder)");
    cli.add_option("--assets", o.assetsDir, "Content folder (default: the one this program was built with)")
        ->check(CLI::ExistingDirectory);

    cli.add_option("--script", o.scriptFile, "Play a JSON list of taps, drags, waits and back-key presses")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump", o.dumpFile, "At exit, write the game's state, settings, objects and log to this JSON file");
    cli.add_option("--set", o.settings, "Write KEY=VALUE into the settings store before the first scene (repeatable)")
        ->check([](const std::string& v) {
            return v.find('=') == std::string::npos || v.front() == '=' ? "expected KEY=VALUE, got '" + v + "'" : "";
        });
    cli.add_option("--ads-fill", o.adsFill, "Fill of both simulated ad networks: always, never or a probability")
        ->check([](const std::string& v) {
            return game::SimulatedAdSettings::ParseFill(v) ? "" : "expected always, never or 0 to 1, got '" + v + "'";
        });

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out.exitCode = 0;
        out.message = cli.help();
    } catch (const CLI::ParseError& e) {
        out.exitCode = ExitUsage;
        out.message = std::string("tidyrooms: ") + e.what() + "\nRun 'tidyrooms --help' for the flags.";
    }
    return out;
}

} // namespace app
