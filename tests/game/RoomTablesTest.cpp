// Checks the rules every room table keeps: task counts, tools, anchors, holders, pairs, order,
// and the few values that look like slips but are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/content/ItemsData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using namespace game;
using enum ItemActionType;

// Each test gets its own fixture, and with it freshly filled tables for all rooms. The tests read
// the tables only; no scene is loaded.
class RoomTablesTest : public ::testing::Test {
protected:
    // GoogleTest runs this after the members are constructed, so the TestGame below already exists
    // when the tables are filled.
    void SetUp() override {
        for (int room = 1; room <= RoomCount; ++room) ItemsData::Init(room);
    }
    // The room must be from 1 to RoomCount and already initialised, as the pointer is followed
    // without a check.
    static const RoomTable& Table(int room) { return *ItemsData::TableOf(room); }
    static std::string Where(int room, const std::string& key) { return "room " + std::to_string(room) + " " + key; }

    TestGame game; // a fresh process: empty tables
};

// The number after the letter of an anchor name ("A12" -> 12), or 0 when it is not one.
int AnchorNumber(std::string_view name, char letter) {
    // A leading zero is refused, so "A01" gives 0 like "A0". Each anchor then has one spelling,
    // and comparing names as text is enough to find duplicates.
    if (name.size() < 2 || name[0] != letter || name[1] == '0') return 0;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return 0;
        // For "A12", n goes from 0 to 1 and then to 12. A stray character anywhere, as in "A1b",
        // has already returned 0.
        n = n * 10 + (c - '0');
    }
    return n;
}

TEST_F(RoomTablesTest, EachRoomHasItsTasksPerAction) {
    struct Counts {
        int clean, dispose, move, moveAndChange, change, erase, rotate, total;
    };
    // Row r belongs to room r + 1, with the columns in the order of Counts. Room 1 reads 6 + 0 +
    // 10 + 2 + 2 + 1 + 3 = 24.
    const Counts expected[] = {
        {6, 0, 10, 2, 2, 1, 3, 24}, {6, 0, 15, 4, 1, 1, 0, 27}, {7, 6, 5, 10, 2, 0, 0, 30}, {6, 6, 8, 7, 1, 0, 7, 35},
        {9, 6, 6, 7, 2, 1, 4, 35},  {7, 6, 18, 2, 1, 0, 5, 39}, {9, 7, 10, 6, 2, 1, 3, 38}, {9, 0, 15, 7, 3, 1, 4, 39},
    };
    int all = 0;
    for (int room = 1; room <= RoomCount; ++room) {
        std::map<ItemActionType, int> n;
        for (const auto& [key, item] : Table(room)) ++n[item.ACTION];
        const Counts& e = expected[room - 1];
        SCOPED_TRACE("room " + std::to_string(room));
        // Indexing the map creates a 0 for an action the room does not use, which is what the zero
        // columns expect.
        EXPECT_EQ(n[clean], e.clean);
        EXPECT_EQ(n[dispose], e.dispose);
        EXPECT_EQ(n[move], e.move);
        EXPECT_EQ(n[moveAndChangeSprite], e.moveAndChange);
        EXPECT_EQ(n[changeSprite], e.change);
        EXPECT_EQ(n[eraseSprite], e.erase);
        EXPECT_EQ(n[rotate], e.rotate);
        // The total is the sum of the seven columns, so a row with any other action would make the
        // table larger than expected.
        EXPECT_EQ(Table(room).size(), static_cast<size_t>(e.total)) << "no hide or none tasks either";
        all += static_cast<int>(Table(room).size());
    }
    EXPECT_EQ(all, 267);
}

TEST_F(RoomTablesTest, DirtComesFirstAndEachKindHasItsTool) {
    const std::map<std::string, ToolType> toolOf = {
        {"Cobweb", ToolType::duster}, {"Stain", ToolType::sponge}, {"Dirt", ToolType::brush}};
    for (int room = 1; room <= RoomCount; ++room) {
        // Stays true once set, so a single dirt row after any other task fails the check below.
        bool pastDirt = false;
        for (const auto& [key, item] : Table(room)) {
            SCOPED_TRACE(Where(room, key));
            if (item.ACTION != clean) {
                pastDirt = true;
                EXPECT_EQ(item.TOOL, ToolType::none);
                continue;
            }
            EXPECT_FALSE(pastDirt) << "dirt after the other tasks";
            // Keys can carry a number, as in "Cobweb*1", while the map holds the bare kind, so the
            // key is cut down to its template name first.
            auto tool = toolOf.find(TemplateName(key));
            ASSERT_NE(tool, toolOf.end()) << "dirt of no known kind";
            EXPECT_EQ(item.TOOL, tool->second);
        }
    }
}

