#include "game/Game.h"

#include "engine/data/Registry.h"
#include "game/content/ItemsData.h"
#include "game/room/Tutorial.h"
#include "game/state/GameData.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<Tutorial>("Tutorial");
}

void ResetGameState() {
    GameData::ResetToStart();
    ItemsData::ResetToStart();
    Tutorial::ResetToStart();
}

} // namespace game
