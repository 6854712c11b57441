// One of the room's three cleaning tools. The player drags it out of its slot and lets it go over
// the dirt of its kind: it tells each piece under it to fade, plays its cleaning animation there
// and flies home. Once its slot's dirt is all gone it is used up. While a tool is out, items and
// the other tools ignore the finger.
#pragma once

#include <array>

#include "engine/anim/Animator.h"
#include "engine/base/ClassState.h"

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/content/ItemsData.h"

namespace game {

class CleaningTool : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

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
    static inline int activeToolNo = 0;
    static inline bool bCleaning = false;
    static inline engine::Ref<engine::Object> itemBeingDragged;
    static inline const engine::ClassState classState{
        "CleaningTool",
        {{"activeToolNo", activeToolNo}, {"bCleaning", bCleaning}, engine::ClassState::Unlisted(itemBeingDragged)}};

    static std::array<ToolType, 3> ReturnRoomTools(int room) { return game::ReturnRoomTools(room); }

    void Start() override;
    void Update() override;
    void OnBeginDrag(const engine::PointerEvent&) override;
    void OnDrag(const engine::PointerEvent&) override;
    void OnEndDrag(const engine::PointerEvent&) override;
    engine::Routine CleanAndMoveBack(engine::Vec3 cleaningPoint);
    engine::Routine MoveBack();
    void StartMoveBack();

private:
    void ShowSlot(bool visible);
    // Its place in its slot, which moves with the slot when the window changes shape.
    engine::Vec3 restInSlot_{};
    engine::Routine FlyHome();
    engine::Animator* PictureAnimator() const;
};

} // namespace game
