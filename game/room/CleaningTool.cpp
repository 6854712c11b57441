#include "game/room/CleaningTool.h"

namespace game {

int CleaningTool::activeToolNo = 0;
bool CleaningTool::bCleaning = false;
engine::Ref<engine::Object> CleaningTool::itemBeingDragged;

void CleaningTool::ResetToStart() {
    activeToolNo = 0;
    bCleaning = false;
    itemBeingDragged.Reset();
}

} // namespace game
