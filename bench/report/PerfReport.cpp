// make bench: runs the benchmark program and whole runs of the game, then prints one table of
// the figures that matter (frame cost, room build, autoplay speed, drawing against a floor,
// peak memory against a floor).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// One line of the first table, already formatted as text. The cells are printed between pipes, so
// a pipe inside one would split it in two.
struct Row {
    std::string figure, value, note;
};

// The monotonic clock is not moved by changes to the time of day and reads the same in every
// process on the machine. That lets a started program subtract this stamp from its own reading.
int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs a program to its end; its peak resident memory in MiB, or -1. Its output goes to `output`
// (none: nowhere); `stampExec` hands it the time of its exec as TIDY_EXEC_NS.
double PeakMemoryMiB(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& output = "", bool stampExec = false) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // putenv keeps the pointer it is given instead of copying the text. The strings live in
        // the child's copy of the parent's memory, which lasts until the exec, and the parent's
        // own environment stays as it was.
        for (auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        // The child's error output always goes here, so a failing run says nothing and the
        // report's row has to send the reader to run it by hand.
        int devnull = ::open("/dev/null", O_WRONLY);
        int out = output.empty() ? devnull : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(devnull, 2);
        // Static because putenv keeps the pointer: the text has to outlive the block that fills
        // it, up to the exec.
        static std::string stamp;
        if (stampExec) {
            // Stamped after the fork and the redirections, so their cost is not counted in the
            // start-up time.
            stamp = "TIDY_EXEC_NS=" + std::to_string(MonotonicNs());
            ::putenv(stamp.data());
        }
        // execv takes a null-terminated array of pointers to non-const char. It does not search
        // PATH, so the first entry has to be a path to the program.
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so a large earlier run does not raise the figure
    // of a later one. A signal or any exit code but 0 gives -1, and so does the 127 of a failed
    // exec: the peak of a run that broke off would look too low.
    if (::wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // Linux gives ru_maxrss in KiB: 204800 becomes 200.0.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The numbers a program printed.
std::vector<double> Numbers(const std::string& file) {
    // A file that cannot be opened gives an empty list, and reading stops at the first word that
    // is not a number. Callers check how many came back.
    std::ifstream in(file);
    std::vector<double> out;
    for (double v; in >> v;) out.push_back(v);
    return out;
}

// Takes a copy because it sorts. {3, 1, 2} gives 2, {4, 1, 3, 2} gives 2.5 as the mean of the
// middle two, and an empty list gives -1.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A benchmark's result by name; of one repeated, the median of its repetitions.
const nlohmann::json* Bench(const nlohmann::json& results, const std::string& name) {
    // The returned pointer leads into `results`, which has to outlive it. Null means no entry
    // matched, and an empty object, as left by a failed run, ends that way too.
    const nlohmann::json* first = nullptr;
    auto all = results.find("benchmarks");
    if (all == results.end()) return nullptr;
    for (auto& b : *all) {
        // Repetitions and their aggregates share one run_name, while the aggregate's own name
        // carries a suffix such as _median. Matching on run_name finds both.
        std::string run = b.value("run_name", b["name"].get<std::string>());
        // The slash lets a name match its variants with arguments, so BM_X finds BM_X/w:1280 but
        // not BM_XY.
        if (run != name && run.rfind(name + "/", 0) != 0) continue;
        if (b.value("aggregate_name", "") == "median") return &b;
        if (!first) first = &b;
    }
    return first;
}

} // namespace

int main(int argc, char** argv) {
    // The other programs are looked up from this program's real directory, with links resolved,
    // and not from the current one: the benchmark programs beside it, the game one directory up.
    fs::path here = fs::canonical(fs::path(argv[0])).parent_path();
    fs::path bench = here / "tidy_bench";
    fs::path game = here.parent_path() / "tidyrooms";
    fs::path floor = here / "draw_floor";
    // The process id keeps two reports running at once from overwriting each other's results.
    fs::path out = fs::temp_directory_path() / ("tidyrooms-bench-" + std::to_string(::getpid()) + ".json");
    std::string filter = argc > 1 ? argv[1] : "";
    // The filter is placed between single quotes in a shell command, and a quote inside it would
    // end the argument early.
    if (filter.find('\'') != std::string::npos) {
        std::cerr << "perf report: a filter cannot hold a single quote\n";
        return 2;
    }

    // The benchmarks on SDL's offscreen display, then the drawing ones again in a real window on
    // the X virtual display (where there is one), as a desktop without a graphics card shows it.
    auto runBench = [&](const std::string& prefix, const std::string& benchFilter) {
        // The prefix stands in front of the program, so it can set variables and wrap it in
        // xvfb-run. The console format is for whoever watches, the JSON file for the parsing
        // below.
        std::string cmd = prefix + bench.string() +
                          " --benchmark_format=console --benchmark_out_format=json --benchmark_out=" + out.string() +
                          (benchFilter.empty() ? "" : " '--benchmark_filter=" + benchFilter + "'");
        bool ran = std::system(cmd.c_str()) == 0;
        std::ifstream in(out);
        // A filter that matches no benchmark leaves no results: every row then says it was not measured.
        nlohmann::json results = nlohmann::json::parse(in, nullptr, false);
        // With exceptions off, a failed parse gives a discarded value, which is no object. That
        // case and a non-zero exit both become an empty object, in which every lookup finds
        // nothing.
        if (!ran || !results.is_object()) results = nlohmann::json::object();
        // Both runs write to the same path, so old results must be gone before the next run could
        // read them.
        fs::remove(out);
        return results;
    };
    nlohmann::json results = runBench("", filter);
    // Without the first results the report stops here. The run on X may come back empty, which
    // leaves its rows unmeasured.
    if (results.empty()) {
        std::cerr << "perf report: the benchmarks failed\n";
        return 1;
    }
    const std::string drawing = "BM_Draw(Still|Played|Floor)";
    nlohmann::json onX = nlohmann::json::object();
    const bool haveXvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    // The X run uses the fixed drawing filter, not the caller's: a filter of BM_DrawFloor still
    // runs all three drawing benchmarks there, and one without "Draw" in it skips the run.
    if (haveXvfb && (filter.empty() || filter.find("Draw") != std::string::npos))
        onX = runBench("TIDY_BENCH_WINDOW=1 xvfb-run -a -s '-screen 0 3840x2160x24' ", drawing);

    std::vector<Row> rows;
    // A figure that could not be measured still gets its row, so that a broken one shows.
    auto missing = [&](const std::string& figure, const std::string& why) {
        rows.push_back({figure, "-", "not measured: " + why});
    };
    // Counters stand as plain keys in a benchmark's entry. -1 means no entry, a failed benchmark
    // or no such key, so callers test for 0 or more and a true 0 still counts as measured.
    auto counterIn = [&](const nlohmann::json& from, const std::string& name, const char* key) -> double {
        const nlohmann::json* b = Bench(from, name);
        if (!b || b->value("error_occurred", false)) return -1;
        return b->contains(key) ? (*b)[key].get<double>() : -1;
    };
    auto counter = [&](const char* name, const char* key) { return counterIn(results, name, key); };
    auto timeMs = [&](const char* name) -> double {
        const nlohmann::json* b = Bench(results, name);
        if (!b || b->value("error_occurred", false)) return -1;
        double t = (*b)["real_time"].get<double>();
        std::string unit = (*b)["time_unit"].get<std::string>();
        // 2,500,000 ns, 2,500 us and 0.0025 s all become 2.5; any other unit is taken as
        // milliseconds.
        return unit == "ns" ? t / 1e6 : unit == "us" ? t / 1e3 : unit == "s" ? t * 1e3 : t;
    };
    const std::string notRun = "the benchmark did not run or failed";

    if (double m = counter("BM_RoomFrameUnderAutoplay", "median_us"); m >= 0) {
        rows.push_back(
            {"room 8 frame, game logic (median)", Fixed(m, 1) + " us", "while the built-in player plays it"});
        rows.push_back({"room 8 frame, game logic (99th percentile)",
                        Fixed(counter("BM_RoomFrameUnderAutoplay", "p99_us"), 1) + " us", ""});
    } else {
        // One row stands in for both the median and the percentile.
        missing("room 8 frame, game logic", notRun);
    }
    if (double t = timeMs("BM_BuildRoomScene"); t >= 0)
        rows.push_back({"building the room scene (room 8)", Fixed(t, 2) + " ms", "load + set-up"});
    else missing("building the room scene (room 8)", notRun);
    if (double g = counter("BM_AutoplayAllRooms", "game_s"); g >= 0)
        rows.push_back({"autoplay of all eight rooms",
                        Fixed(g, 0) + " s game in " + Fixed(counter("BM_AutoplayAllRooms", "wall_s"), 2) + " s wall",
                        Fixed(counter("BM_AutoplayAllRooms", "speedup"), 0) + "x real time"});
    else missing("autoplay of all eight rooms", notRun);
    if (double bg = timeMs("BM_DrawRoomBackground"); bg >= 0)
        rows.push_back({"of which the room's background alone (1920 x 1080, median)", Fixed(bg, 2) + " ms",
                        "one full-screen picture"});
    else missing("of which the room's background alone", notRun);
    if (double first = timeMs("BM_FirstRoomFrame"); first >= 0)
        rows.push_back({"first frame of room 8 on a new display (median)", Fixed(first, 1) + " ms",
                        "every picture of the room made in it"});
    else missing("first frame of room 8 on a new display", notRun);

    std::string save = (fs::temp_directory_path() / ("tidyrooms-mem-" + std::to_string(::getpid()))).string();
    double headless =
        PeakMemoryMiB({game.string(), "--headless", "--room", "8", "--autoplay", "--seed", "8", "--save-dir", save},
                      {"SDL_AUDIODRIVER=dummy"});
    double windowed = PeakMemoryMiB(
        {game.string(), "--room", "8", "--autoplay", "--seed", "8", "--seconds", "15", "--save-dir", save},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    double floorMem = fs::exists(floor) ? PeakMemoryMiB({floor.string(), "300"}, {"SDL_VIDEODRIVER=offscreen"}) : -1;
    // Without a floor the note stays empty instead of dividing by -1. With a floor of 100 MiB, 250
    // MiB reads "2.5x the floor".
    auto againstFloor = [&](double mib) {
        return floorMem > 0 ? Fixed(mib / floorMem, 1) + "x the floor" : std::string();
    };
    const std::string runFailed = "the run failed (run it by hand to see why)";
    if (floorMem > 0)
        rows.push_back({"peak memory, floor (draw_floor 300)", Fixed(floorMem, 0) + " MiB",
                        "offscreen display + one full-screen texture"});
    else missing("peak memory, floor (draw_floor 300)", fs::exists(floor) ? runFailed : "no " + floor.string());
    if (headless > 0)
        rows.push_back({"peak memory, headless room 8 autoplay", Fixed(headless, 0) + " MiB",
                        againstFloor(headless) + " (opens no display)"});
    else missing("peak memory, headless room 8 autoplay", runFailed);
    if (windowed > 0)
        rows.push_back(
            {"peak memory, windowed room 8, 15 s (offscreen)", Fixed(windowed, 0) + " MiB", againstFloor(windowed)});
    else missing("peak memory, windowed room 8, 15 s (offscreen)", runFailed);
    // A player's whole session (home, the map, all eight rooms, the sound device open) at each
    // size, against the floor at that size: its peak memory, and how soon rooms show.
    fs::path session = here / "window_session";
    std::string sessionOut =
        (fs::temp_directory_path() / ("tidyrooms-session-" + std::to_string(::getpid()) + ".txt")).string();
    for (const char* size : {"1920x1080", "2560x1440", "3840x2160"}) {
        const std::string figure =
            std::string("peak memory, a session through home, the map and all eight rooms at ") + size + " (offscreen)";
        // Measured again per size because the display and its full-screen texture grow with the
        // window: 3840x2160 has four times the pixels of 1920x1080.
        double sizedFloor =
            fs::exists(floor) ? PeakMemoryMiB({floor.string(), "300", size}, {"SDL_VIDEODRIVER=offscreen"}) : -1;
        double sessionMem = PeakMemoryMiB({session.string(), "all", size}, {"SDL_AUDIODRIVER=dummy"}, sessionOut);
        std::vector<double> starts = Numbers(sessionOut);
        // The session prints one time per room as it goes, so a run that broke off leaves fewer
        // than eight. The size is then reported as missing and the next one is still tried.
        if (sessionMem <= 0 || starts.size() != 8) {
            missing(figure, runFailed);
            continue;
        }
        rows.push_back({figure, Fixed(sessionMem, 0) + " MiB",
                        sizedFloor > 0 ? "the floor (" + Fixed(sizedFloor, 0) + " MiB) + " +
                                             Fixed(sessionMem - sizedFloor, 0) + " MiB"
                                       : ""});
        // The times are shown for one size, so the table gets a single row of them.
        if (std::string(size) == "1920x1080")
            rows.push_back({"a room's tap on the map to its first whole frame, rooms 1 to 8 in one session (slowest)",
                            Fixed(*std::max_element(starts.begin(), starts.end()), 0) + " ms",
                            "median " + Fixed(Median(starts), 0) + " ms"});
    }
    std::vector<double> firsts;
    // Each pass is a new process, so nothing made by an earlier one is still in its memory. A
    // failed run adds no number, and the row is missing if none gave one.
    for (int i = 0; i < 5; ++i) {
        if (PeakMemoryMiB({session.string(), "first"}, {"SDL_AUDIODRIVER=dummy"}, sessionOut, true) > 0)
            for (double v : Numbers(sessionOut)) firsts.push_back(v);
    }
    if (!firsts.empty())
        rows.push_back({"exec to the first frame of room 8, as --room 8 starts (median of 5)",
                        Fixed(Median(firsts), 0) + " ms",
                        "offscreen display, the game's start-up and the room's pictures"});
    else missing("exec to the first frame of room 8", runFailed);
    fs::remove(sessionOut);
    // The error code overload keeps a failed clean-up from throwing before the tables are printed.
    std::error_code ec;
    fs::remove_all(save, ec);

    std::cout << "\n| Figure | Value | Note |\n|---|---|---|\n";
    for (auto& r : rows) std::cout << "| " << r.figure << " | " << r.value << " | " << r.note << " |\n";

    // Drawing room 8 per window size against the floor measured in the same run: frame times in
    // ms, each with its ratio to the floor's median.
    std::cout << "\n| Display | Size | Floor p50 | Still p50 / p95 / p99 | Played p50 / p95 / p99 | Played frames over "
                 "16.7 ms |\n|---|---|---|---|---|---|\n";
    auto drawRows = [&](const nlohmann::json& from, const std::string& display) {
        // Written as the benchmark names spell them: "1280/h:720" is looked up as "/w:1280/h:720"
        // and shown as "1280 x 720".
        for (const char* size : {"1280/h:720", "1920/h:1080", "2560/h:1440", "3840/h:2160"}) {
            std::string shown = std::string(size).replace(std::string(size).find("/h:"), 3, " x ");
            std::string at = std::string("/w:") + size;
            double floorP50 = counterIn(from, "BM_DrawFloor" + at, "p50_ms");
            auto percentiles = [&](const std::string& name) -> std::string {
                std::string cell;
                for (const char* key : {"p50_ms", "p95_ms", "p99_ms"}) {
                    double v = counterIn(from, name + at, key);
                    // One missing percentile, or no floor to divide by, makes the whole cell
                    // unmeasured, so a cell never holds part of its figures.
                    if (v < 0 || floorP50 <= 0) return "not measured";
                    // With a floor of 1.60 ms, 3.20 ms reads "3.20 (2.0x)".
                    cell += (cell.empty() ? "" : " / ") + Fixed(v, 2) + " (" + Fixed(v / floorP50, 1) + "x)";
                }
                return cell;
            };
            double over = counterIn(from, "BM_DrawPlayed" + at, "over_16ms"),
                   frames = counterIn(from, "BM_DrawPlayed" + at, "frames");
            std::cout << "| " << display << " | " << shown << " | " << (floorP50 > 0 ? Fixed(floorP50, 2) : "-")
                      << " | " << percentiles("BM_DrawStill") << " | " << percentiles("BM_DrawPlayed") << " | "
                      << (over >= 0 ? Fixed(over, 0) + " of " + Fixed(frames, 0) : "-") << " |\n";
        }
    };
    drawRows(results, "offscreen");
    // Without xvfb-run one row says so. If it is there but the filter skipped the X run, the four
    // sizes are still listed, as unmeasured.
    if (haveXvfb) drawRows(onX, "X virtual display, window");
    else std::cout << "| X virtual display | - | not measured: xvfb-run is not installed | | | |\n";
    return 0;
}
