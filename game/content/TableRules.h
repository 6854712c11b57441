// The rules every room table keeps, as a list of problems (empty when the table is sound), and
// the templates and anchors a table needs from the room's content.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/content/ItemsData.h"

namespace game {

// One line per broken rule: "room 3, Cup: holder 'Door_A' does not list it".
std::vector<std::string> CheckTableRules(int room, const RoomTable& table);

struct RoomNeeds {
    std::set<std::string> templates;   // resource paths: items, finished looks, help images
    std::set<std::string> anchors;     // start and end anchors by name
    std::set<std::string> helpAnchors; // anchors help images go to
};
RoomNeeds NeedsOf(int room, const RoomTable& table);

} // namespace game