TEST_F(RoomTablesTest, AnchorsAreWellFormedAndNeverShared) {
    for (int room = 1; room <= RoomCount; ++room) {
        // New sets for each room: the same anchor name may appear in several rooms, but only once
        // within a room.
        std::set<std::string> starts, ends;
        for (const auto& [key, item] : Table(room)) {
            SCOPED_TRACE(Where(room, key));
            // Empty pieces are kept on purpose. An empty list or a doubled separator yields "",
            // which AnchorNumber turns into 0 and the check reports.
            for (const std::string& anchor : SplitKeepEmpty(item.START_POS_ANCHORS)) {
                EXPECT_GT(AnchorNumber(anchor, 'A'), 0) << "start anchor \"" << anchor << "\"";
                // insert reports false for a name already present, so this also catches an anchor
                // repeated within one item's own list.
                EXPECT_TRUE(starts.insert(anchor).second) << anchor << " is used twice";
            }
            const bool placed =
                item.ACTION == move || item.ACTION == moveAndChangeSprite || item.ACTION == changeSprite;
            if (!placed) {
                EXPECT_EQ(item.END_POS_ANCHOR, "") << "an end anchor on a task that has no end spot";
                continue;
            }
            EXPECT_GT(AnchorNumber(item.END_POS_ANCHOR, 'E'), 0) << "end anchor \"" << item.END_POS_ANCHOR << "\"";
            EXPECT_TRUE(ends.insert(item.END_POS_ANCHOR).second) << item.END_POS_ANCHOR << " is used twice";
        }
    }
}

TEST_F(RoomTablesTest, HoldersWaitForExactlyWhatGoesIntoThem) {
    for (int room = 1; room <= RoomCount; ++room) {
        const RoomTable& table = Table(room);
        // Keyed by the holder's table key. A multiset, because two items can share one finished
        // name and the holder must then list it twice.
        std::map<std::string, std::multiset<std::string>> heldBy;
        for (const auto& [key, item] : table) {
            if (item.ITEM_HOLDER.empty()) continue;
            // Cup2_A in room 3, for example, names Door_A as its holder, so "Cup2_B" is filed
            // under "Door_A".
            heldBy[item.ITEM_HOLDER].insert(FinishedName(key));
            const ItemData* holder = table.Find(item.ITEM_HOLDER);
            EXPECT_TRUE(holder && !holder->ITEMS_LIST.empty())
                << Where(room, key) << ": holder " << item.ITEM_HOLDER << " waits for nothing";
        }
        // A second pass, because an item may stand after its holder in the table and heldBy has to
        // be complete first. Together the passes check both directions: each named holder has a
        // list, and each list matches the items that name it.
        for (const auto& [key, item] : table) {
            if (item.ITEMS_LIST.empty()) continue;
            auto list = SplitDropEmpty(item.ITEMS_LIST);
            EXPECT_EQ(std::multiset<std::string>(list.begin(), list.end()), heldBy[key]) << Where(room, key);
        }
    }
}

TEST_F(RoomTablesTest, InterchangeablePairsNameEachOther) {
    int pairs = 0;
    for (int room = 1; room <= RoomCount; ++room) {
        const RoomTable& table = Table(room);
        for (const auto& [key, item] : table) {
            // Two parallel lists: entry k of one is the anchor of another item's spot, entry k of
            // the other is that item's template name. An item without links gives two empty lists
            // and skips the loop.
            auto anchors = SplitDropEmpty(item.END_POS_ANCHOR2);
            auto templates = SplitDropEmpty(item.TEMPLATE2);
            SCOPED_TRACE(Where(room, key));
            ASSERT_EQ(anchors.size(), templates.size());
            for (size_t k = 0; k < anchors.size(); ++k) {
                // The partner is found by its own end anchor, which is unique within a room.
                auto other = std::find_if(table.begin(), table.end(),
                                          [&](const auto& e) { return e.second.END_POS_ANCHOR == anchors[k]; });
                ASSERT_NE(other, table.end()) << "no item ends at " << anchors[k];
                EXPECT_EQ(templates[k], TemplateName(other->first));
                auto back = SplitDropEmpty(other->second.END_POS_ANCHOR2);
                auto backTemplates = SplitDropEmpty(other->second.TEMPLATE2);
                // The position of this item's spot in the partner's list is needed again below, to
                // read the template name at the same index.
                auto at = std::find(back.begin(), back.end(), item.END_POS_ANCHOR);
                ASSERT_NE(at, back.end()) << other->first << " does not take this one's spot";
                ASSERT_LT(static_cast<size_t>(at - back.begin()), backTemplates.size());
                EXPECT_EQ(backTemplates[at - back.begin()], TemplateName(key));
                ++pairs;
            }
        }
    }
    // Each link is counted from both ends, so 12 means six pairs.
    EXPECT_EQ(pairs, 12) << "cactus, coffee cup, flower pot, lego and tea cup pairs, both ways";
}

