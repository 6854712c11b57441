/*
 * Compares the settings store's failing state with whether the overlay exists on every
 * AfterLateUpdate, and builds or destroys the overlay only when the two disagree, with label_ as
 * the one record of it between calls.
 */
#include "game/state/SaveNotice.h"

#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/scene/SceneObjects.h"

namespace game {

SaveNotice::SaveNotice(engine::Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }

// The runtime was handed a plain pointer to this object, so it must outlive the notice.
SaveNotice::~SaveNotice() { runtime_.RemoveSystem(this); }

void SaveNotice::AfterLateUpdate(engine::Runtime& runtime) {
    bool failing = runtime.Settings().SaveFailing();
    if (failing == Shown()) return;
    if (!failing) {
        runtime.Destroy(label_.Get());
        label_.Reset();
        return;
    }
    engine::Object* root = CreateTopOverlay(runtime, "SaveNotice");

    // White on a dark plate: readable on every scene's colours.
    engine::Object* plate = runtime.CreateObject("Plate", &root->GetTransform());
    auto* plateRect = plate->AddComponent<engine::RectTransform>();
    plateRect->sizeDelta = {390, 44};
    plateRect->SetAnchoredPosition({-751, -514}); // the lower left corner, below the home buttons
    auto* image = plate->AddComponent<engine::Image>();
    image->sprite = engine::LoadSprite("Home/FpsPlate");
    image->raycastTarget = false;

    engine::Object* line = runtime.CreateObject("Text", &root->GetTransform());
    auto* lineRect = line->AddComponent<engine::RectTransform>();
    lineRect->sizeDelta = {390, 44};
    lineRect->SetAnchoredPosition({-751, -514});
    auto* text = line->AddComponent<engine::Text>();
    text->text = Message;
    text->fontSize = 26;
    text->color = {1, 1, 1, 1};
    // Setting this makes Shown() true, so later frames return early instead of stacking another
    // overlay while saving still fails.
    label_ = root;
}

} // namespace game
