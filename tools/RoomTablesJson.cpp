// Prints the eight room tables as JSON: every entry in table order with all its fields.
// Content tools use it to know which templates and anchors each room needs.
#include <iostream>

#include <nlohmann/json.hpp>

#include "game/content/ItemsData.h"

int main() {
    nlohmann::json rooms = nlohmann::json::object();
    for (int room = 1; room <= game::RoomCount; ++room) {
        game::ItemsData::Init(room);
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& [key, d] : *game::ItemsData::ActiveRoom) {
            entries.push_back({{"key", key},
                               {"ACTION", game::ToString(d.ACTION)},
                               {"SCALE", {d.SCALE.x, d.SCALE.y}},
                               {"END_SCALE_FACTOR", d.END_SCALE_FACTOR},
                               {"END_POS_ANCHOR", d.END_POS_ANCHOR},
                               {"START_POS_ANCHORS", d.START_POS_ANCHORS},
                               {"START_ROT", d.START_ROT},
                               {"END_ROT", d.END_ROT},
                               {"TOOL", game::ToString(d.TOOL)},
                               {"ITEM_HOLDER", d.ITEM_HOLDER},
                               {"DESTROY_WITH_I_H", d.DESTROY_WITH_I_H},
                               {"ITEMS_LIST", d.ITEMS_LIST},
                               {"END_POS_ANCHOR2", d.END_POS_ANCHOR2},
                               {"TEMPLATE2", d.TEMPLATE2}});
        }
        rooms["Room" + std::to_string(room)] = entries;
    }
    std::cout << rooms.dump(1) << "\n";
}
