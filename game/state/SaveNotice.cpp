#include "game/state/SaveNotice.h"

#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/scene/SceneObjects.h"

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
    engine::Object* root = CreateTopOverlay(runtime, "SaveNotice");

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
