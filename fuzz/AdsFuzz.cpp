// The ads settings file (assets/ads.json) read by the ad manager as the game starts.
#include <fstream>

#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/AdsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path content = [] {
        // A copy of the game's project file and nothing else: the ads file is the one under test.
        auto dir = fuzz::Scratch() / "ads-content";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(TIDY_DEFAULT_ASSETS) / "project.json", dir / "project.json",
                                   std::filesystem::copy_options::overwrite_existing);
        return dir;
    }();
    std::ofstream(content / "ads.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Log::SetConsoleEnabled(false);
    engine::RuntimeOptions ro;
    ro.assetsDir = content;
    ro.saveDir = fuzz::Scratch() / "ads-save";
    ro.seed = 1;
    engine::Runtime rt(ro, app::MakeRegistry());
    rt.CreateObject("Ads")->AddComponent<game::AdsManager>();
    rt.RunFrames(2);
    app::ResetGameState();
    return 0;
}
