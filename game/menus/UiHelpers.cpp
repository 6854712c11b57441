/*
 * Registers four UI components by name and gives them their behaviour. The button's pointer
 * handlers carry a press from down through exit to up in a few shared flags. The list layout runs
 * as a routine at the end of a frame: it measures the first child, sizes the list from it, then
 * places the children. The frame counter sums rates until its interval has passed, then writes the
 * mean, and ShowFrameRateCounter builds the overlay that carries it.
 */
#include "game/menus/UiHelpers.h"

#include "engine/core/Registry.h"
#include <cmath>

#include "engine/core/Runtime.h"
#include "game/scene/SceneObjects.h"

namespace game {

void FPS_Counter::Describe(engine::ComponentRegistry& registry) {
    registry.Register<FPS_Counter>("FPS_Counter").Field("updateInterval", &FPS_Counter::updateInterval);
}

void DynamicContentSize::Describe(engine::ComponentRegistry& registry) {
    // itemSize is left out because LayOut works it out anew on each run.
    registry.Register<DynamicContentSize>("DynamicContentSize")
        .Field("isVertical", &DynamicContentSize::isVertical)
        .Field("itemSpacing", &DynamicContentSize::itemSpacing)
        .Method("SetSizeAndChildern", &DynamicContentSize::SetSizeAndChildern);
}

void ButtonControll::Describe(engine::ComponentRegistry& registry) {
    registry.Register<ButtonControll>("ButtonControll")
        .Field("changeInteractable", &ButtonControll::changeInteractable)
        .Field("bPointerIn", &ButtonControll::bPointerIn)
        .Field("bPointerUp", &ButtonControll::bPointerUp);
}

void StarsRow::Describe(engine::ComponentRegistry& registry) {
    registry.Register<StarsRow>("StarsRow")
        .Field("stars", &StarsRow::stars)
        .Field("filled", &StarsRow::filled)
        .Field("empty", &StarsRow::empty)
        .Field("best", &StarsRow::best);
}

void StarsRow::Show(int count) {
    // A negative count is treated as 0. With three stars, a count of 2 gives filled, filled,
    // empty; a count of 0 hides the row and still resets its sprites to empty.
    shown_ = count > 0 ? count : 0;
    GetObject().SetActive(shown_ > 0);
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->sprite = static_cast<int>(i) < shown_ ? filled : empty;
}

// ---- ButtonControll -----------------------------------------------------------------------

void ButtonControll::Take() {
    // Called from Start and from each pointer handler, so an event that arrives before Start still
    // finds its components. References that are already set are kept.
    if (!anim) anim = GetComponent<engine::Animator>();
    if (!btn) btn = GetComponent<engine::Button>();
}

void ButtonControll::Start() { Take(); }

void ButtonControll::OnPointerDown(const engine::PointerEvent&) {
    Take();
    if (!btn) return;
    // With changeInteractable true, a press on a switched-off button goes on and switches it back
    // on below. With it false, a button that is off ignores the press.
    if (!changeInteractable && !btn->interactable) return;
    // A second press before the release is ignored; OnPointerUp opens the gate again.
    if (!bPointerUp) return;
    btn->interactable = true;
    bPointerIn = true;
    bPointerUp = false;
    if (anim) anim->SetBool("bPointerIn", true);
}

void ButtonControll::OnPointerUp(const engine::PointerEvent&) {
    Take();
    bPointerIn = false;
    bPointerUp = true;
    if (anim) anim->SetBool("bPointerIn", false);
    // Only a button that the exit itself switched off is switched on again here.
    if (cancelledByExit_ && btn) btn->interactable = true;
    cancelledByExit_ = false;
}

void ButtonControll::OnPointerExit(const engine::PointerEvent&) {
    Take();
    bPointerIn = false;
    if (anim) anim->SetBool("bPointerIn", false);
    if (changeInteractable && btn) {
        // The flag is sticky: a second exit before the release finds interactable already false,
        // and a plain assignment would then forget that the first exit had switched the button
        // off.
        cancelledByExit_ = cancelledByExit_ || btn->interactable;
        btn->interactable = false;
        if (anim) anim->SetTrigger("Highlighted");
    }
}

// ---- DynamicContentSize -------------------------------------------------------------------

void DynamicContentSize::SetSizeAndChildern() { StartRoutine(LayOut()); }

engine::Routine DynamicContentSize::LayOut() {
    // The children are counted after this wait, so the layout covers those present at the end of
    // the frame, not at the time of the call.
    co_await engine::WaitForEndOfFrame();
    auto* own = GetComponent<engine::RectTransform>();
    engine::Transform& t = GetTransform();
    size_t n = t.ChildCount();
    if (!own || n == 0) co_return;
    auto childRect = [&t](size_t i) { return t.GetChild(i)->GetObject().GetComponent<engine::RectTransform>(); };
    engine::RectTransform* first = childRect(0);
    if (!first) co_return;
    engine::Vec2 size = own->Size();
    float count = static_cast<float>(n);
    // The list is collapsed along its axis before the first child is measured, so that its old
    // length does not enter the size of a child that stretches with it. The size across the axis
    // is kept.
    if (isVertical) own->SetSize({size.x, 1});
    else own->SetSize({1, size.y});
    first->GetTransform().SetLocalScale({1, 1, 1});
    itemSize = isVertical ? first->Size().y : first->Size().x;
    // One gap before each item and one after the last: three items of 100 with spacing 10 give 4 *
    // 10 + 3 * 100 = 340.
    float total = itemSpacing * (count + 1) + itemSize * count;
    if (isVertical) own->SetSize({size.x, total});
    else own->SetSize({total, size.y});
    // Centre of the first item, measured from the middle of the list. In the same example 170 - 10
    // - 50 = 110, and the next two land at 0 and -110.
    float p = total / 2 - itemSpacing - itemSize / 2;
    for (size_t i = 0; i < n; ++i) {
        engine::RectTransform* rt = childRect(i);
        if (!rt) continue;
        rt->GetTransform().SetLocalScale({1, 1, 1});
        // Anchors go to the centre before size and position are set, since p counts from the
        // middle.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        if (isVertical) {
            rt->SetSize({size.x, itemSize});
            rt->GetTransform().SetLocalPosition({0, p, 0});
        } else {
            rt->SetSize({itemSize, size.y});
            rt->GetTransform().SetLocalPosition({p, 0, 0});
        }
        p -= itemSpacing + itemSize;
    }
}

