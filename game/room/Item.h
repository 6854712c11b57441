// One interactive thing in a room: an entry of the room's table made live. It reacts to the
// finger (taps and drags), snaps onto its end anchor or an alternative one, falls into a bin or
// glides home, and finishes its task by turning, changing into its finished look or fading away.
// Every finished item reports "TaskCompleted" to the main camera object exactly once.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/base/ClassState.h"

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/content/ItemData.h"

namespace game {

class Item : public engine::Component,
             public engine::IPointerTapHandler,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    bool bTaskCompleted = false;
    ItemActionType itemActionType = ItemActionType::rotate;
    engine::Vec3 StartScale{};
    float startRotation = 0;
    float endRotation = 0;
    float endScaleFactor = 1;
    bool bDrag = false;
    engine::Vec3 StartPosition{};
    engine::Ref<engine::Object> EndPosition;
    float SnapItemOffset = 1.13f;
    engine::Ref<engine::Object> StartParent, ActiveToolParent;
    engine::Ref<engine::Object> recTransform;
    float x = 0, y = 0;
    engine::Vec3 diffPos{};
    int sortingOrder = 0;
    std::string itemHolder;
    bool destroyWithItemHolder = false;
    std::string DepnedentItemsList;
    std::string ContainingItemsList;
    std::vector<engine::Ref<engine::Object>> alternativeEndPositions;
    std::string alternativeTemplatesName;
    std::string selectedAltTemplateName;
    bool bMovingBack = false;
    bool bRotated = false;
    // How far a refused item sways each way before it goes home (world units).
    static constexpr float RefusalWiggle = 0.12f;

    // Class-level: some item is busy finishing; the drag limits of the room.
    static inline bool bCleaning = false;
    static inline float TopBorder = 0;
    static inline float LeftBorder = 0;
    static inline const engine::ClassState classState{
        "Item", {{"bCleaning", bCleaning}, {"TopBorder", TopBorder}, {"LeftBorder", LeftBorder}}};

    void Start() override;
    void Update() override;
    void OnPointerTap(const engine::PointerEvent&) override;
    void OnBeginDrag(const engine::PointerEvent&) override;
    void OnDrag(const engine::PointerEvent&) override;
    void OnEndDrag(const engine::PointerEvent&) override;

    engine::Routine SnapToPosition();
    // Home to its start, in the glide; after a refused drop it shakes its head first.
    engine::Routine MoveBack();
    void SetGlow();
    void ReleaseGlow();

    void ChangeSprite();
    void Rotate();
    void EraseSprite();
    void FadeOut_CleaningTool();
    engine::Routine RotateSprite(float waitTime, float rotateTime);
    engine::Routine FadeOutSprite(float waitTime, float fadeTime);
    engine::Routine CiscenjeJeUToku();

private:
    bool IsLastTask() const;
    void ReportTask();
    void SwitchOff();
    engine::SpriteRenderer* Renderer() const;
    engine::Object* MakeFinishedLook(const std::string& templateName, engine::Object& anchor);
    void RegisterWithHolder(engine::Object& placed);
    static bool IsFree(const engine::Object& anchor);
    bool IsNear(const engine::Object& anchor) const;
    // The next way home follows a refused drop.
    bool refused_ = false;
};

} // namespace game
