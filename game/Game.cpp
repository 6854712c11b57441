/*
 * Gathers the game's component classes into one registry and starts a run on a runtime. Each class
 * describes itself through its own static Describe, so the registration holds no details of them.
 * Boot works on the runtime's settings first, then loads the start-up scene, and only with a room
 * number goes on to prepare the room state and ask for the "Room" scene.
 */
#include "game/Game.h"

#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"
#include "engine/platform/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/content/ItemsData.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/Rate.h"
#include "game/menus/SceneFlow.h"
#include "game/menus/ScrollRectSnapController.h"
#include "game/menus/UiHelpers.h"
#include "game/room/GameTimer.h"
#include "game/room/CleaningTool.h"
#include "game/room/Glow.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/SaveNotice.h"

namespace game {

// A new component class needs its own line here, or this function leaves it out of the registry.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RoomScene::Describe(registry);
    Item::Describe(registry);
    CleaningTool::Describe(registry);
    GameTimer::Describe(registry);
    Glow::Describe(registry);
    ParticlesController::Describe(registry);
    Tutorial::Describe(registry);
    MenuManager::Describe(registry);
    Menu::Describe(registry);
    EscapeButtonManager::Describe(registry);
    Rate::Describe(registry);
    DailyRewards::Describe(registry);
    IntroLoading::Describe(registry);
    HomeScene::Describe(registry);
    MapScene::Describe(registry);
    ButtonControll::Describe(registry);
    StarsRow::Describe(registry);
    ScrollRectSnapController::Describe(registry);
    DynamicContentSize::Describe(registry);
    FPS_Counter::Describe(registry);
    SoundManager::Describe(registry);
    SoundSettings::Describe(registry);
    AdsManager::Describe(registry);
    SimulatedAdHost::Describe(registry);
}

engine::Result<void> Boot(engine::Runtime& runtime, std::optional<int> room) {
    for (const char* key : GameData::ProgressKeys) runtime.Settings().KeepGrowing(key);
    (void)runtime.Service<SaveNotice>();
    // A failed start-up scene ends Boot with that error, before any level state is touched.
    if (auto started = runtime.LoadSceneNow(StartupScene); !started) return started;
    if (!room) return {};
    // As if the player had come through the map: the unlocked rooms are known in memory.
    GameData::LoadLastLevel(runtime.Settings());
    // Both fields get the same number before the room scene is requested. The number is stored as
    // given, so the caller keeps it within 1 to 8.
    RoomScene::selectedRoom = *room;
    GameData::CurrentLevel = *room;
    return runtime.LoadScene("Room");
}

} // namespace game
