// UI widgets: canvases, graphics (images and texts), buttons, groups (alpha and the input-blocking
// flag) and clipping masks. A graphic is drawn in its RectTransform's rectangle, in the order of
// its canvas's sorting layer and order, then hierarchy. A group multiplies the alpha of every
// graphic below it; its blocksRaycasts flag decides whether those graphics catch the pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"
#include "engine/core/PointerEvents.h"
#include "engine/render/DrawBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a UI tree (or a nested one that sorts on its own). A root canvas covers the whole
// screen, whatever its shape (Screen.h).
class Canvas : public Component {
public:
    SortingLayer sortingLayer;
    int sortingOrder = 0;

    void Awake() override;
};

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    RectTransform* Rect() const { return GetComponent<RectTransform>(); }
};

class Image : public Graphic {
public:
    SpriteRef sprite;
    // The picture keeps its shape: inside the rectangle, or covering all of it (a backdrop: the
    // picture overflows the rectangle on two sides).
    bool preserveAspect = false;
    bool coverRect = false;
    // The picture reaches this far (reference pixels) beyond the rectangle on every side, over
    // the seam where it meets a neighbour; whether it is on the screen goes by the rectangle alone.
    float overhang = 0;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 36; // reference pixels
    bool bold = false;
    TextAlign alignment = TextAlign::MiddleCenter;

    Text() { raycastTarget = false; }
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the graphics and sprites below it to its own rectangle.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

// A method called by name on a target object, with at most one argument.
struct ButtonBinding {
    Ref<Object> target;
    std::string method;
    Value argument;
    // Calls it; false when the target is gone or no component there has the method.
    bool Invoke() const;
};

// A tap on the button (or on a graphic below it) clicks it.
class Button : public Component, public IPointerTapHandler {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    // What a tap does while the button cannot be pressed (a refusal: a sound, a shake).
    std::vector<ButtonBinding> onRefusedClick;
    // How the button and what it shows are drawn while it cannot be pressed.
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.7f};

    // What a tap on the button does when it is interactable (and its groups are).
    void Click();
    bool IsInteractable() const;
    void OnPointerTap(const PointerEvent&) override { Click(); }
};

template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// {"target": "path", "method": "Name", "arg": value}; an object argument is {"object": "path"}.
template <>
struct FieldCodec<ButtonBinding> {
    static const char* Kind() { return "binding"; }
    static bool Read(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx);
    static nlohmann::json Write(const ButtonBinding& b);
};

// A named-call argument from JSON: true/false, a whole number, a number, a text, [x, y, z] or
// {"object": "path"}.
bool ReadValue(const nlohmann::json& j, Value& out, LoadContext& ctx);

} // namespace engine
