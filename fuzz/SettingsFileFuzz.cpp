// The settings file as the game reads it at start, then saved and read back: a readable file
// keeps every value through the round trip, and nothing throws or crashes.
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::Clear();
    const auto dir = fuzz::Scratch() / "settings";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "settings.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::SettingsStore store(file);
    const nlohmann::json before = store.ToJson();
    (void)store.GetInt("LastLevel", 1);
    (void)store.GetFloat("Volume");
    (void)store.GetString("VremeQuit");
    store.SetInt("appStartedNumber", store.GetInt("appStartedNumber") + (store.GetInt("appStartedNumber") < 1000));
    if (!store.Save()) std::abort();
    engine::SettingsStore again(file);
    if (!again.DamagedCopy().empty()) std::abort(); // what the store writes it can read
    nlohmann::json after = again.ToJson();
    after.erase("appStartedNumber");
    nlohmann::json expected = before;
    expected.erase("appStartedNumber");
    if (after.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) !=
        expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        std::abort(); // a value was lost or changed by the save
    return 0;
}
