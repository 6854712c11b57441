// make bench: runs the benchmark program and whole runs of the game, then prints one table of
// the figures that matter (frame cost, room build, autoplay speed, drawing against a floor,
// peak memory against a floor).
#include <cstdio>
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

struct Row {
    std::string figure, value, note;
};

// Runs a program to its end; its peak resident memory in MiB, or -1.
double PeakMemoryMiB(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        for (auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A benchmark's result by name; of one repeated, the median of its repetitions.
const nlohmann::json* Bench(const nlohmann::json& results, const std::string& name) {
    const nlohmann::json* first = nullptr;
    for (auto& b : results["benchmarks"]) {
        std::string run = b.value("run_name", b["name"].get<std::string>());
        if (run != name && run.rfind(name + "/", 0) != 0) continue;
        if (b.value("aggregate_name", "") == "median") return &b;
        if (!first) first = &b;
    }
    return first;
}

} // namespace

int main(int argc, char** argv) {
    fs::path here = fs::canonical(fs::path(argv[0])).parent_path();
    fs::path bench = here / "tidy_bench";
    fs::path game = here.parent_path() / "tidyrooms";
    fs::path floor = here / "draw_floor";
    fs::path out = fs::temp_directory_path() / ("tidyrooms-bench-" + std::to_string(::getpid()) + ".json");
    std::string filter = argc > 1 ? argv[1] : "";

    std::string cmd = bench.string() + " --benchmark_format=console --benchmark_out_format=json --benchmark_out=" +
                      out.string() + (filter.empty() ? "" : " '--benchmark_filter=" + filter + "'");
    if (std::system(cmd.c_str()) != 0) {
        std::cerr << "perf report: the benchmarks failed\n";
        return 1;
    }
    std::ifstream in(out);
    nlohmann::json results = nlohmann::json::parse(in);
    fs::remove(out);

    std::vector<Row> rows;
    // A figure that could not be measured still gets its row, so that a broken one shows.
    auto missing = [&](const std::string& figure, const std::string& why) { rows.push_back({figure, "-", "not measured: " + why}); };
    auto counter = [&](const char* name, const char* key) -> double {
        const nlohmann::json* b = Bench(results, name);
        if (!b || b->value("error_occurred", false)) return -1;
        return b->contains(key) ? (*b)[key].get<double>() : -1;
    };
    auto timeMs = [&](const char* name) -> double {
        const nlohmann::json* b = Bench(results, name);
        if (!b || b->value("error_occurred", false)) return -1;
        double t = (*b)["real_time"].get<double>();
        std::string unit = (*b)["time_unit"].get<std::string>();
        return unit == "ns" ? t / 1e6 : unit == "us" ? t / 1e3 : unit == "s" ? t * 1e3 : t;
    };
    const std::string notRun = "the benchmark did not run or failed";

    if (double m = counter("BM_RoomFrameUnderAutoplay", "median_us"); m >= 0) {
        rows.push_back({"room 8 frame, game logic (median)", Fixed(m, 1) + " us", "while the built-in player plays it"});
        rows.push_back({"room 8 frame, game logic (99th percentile)", Fixed(counter("BM_RoomFrameUnderAutoplay", "p99_us"), 1) + " us", ""});
    } else {
        missing("room 8 frame, game logic", notRun);
    }
    if (double t = timeMs("BM_BuildRoomScene"); t >= 0) rows.push_back({"building the room scene (room 8)", Fixed(t, 2) + " ms", "load + set-up"});
    else missing("building the room scene (room 8)", notRun);
    if (double g = counter("BM_AutoplayAllRooms", "game_s"); g >= 0)
        rows.push_back({"autoplay of all eight rooms", Fixed(g, 0) + " s game in " + Fixed(counter("BM_AutoplayAllRooms", "wall_s"), 2) + " s wall",
                        Fixed(counter("BM_AutoplayAllRooms", "speedup"), 0) + "x real time"});
    else missing("autoplay of all eight rooms", notRun);
    double room = timeMs("BM_DrawRoomFrame"), floorFrame = timeMs("BM_DrawFloorFrame");
    if (room >= 0 && floorFrame > 0)
        rows.push_back({"drawing a room frame (software, offscreen, median)", Fixed(room, 2) + " ms",
                        Fixed(room / floorFrame, 1) + "x the floor (" + Fixed(floorFrame, 2) + " ms: clear + one full-screen texture)"});
    else missing("drawing a room frame (software, offscreen)", notRun);
    if (double bg = timeMs("BM_DrawRoomBackground"); bg >= 0 && floorFrame > 0)
        rows.push_back({"of which the room's background alone (median)", Fixed(bg, 2) + " ms",
                        Fixed(bg / floorFrame, 1) + "x the floor: one full-screen picture, drawn squashed"});
    else missing("of which the room's background alone", notRun);

    std::string save = (fs::temp_directory_path() / ("tidyrooms-mem-" + std::to_string(::getpid()))).string();
    double headless = PeakMemoryMiB({game.string(), "--headless", "--room", "8", "--autoplay", "--set", "TUTORIAL=1",
                                     "--seed", "8", "--save-dir", save}, {"SDL_AUDIODRIVER=dummy"});
    double windowed = PeakMemoryMiB({game.string(), "--room", "8", "--autoplay", "--set", "TUTORIAL=1", "--seed", "8",
                                     "--seconds", "15", "--save-dir", save},
                                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    double floorMem = fs::exists(floor) ? PeakMemoryMiB({floor.string(), "300"}, {"SDL_VIDEODRIVER=offscreen"}) : -1;
    auto againstFloor = [&](double mib) { return floorMem > 0 ? Fixed(mib / floorMem, 1) + "x the floor" : std::string(); };
    const std::string runFailed = "the run failed (run it by hand to see why)";
    if (floorMem > 0) rows.push_back({"peak memory, floor (draw_floor 300)", Fixed(floorMem, 0) + " MiB", "offscreen display + one full-screen texture"});
    else missing("peak memory, floor (draw_floor 300)", fs::exists(floor) ? runFailed : "no " + floor.string());
    if (headless > 0) rows.push_back({"peak memory, headless room 8 autoplay", Fixed(headless, 0) + " MiB", againstFloor(headless) + " (opens no display)"});
    else missing("peak memory, headless room 8 autoplay", runFailed);
    if (windowed > 0) rows.push_back({"peak memory, windowed room 8, 15 s (offscreen)", Fixed(windowed, 0) + " MiB", againstFloor(windowed)});
    else missing("peak memory, windowed room 8, 15 s (offscreen)", runFailed);
    std::error_code ec;
    fs::remove_all(save, ec);

    std::cout << "\n| Figure | Value | Note |\n|---|---|---|\n";
    for (auto& r : rows) std::cout << "| " << r.figure << " | " << r.value << " | " << r.note << " |\n";
    return 0;
}
