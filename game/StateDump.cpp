/*
 * Gathers the static state of the game's classes in one table of pointers, and both resets it and
 * writes it as JSON by walking that table. A class reaches both functions through its single
 * entry, so one left out would keep its values from run to run and be absent from dumps.
 */
#include "game/StateDump.h"

#include "game/ads/AdsManager.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/content/ItemsData.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/Rate.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/RoomState.h"
#include "game/state/TutorialState.h"

namespace game {
namespace {

// A class with class-level fields is listed here once.
const engine::ClassState* const Groups[] = {
    &GameData::classState,     &ItemsData::classState,           &RoomState::classState,
    &Item::classState,         &CleaningTool::classState,        &TutorialState::classState,
    &SoundManager::classState, &MenuManager::classState,         &Menu::classState,
    &Rate::classState,         &EscapeButtonManager::classState, &DailyRewards::classState,
    &AdsManager::classState,   &SimulatedAdSettings::classState,
};

} // namespace

void ResetGameState() {
    for (const engine::ClassState* group : Groups) group->Reset();
}

// A group that reports null gets no key. If all of them do, the result is still an empty object,
// not null.
nlohmann::json DumpClassState() {
    nlohmann::json out = nlohmann::json::object();
    for (const engine::ClassState* group : Groups)
        if (nlohmann::json fields = group->ToJson(); !fields.is_null()) out[group->Group()] = fields;
    return out;
}

} // namespace game
