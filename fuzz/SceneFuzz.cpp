// A scene file (or a template: the same object descriptions) built on the game's content and
// components, then torn down. Content errors are fine; a throw or a crash is not.
#include "engine/base/JsonText.h"
#include "engine/core/Object.h"
#include "engine/core/SceneBuilder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = fuzz::GameRuntime();
    auto json = engine::ParseJsonText(fuzz::Text(data, size));
    if (!json) return 0;
    engine::Object* root = rt.CreateObject("FuzzRoot");
    engine::SceneBuilder builder(rt);
    if (json.Value().is_object() && json.Value().contains("objects")) {
        (void)builder.BuildScene(json.Value(), "fuzz.json", *root);
    } else { // an object description, as a template holds
        (void)builder.BuildScene(nlohmann::json{{"objects", nlohmann::json::array({json.Value()})}}, "fuzz.json",
                                 *root);
    }
    rt.Destroy(root);
    rt.RunFrames(1);
    return 0;
}
