/*
 * Stores each room's rows in a vector for order, with a hash index from key to position for
 * lookup. Init picks the table by room number, fills it through FillRoom if it is empty, and then
 * points ActiveRoom at it.
 */
#include "game/content/ItemsData.h"

#include "game/content/RoomTables.h"

namespace game {
bool RoomTable::Add(std::string key, ItemData data) {
    if (index_.contains(key)) return false;
    // The index is written first, while size() is still the new entry's position and key has not
    // been moved away.
    index_[key] = entries_.size();
    entries_.emplace_back(std::move(key), std::move(data));
    return true;
}

const ItemData* RoomTable::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    // The pointer leads into the vector, so a later Add or clear can invalidate it.
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

RoomTable* ItemsData::TableOf(int room) {
    static RoomTable* const tables[] = {&Room1, &Room2, &Room3, &Room4, &Room5, &Room6, &Room7, &Room8};
    return room >= 1 && room <= RoomCount ? tables[room - 1] : nullptr;
}

void ItemsData::Init(int room) {
    RoomTable* table = TableOf(room);
    if (!table) return;
    if (table->empty()) FillRoom(room, *table);
    ActiveRoom = table;
}

std::array<ToolType, 3> ReturnRoomTools(int room) {
    if (room >= 1 && room <= RoomCount) return {ToolType::duster, ToolType::brush, ToolType::sponge};
    return {ToolType::none, ToolType::none, ToolType::none};
}

void FillRoom(int room, RoomTable& table) {
    using Fill = void (*)(RoomTable&);
    static const Fill fills[] = {FillRoom1, FillRoom2, FillRoom3, FillRoom4,
                                 FillRoom5, FillRoom6, FillRoom7, FillRoom8};
    if (room >= 1 && room <= RoomCount && fills[room - 1]) fills[room - 1](table);
}

} // namespace game
