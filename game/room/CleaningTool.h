// One of the room's three cleaning tools, in its slot. Its dragging and cleaning come with the
// gameplay; the room gives it its slot number and the template its kind.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "game/content/ItemsData.h"

namespace game {

class CleaningTool : public engine::Component {
public:
    ToolType toolType = ToolType::mop;
    engine::Vec3 StartPosition{};
    bool bIskoriscen = false;
    bool bDrag = false;
    engine::Ref<engine::Object> StartParent;
    engine::Ref<engine::Object> ActiveToolParent;
    engine::Ref<engine::Object> recTransform;
    float x = 0, y = 0;
    engine::Vec3 diffPos{};
    int ToolNo = 0;
    bool bMovingBack = false;

    // Class-level: the slot of the tool out of its slot (0: all home); a tool is cleaning.
    static int activeToolNo;
    static bool bCleaning;
    static engine::Ref<engine::Object> itemBeingDragged;

    static std::array<ToolType, 3> ReturnRoomTools(int room) { return game::ReturnRoomTools(room); }
    static void ResetToStart();
};

} // namespace game
