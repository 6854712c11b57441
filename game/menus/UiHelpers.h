// Small pieces that scenes put on their UI objects: ButtonControll animates a button while it is
// pressed, DynamicContentSize lays a list's children out at a fixed spacing and sizes the list to
// fit, StarsRow shows a room's stars, FPS_Counter shows the frame rate.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"

namespace game {

class ButtonControll : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // When true the press switches the button's interactable flag itself; buttons that the game
    // switches off (locked rooms, spent hints) set it false.
    bool changeInteractable = true;
    bool bPointerIn = false;
    bool bPointerUp = true;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> btn;

    void Start() override;
    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override;
    void OnPointerExit(const engine::PointerEvent&) override;

private:
    void Take();
    // The pointer slid off and cancelled the press: the release makes the button pressable again.
    bool cancelledByExit_ = false;
};

class DynamicContentSize : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    bool isVertical = true;
    float itemSpacing = 10;
    float itemSize = 0;

    void SetSizeAndChildern();
    engine::Routine LayOut();
};

// A row of stars, filled as many as a room earned: this play's (on the level's end) or the room's
// best (`best`: the end's second row, a map card). None earned hides the row.
class StarsRow : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    std::vector<engine::Ref<engine::Image>> stars;
    engine::SpriteRef filled, empty;
    bool best = false;

    void Show(int count);
    // How many it shows filled (0 while hidden).
    int Shown() const { return shown_; }

private:
    int shown_ = 0;
};

class FPS_Counter : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    engine::Ref<engine::Text> FPS_Text;

    void Start() override;
    void Update() override;
};

// The frame-rate counter in the screen's upper left corner, over every scene (testers' --fps).
void ShowFrameRateCounter(engine::Runtime& runtime);

} // namespace game
