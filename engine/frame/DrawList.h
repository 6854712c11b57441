// What is drawn, back to front: sprite renderers and particle systems by their own sorting layer
// and order, UI graphics by their canvas's, then by hierarchy (depth first, in child order).
// Groups multiply alpha and decide whether graphics catch the pointer; masks clip what lies below
// them. The drawing back ends draw this list, and the pointer is tested against it front to back.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Component;
class Runtime;

struct DrawItem {
    enum class Kind { Sprite, Image, Text, Particles };
    Kind kind;
    Component* component;     // SpriteRenderer, Image, Text or ParticleSystem
    int layer = 0;            // sorting layer (index in the project's list)
    int order = 0;            // order in layer
    uint32_t sequence = 0;    // place in the hierarchy walk
    float alpha = 1;          // product of the groups' alphas above it
    Color tint{1, 1, 1, 1};   // a UI graphic below a button that cannot be pressed: its disabled tint
    bool visible = true;      // false for a mask's hidden graphic
    bool raycastable = false; // a UI graphic that catches the pointer
    bool clipped = false;
    Vec2 clipMin, clipMax; // world-space clip rectangle when clipped
};

std::vector<DrawItem> CollectDrawList(const Runtime& runtime);

// Whether a UI graphic's rectangle (within its clip) holds the world point.
bool GraphicContains(const DrawItem& item, Vec2 world);

} // namespace engine
