// The well-known objects of the game's scenes: the names the game finds objects by (the content
// check holds every scene of the game's flow to the same list), the main camera object, which
// carries the scene controller and hears the named calls between components, and the top
// overlay, a screen-wide canvas over every scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {
class Runtime;
}

namespace game {

// The scene every run loads first: it creates the objects that live for the whole run.
inline constexpr const char* StartupScene = "Intro";

namespace names {
inline constexpr const char* Canvas = "Canvas"; // the UI root, with the menu manager
inline constexpr const char* SceneBlocker = "Canvas/BlockAll";
inline constexpr const char* Blocker = "BlockAll"; // the blocker where it sits elsewhere
inline constexpr const char* RatePopUp = "PopUps/PopUpRate";
inline constexpr const char* DailyRewardPanel = "DailyReward";
inline constexpr const char* RewardCollectButton = "DailyReward/AnimationHolder/Body/BtnCollect";
inline constexpr const char* RewardCoinCounter = "DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text";
inline constexpr int RewardDays = 6;
inline constexpr const char* RoomList = "RoomList/Content";
inline constexpr const char* ActiveTool = "ActiveTool"; // a tool in the hand hangs here
inline constexpr const char* Glow = "GLOW";
inline constexpr const char* TopLeftBorder = "TopLeftBorder";
// The room's input blocker, looked up only when the room scene sets none.
inline constexpr const char* ForegroundBlocker = "ForegroundBlockAll";
inline constexpr const char* AnchorTag = "ANCHOR";
inline constexpr const char* MainCameraTag = "MainCamera";

// Tool slot 1 to 3: "Tool01Mask" ...
std::string ToolSlot(int slot);
// Day 1 to 6 of the daily reward panel: "Day1" ..., and the picture that shows it: "Day1/Image" ...
std::string RewardDay(int day);
std::string RewardDayImage(int day);
// The map's card of a room: "ButtonPlayRoom1" ...
std::string RoomCard(int room);
} // namespace names

// An object the game finds by name in a scene; when `unlessSet` names a component's field
// ("RoomScene.BlockAll"), only while the scene leaves that field unset.
struct LookedUpObject {
    std::string name;
    std::string unlessSet;
};
struct SceneLookups {
    std::string scene;
    std::vector<LookedUpObject> objects;
};
// The scenes of the game's flow, in order, and what the game finds in each by name.
const std::vector<SceneLookups>& ObjectsLookedUp();

engine::Object* MainCameraObject(const engine::Runtime& runtime);
// A named call to the main camera object; nothing happens when there is none.
void SendToMainCamera(const engine::Runtime& runtime, std::string_view method, const engine::Value& arg = {});

// A screen-wide canvas above pop-ups and ads that outlives scene loads.
engine::Object* CreateTopOverlay(engine::Runtime& runtime, const char* name);

} // namespace game
