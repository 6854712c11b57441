/*
 * Translates sorting layers between names and places in the project's list, which the runtime's
 * Assets hold. A negative order stands for the layer named "Default" and is resolved when it is
 * used, not when it is stored.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"

namespace engine {

int SortingLayerIndex(SortingLayer layer) {
    if (layer.order >= 0) return layer.order;
    int def = Runtime::Current().GetAssets().SortingLayerOrder("Default");
    // Without a layer of that name the back layer, 0, serves.
    return def < 0 ? 0 : def;
}

std::string SortingLayerName(SortingLayer layer) {
    const auto& names = Runtime::Current().GetAssets().SortingLayers();
    int i = SortingLayerIndex(layer);
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "Default";
}

SortingLayer SortingLayerNamed(std::string_view name) {
    int order = Runtime::Current().GetAssets().SortingLayerOrder(name);
    // The order stays negative, which SortingLayerIndex resolves to the default layer.
    if (order < 0) Log::Error("unknown sorting layer '" + std::string(name) + "'");
    return {order};
}

bool FieldCodec<SortingLayer>::Read(const nlohmann::json& j, SortingLayer& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a sorting layer name, found " + JsonKindName(j));
        return false;
    }
    // `out` is written after both checks, so a failed read leaves it as it was.
    int order = ctx.GetRuntime().GetAssets().SortingLayerOrder(j.get<std::string>());
    if (order < 0) {
        ctx.Error("unknown sorting layer '" + j.get<std::string>() + "' (add it to project.json)");
        return false;
    }
    out.order = order;
    return true;
}

} // namespace engine
