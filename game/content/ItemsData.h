// The registry of room tables: one table per room, filled when that room is first played, and
// the table of the room initialised last. Tables keep their insertion order, which is the order
// in which the room creates its items.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/ClassState.h"
#include "game/content/ItemData.h"

namespace game {

// A map from item key to record that walks in insertion order.
class RoomTable {
public:
    using Entry = std::pair<std::string, ItemData>;
    // Adds an entry; a key already present is a content fault and is refused.
    bool Add(std::string key, ItemData data);
    const ItemData* Find(std::string_view key) const;
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const Entry& operator[](size_t i) const { return entries_[i]; }
    void clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

class ItemsData {
    static inline const RoomTable noRoom; // what ActiveRoom refers to before any valid Init

public:
    static inline RoomTable Room1, Room2, Room3, Room4, Room5, Room6, Room7, Room8;
    // Never null: before the first valid Init it is an empty table of its own.
    static inline const RoomTable* ActiveRoom = &noRoom;

    // Fills that room's table if it is empty and makes it the active one; other numbers do nothing.
    static void Init(int room);
    static RoomTable* TableOf(int room);

    ItemsData() = default;

    // A fresh run starts with empty tables, filled as each room is first played.
    static inline const engine::ClassState classState{
        "ItemsData",
        {engine::ClassState::Unlisted(Room1), engine::ClassState::Unlisted(Room2), engine::ClassState::Unlisted(Room3),
         engine::ClassState::Unlisted(Room4), engine::ClassState::Unlisted(Room5), engine::ClassState::Unlisted(Room6),
         engine::ClassState::Unlisted(Room7), engine::ClassState::Unlisted(Room8),
         engine::ClassState::Unlisted(ActiveRoom)}};
};

// The three tool slots a room offers.
std::array<ToolType, 3> ReturnRoomTools(int room);

// Fills a table with a room's rows, in order.
void FillRoom(int room, RoomTable& table);
// The number of rooms whose rows exist.
constexpr int RoomCount = 8;

} // namespace game