// The plain rows of rooms 2 to 8 (no turning task, no links, a uniform scale from 30 to 45, no end
// scale, ending at the start rotation or upright) keep to a known spread of sizes and turns.
TEST_F(RoomTablesTest, PlainItemsKeepTheirSpreadOfSizesAndTurns) {
    std::map<float, int> scales;
    int plain = 0, upright = 0, turnedDirt = 0, turnedOther = 0;
    for (int room = 2; room <= RoomCount; ++room) {
        for (const auto& [key, item] : Table(room)) {
            // One unusual trait is enough to leave a row out. The scale limits 30 and 45
            // themselves still count as plain, and so do dirt rows.
            const bool special = item.ACTION == rotate || !item.ITEM_HOLDER.empty() || !item.ITEMS_LIST.empty() ||
                                 !item.END_POS_ANCHOR2.empty() || !item.TEMPLATE2.empty() ||
                                 item.SCALE.x != item.SCALE.y || item.SCALE.x < 30 || item.SCALE.x > 45 ||
                                 item.END_SCALE_FACTOR != 1 ||
                                 (item.END_ROT != UseStartRotation && item.END_ROT != 0.01f);
            if (special) continue;
            SCOPED_TRACE(Where(room, key));
            ++plain;
            ++scales[item.SCALE.x];
            if (item.END_ROT == 0.01f) ++upright;
            // Rows that start unturned have been counted by scale and end rotation by now; only
            // the turned ones go on to the angle checks.
            if (item.START_ROT == 0) continue;
            if (item.ACTION == clean) {
                ++turnedDirt;
                EXPECT_GE(item.START_ROT, -25);
                EXPECT_LE(item.START_ROT, 148);
            } else {
                ++turnedOther;
                EXPECT_TRUE(item.START_ROT == 90 || item.START_ROT == -90 || item.START_ROT == 25 ||
                            item.START_ROT == -25)
                    << item.START_ROT;
            }
        }
    }
    // The scale counts below add up to the same number, 52 + 35 + 24 + 12 + 13 = 136, so a plain
    // row with any other scale would show up here.
    EXPECT_EQ(plain, 136);
    EXPECT_EQ(scales[35], 52);
    EXPECT_EQ(scales[36], 35);
    EXPECT_EQ(scales[45], 24);
    EXPECT_EQ(scales[42], 12);
    EXPECT_EQ(scales[30] + scales[33] + scales[38] + scales[40], 13);
    EXPECT_EQ(upright, 15);
    EXPECT_EQ(turnedDirt, 8);
    EXPECT_EQ(turnedOther, 7);
}

TEST_F(RoomTablesTest, NearMissValuesAreExact) {
    const ItemData& book = *ItemsData::Room6.Find("Book_A");
    EXPECT_EQ(book.END_ROT, 0.0f) << "exactly 0, not 0.01";
    // A stored 0 has to come back as a real rotation of 0 and not be taken for "no end rotation
    // given", which is what UseStartRotation is for.
    EXPECT_EQ(book.EndRotation(), 0.0f);
    EXPECT_EQ(ItemsData::Room6.Find("Book2_A")->END_ROT, 90.0f);
    EXPECT_EQ(ItemsData::Room3.Find("Cup2_A")->END_ROT, -1.0f);

    int laundry = 0;
    for (const auto& [key, item] : ItemsData::Room2) {
        if (item.ITEM_HOLDER != "DoorWashingMachine_A") continue;
        ++laundry;
        // The f suffix matters: the field is a float, and comparing it with the double 0.701 would
        // fail on the rounding alone.
        EXPECT_EQ(item.END_SCALE_FACTOR, 0.701f) << key << " is 0.701, not 0.7";
        EXPECT_FALSE(item.DESTROY_WITH_I_H) << key;
    }
    EXPECT_EQ(laundry, 5);

    int upright = 0, exactZero = 0;
    for (int room = 1; room <= RoomCount; ++room)
        for (const auto& [key, item] : Table(room)) {
            // The comparison adds 1 or 0. This count takes in room 1 and the rows the plain count
            // leaves out, hence 39 here against 15 there.
            upright += item.END_ROT == 0.01f;
            exactZero += item.END_ROT == 0.0f;
        }
    EXPECT_EQ(upright, 39);
    // The single exact zero is Book_A of room 6, checked above.
    EXPECT_EQ(exactZero, 1);
}

TEST_F(RoomTablesTest, HoldersNameFinishedLooks) {
    // Names in a holder's list are finished looks, so Cup2_A is listed as "Cup2_B". "Cup" has no
    // such ending and is listed under its plain name.
    auto list = SplitDropEmpty(ItemsData::Room3.Find("Door_A")->ITEMS_LIST);
    auto has = [&](const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); };
    EXPECT_TRUE(has("Cup2_B"));
    EXPECT_TRUE(has("Plate_B"));
    EXPECT_TRUE(has("Cup"));
    EXPECT_FALSE(has("Cup2_A")) << "the holder records the finished look";
    // The link back uses the holder's table key, "Door_A", not a finished look, because it is
    // looked up with Find.
    EXPECT_EQ(ItemsData::Room3.Find("Cup2_A")->ITEM_HOLDER, "Door_A");
}

} // namespace
} // namespace tidytest
