// The record of one room item, its two enumerations and the naming conventions that tie an entry
// to its templates and anchors. Each entry of a room's table is one task of that room.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace game {

enum class ItemActionType : int32_t {
    rotate = 0,
    move = 1,
    moveAndChangeSprite = 2,
    dispose = 3,
    clean = 4,
    changeSprite = 5,
    eraseSprite = 6,
    hide = 7,
    none = 8,
};

enum class ToolType : int32_t {
    mop = 0,
    cloth = 1,
    glass = 2,
    duster = 3,
    sponge = 4,
    broom = 5,
    brush = 6,
    none = 7,
};

// END_ROT's stand-in for "the start rotation".
constexpr float UseStartRotation = -999.0f;

struct ItemData {
    ItemActionType ACTION = ItemActionType::rotate;
    engine::Vec2 SCALE{45, 45};
    float END_SCALE_FACTOR = 1;
    std::string END_POS_ANCHOR;
    std::string START_POS_ANCHORS;
    int32_t START_ROT = 0;
    float END_ROT = UseStartRotation;
    ToolType TOOL = ToolType::none;
    std::string ITEM_HOLDER;
    bool DESTROY_WITH_I_H = false;
    std::string ITEMS_LIST;
    std::string END_POS_ANCHOR2;
    std::string TEMPLATE2;

    // The rotation of the finished item.
    float EndRotation() const { return END_ROT == UseStartRotation ? static_cast<float>(START_ROT) : END_ROT; }
};

// What each kind of item does, for every part that asks: the room as it builds the item, the item
// under the finger, the table rules and the players.
struct ItemKind {
    bool dragged = false;     // the finger drags it
    bool placed = false;      // it is dropped onto an end anchor
    bool endAnchor = false;   // its entry names an end anchor (where it, or its finished look, goes)
    bool changesLook = false; // a finished look of its own replaces it
    bool tapped = false;      // a tap finishes it
    bool helpImage = false;   // a help image shows it finished (a placed one: unless it goes with its holder)
    bool helpAtStart = false; // that help image is at its start anchor, not at its end anchor
};
const ItemKind& KindOf(ItemActionType action);
// Whether the room shows this entry finished in its help images.
bool ShowsHelpImage(const ItemData& d);

const char* ToString(ItemActionType action);
const char* ToString(ToolType tool);

// Item key to template name: the text before the first "*" ("Cobweb*2" -> "Cobweb").
std::string TemplateName(std::string_view key);
// The finished look of a name: every "_A" becomes "_B" ("Pillow_A" -> "Pillow_B").
std::string FinishedName(std::string_view name);
// ";"-separated lists. START_POS_ANCHORS keeps empty entries; the other lists drop them.
std::vector<std::string> SplitKeepEmpty(std::string_view list);
std::vector<std::string> SplitDropEmpty(std::string_view list);
// A holder's contents are "name;" entries; an entry is in when the text holds entry + ";".
bool ContainsEntry(std::string_view contents, std::string_view entry);

} // namespace game

#include "engine/core/FieldCodec.h"

// Names in data files (tool templates give their toolType by name).
template <>
struct engine::EnumNames<game::ToolType> {
    static constexpr std::array<std::string_view, 8> names{"mop",    "cloth", "glass", "duster",
                                                           "sponge", "broom", "brush", "none"};
};
template <>
struct engine::EnumNames<game::ItemActionType> {
    static constexpr std::array<std::string_view, 9> names{
        "rotate", "move", "moveAndChangeSprite", "dispose", "clean", "changeSprite", "eraseSprite", "hide", "none"};
};
