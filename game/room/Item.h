// One interactive thing in a room: an entry of the room's table made live. Its pointer
// behaviour (dragging, placing, tapping) and its transformations come with the gameplay.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/ItemData.h"

namespace game {

class Item : public engine::Component {
public:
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

    // Class-level: some item is busy finishing; the drag limits of the room.
    static bool bCleaning;
    static float TopBorder;
    static float LeftBorder;

    static void ResetToStart();
};

} // namespace game