// ---- FPS_Counter --------------------------------------------------------------------------

void FPS_Counter::Start() {
    timeleft = updateInterval;
    FPS_Text = GetComponent<engine::Text>();
}

void FPS_Counter::Update() {
    // Real frame time, so a paused game (time scale 0) still shows its rate; a frame of no
    // length has no rate and is skipped.
    float dt = Engine().GetTime().UnscaledDeltaTime();
    if (dt <= 0) return;
    timeleft -= dt;
    // Sums the rate of each frame, so the result is the mean of the rates and not frames divided
    // by time: frames of 10 ms and 40 ms give (100 + 25) / 2 = 62.5.
    accum += 1.0f / dt;
    ++frames;
    if (timeleft > 0) return;
    float fps = accum / static_cast<float>(frames);
    if (FPS_Text) {
        // Rounding to whole hundredths first lets a carry reach the integer part: 59.999 becomes
        // 6000 and prints "60.00 FPS". Hundredths below 10 need the extra zero, so 6004 prints
        // "60.04 FPS".
        const long hundredths = std::lround(fps * 100);
        const long cents = hundredths % 100;
        FPS_Text->text = std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents) + " FPS";
        FPS_Text->color = fps < 15   ? engine::Color{1, 0, 0, 1}
                          : fps < 25 ? engine::Color{1, 0.92f, 0.016f, 1}
                                     : engine::Color{0, 1, 0, 1};
    }
    // The sums restart even when there is no text to write to, so each reading covers its own
    // interval alone.
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

void ShowFrameRateCounter(engine::Runtime& runtime) {
    engine::Object* root = CreateTopOverlay(runtime, "FrameRate");

    engine::Object* plate = runtime.CreateObject("Plate", &root->GetTransform());
    auto* plateRect = plate->AddComponent<engine::RectTransform>();
    plateRect->sizeDelta = {240, 60};
    plateRect->SetAnchoredPosition({-820, 500});
    auto* image = plate->AddComponent<engine::Image>();
    image->sprite = engine::LoadSprite("Home/FpsPlate");
    // The plate lies over the scene, so it must not take touches meant for what is beneath.
    image->raycastTarget = false;

    engine::Object* label = runtime.CreateObject("FPS", &plate->GetTransform());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->sizeDelta = {240, 60};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 34;
    text->text = "-- FPS";
    // Goes on the same object as the text, because its Start looks for the Text there. The
    // placeholder stays until the first interval has passed.
    label->AddComponent<FPS_Counter>();
}

} // namespace game
