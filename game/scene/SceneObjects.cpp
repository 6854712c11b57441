/*
 * Builds the object names that carry a number, lists the names looked up in each scene, and finds
 * or creates objects that are not tied to one scene. The list is filled with the same name
 * builders that other code can call, so a changed pattern reaches both.
 */
#include "game/scene/SceneObjects.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/content/ItemsData.h"

namespace game {

std::string names::ToolSlot(int slot) { return "Tool0" + std::to_string(slot) + "Mask"; }

std::string names::RewardDay(int day) { return "Day" + std::to_string(day); }

std::string names::RewardDayImage(int day) { return RewardDay(day) + "/Image"; }

std::string names::RoomCard(int room) { return "ButtonPlayRoom" + std::to_string(room); }

const std::vector<SceneLookups>& ObjectsLookedUp() {
    // Built once, on the first call; later calls return the same vector, so references to it stay
    // valid.
    static const std::vector<SceneLookups> scenes = [] {
        std::vector<SceneLookups> s = {
            {StartupScene, {}},
            {"Splash", {}},
            {"Home",
             {{names::Canvas, ""},
              {names::SceneBlocker, ""},
              {names::RatePopUp, ""},
              {names::DailyRewardPanel, ""},
              {names::RewardCollectButton, ""},
              {names::RewardCoinCounter, ""}}},
            {"Map", {{names::Canvas, ""}, {names::SceneBlocker, ""}, {names::RoomList, ""}}},
            {"Room",
             {{names::Canvas, ""},
              {names::ActiveTool, ""},
              {names::Glow, ""},
              {names::TopLeftBorder, ""},
              {names::ForegroundBlocker, "RoomScene.BlockAll"}}},
        };
        // The indices follow the order of the list above: 2 is Home, 3 is Map, 4 is Room. A scene
        // inserted before them shifts these numbers. Home ends with 12 entries, its own six and
        // Day1/Image to Day6/Image.
        for (int day = 1; day <= names::RewardDays; ++day) s[2].objects.push_back({names::RewardDayImage(day), ""});
        for (int slot = 1; slot <= 3; ++slot) s[4].objects.push_back({names::ToolSlot(slot), ""});
        for (int room = 1; room <= RoomCount; ++room) s[3].objects.push_back({names::RoomCard(room), ""});
        return s;
    }();
    return scenes;
}

engine::Object* MainCameraObject(const engine::Runtime& runtime) {
    if (engine::Camera* cam = engine::Camera::Main(runtime)) return &cam->GetObject();
    // With no main camera found, the first object carrying the tag stands in and further ones are
    // ignored.
    auto tagged = runtime.FindWithTag(names::MainCameraTag);
    return tagged.empty() ? nullptr : tagged.front();
}

void SendToMainCamera(const engine::Runtime& runtime, std::string_view method, const engine::Value& arg) {
    if (engine::Object* cam = MainCameraObject(runtime)) engine::SendMessage(*cam, method, arg);
}

engine::Object* CreateTopOverlay(engine::Runtime& runtime, const char* name) {
    engine::Object* root = runtime.CreateObject(name);
    runtime.DontDestroyOnLoad(*root);
    // At 0.01 per unit, the 1920 by 1080 canvas covers 19.2 by 10.8 world units.
    root->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {1920, 1080};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingLayer = engine::SortingLayerNamed("UI");
    canvas->sortingOrder = 2000; // above pop-ups and ads
    return root;
}

} // namespace game
