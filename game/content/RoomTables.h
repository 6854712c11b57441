// The rows of the eight room tables, written with a small builder that sets only the fields a
// row gives; every other field keeps the record's default.
#pragma once

#include "game/content/ItemsData.h"

namespace game {

// Each setter writes into the one ItemData and returns the same Row, so calls chain in any order
// and a repeated call overwrites the earlier value. The constructor takes the action, so no row
// can be built without one.
class Row {
public:
    explicit Row(ItemActionType action) { data_.ACTION = action; }
    Row& Scale(float x, float y) {
        data_.SCALE = {x, y};
        return *this;
    }
    Row& EndScale(float factor) {
        data_.END_SCALE_FACTOR = factor;
        return *this;
    }
    Row& End(const char* anchor) {
        data_.END_POS_ANCHOR = anchor;
        return *this;
    }
    Row& Starts(const char* anchors) {
        data_.START_POS_ANCHORS = anchors;
        return *this;
    }
    // Takes whole degrees, while EndRot takes a float: 0.01f passed here would be cut to 0.
    Row& StartRot(int deg) {
        data_.START_ROT = deg;
        return *this;
    }
    Row& EndRot(float deg) {
        data_.END_ROT = deg;
        return *this;
    }
    Row& Tool(ToolType tool) {
        data_.TOOL = tool;
        return *this;
    }
    Row& Holder(const char* holder, bool destroyWithHolder) {
        data_.ITEM_HOLDER = holder;
        data_.DESTROY_WITH_I_H = destroyWithHolder;
        return *this;
    }
    Row& Items(const char* names) {
        data_.ITEMS_LIST = names;
        return *this;
    }
    // Each alternative anchor needs its template: CheckTableRules reports lists of different
    // lengths.
    Row& Alt(const char* anchors, const char* templates) {
        data_.END_POS_ANCHOR2 = anchors;
        data_.TEMPLATE2 = templates;
        return *this;
    }
    // Refers to the builder's own record, so it is valid only while the Row lives. In Add, a
    // temporary Row lasts until the whole call has ended.
    const ItemData& Data() const { return data_; }

private:
    ItemData data_;
};

// Returning by value copies the Row out before the temporary that Tool refers to is gone.
inline Row Clean(ToolType tool) { return Row(ItemActionType::clean).Tool(tool); }
inline Row Move() { return Row(ItemActionType::move); }
inline Row MoveAndChange() { return Row(ItemActionType::moveAndChangeSprite); }
inline Row Dispose() { return Row(ItemActionType::dispose); }
inline Row ChangeSprite() { return Row(ItemActionType::changeSprite); }
inline Row Erase() { return Row(ItemActionType::eraseSprite); }
inline Row Rotate() { return Row(ItemActionType::rotate); }

inline void Add(RoomTable& table, const char* key, const Row& row) { table.Add(key, row.Data()); }

void FillRoom1(RoomTable& t);
void FillRoom2(RoomTable& t);
void FillRoom3(RoomTable& t);
void FillRoom4(RoomTable& t);
void FillRoom5(RoomTable& t);
void FillRoom6(RoomTable& t);
void FillRoom7(RoomTable& t);
void FillRoom8(RoomTable& t);

} // namespace game
