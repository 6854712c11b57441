#include "game/state/SaveNotice.h"

#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace game {

SaveNotice::SaveNotice(engine::Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }

SaveNotice::~SaveNotice() { runtime_.RemoveSystem(this); }

void SaveNotice::AfterLateUpdate(engine::Runtime& runtime) {
    bool failing = runtime.Settings().SaveFailing();
    if (failing == Shown()) return;
    if (!failing) {
        runtime.Destroy(label_.Get());
        label_.Reset();
        return;
    }
    engine::Object* root = runtime.CreateObject("SaveNotice");
    runtime.DontDestroyOnLoad(*root);
    root->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {1920, 1080};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingLayer = engine::SortingLayerNamed("UI");
    canvas->sortingOrder = 2000; // above pop-ups and ads

    engine::Object* line = runtime.CreateObject("Text", &root->GetTransform());
    auto* lineRect = line->AddComponent<engine::RectTransform>();
    lineRect->sizeDelta = {700, 44};
    lineRect->SetAnchoredPosition({-590, -508}); // the lower left corner
    auto* text = line->AddComponent<engine::Text>();
    text->text = Message;
    text->fontSize = 26;
    text->alignment = engine::TextAlign::MiddleLeft;
    text->color = {1, 0.85f, 0.6f, 0.85f};
    label_ = root;
}

} // namespace game
