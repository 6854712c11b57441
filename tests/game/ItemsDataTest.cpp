/*
 * Checks the per-room item tables and the small text and tool helpers that go with them.
 * ItemsData::Init fills a room's static table on first use and points ActiveRoom at it; later
 * calls only move the pointer. Because that state is static, the table tests run on a fixture that
 * starts with empty tables, and each calls Init before looking up records. The helper tests need
 * no such setup and compare results directly.
 */
#include <gtest/gtest.h>

#include "game/content/ItemsData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using namespace game;

class ItemsDataTest : public ::testing::Test {
protected:
    TestGame game; // a fresh process: empty tables
};

TEST_F(ItemsDataTest, FirstInitFillsTheRoomInTableOrderAndLaterOnesReuseIt) {
    ASSERT_NE(ItemsData::ActiveRoom, nullptr);
    EXPECT_TRUE(ItemsData::ActiveRoom->empty()) << "before any Init: a room without items";
    ItemsData::Init(1);
    ASSERT_EQ(ItemsData::ActiveRoom, &ItemsData::Room1);
    ASSERT_EQ(ItemsData::Room1.size(), 24u);
    EXPECT_EQ(ItemsData::Room1[0].first, "Cobweb*1");
    EXPECT_EQ(ItemsData::Room1[23].first, "PictureFrame");
    // The address is kept, not a copy, so that the second Init can be shown to leave the records
    // in place. Refilling could double the 24 rows or invalidate pointers held to them.
    const ItemData* first = &ItemsData::Room1[0].second;

    ItemsData::Init(1);
    EXPECT_EQ(ItemsData::Room1.size(), 24u);
    EXPECT_EQ(&ItemsData::Room1[0].second, first) << "the very same records";
}

TEST_F(ItemsDataTest, RoomNumbersOutsideOneToEightChangeNothing) {
    const RoomTable* before = ItemsData::ActiveRoom;
    // 0 and 9 are the nearest numbers outside the range. The check is made both before any room is
    // active and, below, with room 1 active.
    for (int room : {0, 9, -1}) {
        ItemsData::Init(room);
        EXPECT_EQ(ItemsData::ActiveRoom, before);
    }
    ItemsData::Init(1);
    ItemsData::Init(9);
    EXPECT_EQ(ItemsData::ActiveRoom, &ItemsData::Room1);
}

TEST_F(ItemsDataTest, InitOfAnotherRoomKeepsTheFirstFilled) {
    ItemsData::Init(2);
    // Going back to a lower number must neither empty room 2 nor leave it active: filling and
    // selecting are separate effects.
    ItemsData::Init(1);
    EXPECT_EQ(ItemsData::ActiveRoom, &ItemsData::Room1);
    EXPECT_EQ(ItemsData::Room1.size(), 24u);
    EXPECT_EQ(ItemsData::Room2.size(), 27u);
    EXPECT_TRUE(ItemsData::Room3.empty()) << "rooms not played stay empty";
}

TEST_F(ItemsDataTest, RowsSetOnlyTheirFields) {
    ItemsData::Init(1);
    const ItemData& sock1 = *ItemsData::Room1.Find("Sock1");
    EXPECT_EQ(sock1.SCALE, (engine::Vec2{45, 45})) << "the default scale";
    EXPECT_EQ(sock1.ITEM_HOLDER, "Drawer");
    EXPECT_TRUE(sock1.DESTROY_WITH_I_H);
    EXPECT_FLOAT_EQ(sock1.END_SCALE_FACTOR, 0.7f);
    EXPECT_EQ(sock1.TOOL, ToolType::none);

    const ItemData& cobweb = *ItemsData::Room1.Find("Cobweb*1");
    EXPECT_EQ(cobweb.ACTION, ItemActionType::clean);
    EXPECT_EQ(cobweb.TOOL, ToolType::duster);
    EXPECT_EQ(cobweb.START_ROT, -45);
    EXPECT_EQ(cobweb.EndRotation(), -45) << "END_ROT -999 ends at the start rotation";

    const ItemData& pillow = *ItemsData::Room1.Find("Pillow_A");
    EXPECT_FLOAT_EQ(pillow.EndRotation(), 0.01f);
    EXPECT_EQ(ItemsData::Room1.Find("Drawer")->ITEMS_LIST, "Benkica;Sweater;Sock2;Sock1;Shorts");
}

TEST(NamingTest, KeysTemplatesFinishedLooksAndLists) {
    EXPECT_EQ(TemplateName("Stain*3"), "Stain");
    EXPECT_EQ(TemplateName("Cup2_A"), "Cup2_A");
    // The name is cut at the first star, not the last.
    EXPECT_EQ(TemplateName("A*1*2"), "A");
    EXPECT_EQ(FinishedName("WheelScrew_A"), "WheelScrew_B");
    EXPECT_EQ(FinishedName("TeddyBear"), "TeddyBear");
    // Each "_A" is replaced, not just the one at the end.
    EXPECT_EQ(FinishedName("Door_A_A"), "Door_B_B");

    EXPECT_EQ(SplitKeepEmpty("A1;A3"), (std::vector<std::string>{"A1", "A3"}));
    // A closing semicolon yields one more, empty entry, and an empty text yields a single empty
    // one. SplitDropEmpty leaves these out.
    EXPECT_EQ(SplitKeepEmpty("A1;;A3;"), (std::vector<std::string>{"A1", "", "A3", ""}));
    EXPECT_EQ(SplitKeepEmpty(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitDropEmpty("Cup;;Cup2_B;"), (std::vector<std::string>{"Cup", "Cup2_B"}));
    EXPECT_TRUE(SplitDropEmpty("").empty());

    EXPECT_TRUE(ContainsEntry("Cup2_B;Plate_B;Cup;", "Cup"));
    EXPECT_TRUE(ContainsEntry("TeaCup;", "Cup")) << "the test is textual";
    // "Cup" occurs in this text, but it is followed by "2_B" and not by the semicolon that ends an
    // entry.
    EXPECT_FALSE(ContainsEntry("Cup2_B;Plate_B;", "Cup"));
}

TEST(RoomToolsTest, EveryRoomOffersDusterBrushSpongeAndOtherNumbersNone) {
    for (int room = 1; room <= 8; ++room)
        EXPECT_EQ(ReturnRoomTools(room), (std::array{ToolType::duster, ToolType::brush, ToolType::sponge}));
    for (int room : {0, 9})
        EXPECT_EQ(ReturnRoomTools(room), (std::array{ToolType::none, ToolType::none, ToolType::none}));
}

} // namespace
} // namespace tidytest
