// Renderers of the world: sprites and particle systems, drawn by sorting layer (the project's
// list, back to front), then order in layer, then hierarchy. Switching a renderer off (the
// component's enabled flag) hides it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sorting layer by its place in the project's list (0 = the back).
struct SortingLayer {
    int order = -1; // -1: the layer named "Default"
    friend bool operator==(SortingLayer, SortingLayer) = default;
};

int SortingLayerIndex(SortingLayer layer); // resolved against the current runtime
std::string SortingLayerName(SortingLayer layer);
SortingLayer SortingLayerNamed(std::string_view name); // "Default" when unknown (logged)

template <>
struct FieldCodec<SortingLayer> {
    static const char* Kind() { return "sorting layer"; }
    static bool Read(const nlohmann::json& j, SortingLayer& out, LoadContext& ctx);
    static nlohmann::json Write(SortingLayer s) { return SortingLayerName(s); }
};

class Renderer : public Component {
public:
    SortingLayer sortingLayer;
    int sortingOrder = 0;

    void SetSortingLayer(std::string_view name) { sortingLayer = SortingLayerNamed(name); }
    std::string SortingLayerName() const { return engine::SortingLayerName(sortingLayer); }
};

class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    // Drawn level and unstretched whatever its object's turn: at the object's place, scaled by
    // its overall world scale (the square root of the area scale). For labels on turned things.
    bool upright = false;
    // Not drawn while its parent object's own sprite renderer is switched off (a label or a
    // shadow that belongs to that picture).
    bool withParentSprite = false;

    // The sprite's size in the object's own units (zero without a sprite).
    Vec2 Size() const { return sprite ? sprite->SizeInUnits() : Vec2{}; }
};

} // namespace engine
