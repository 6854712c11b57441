#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ClassState.h"

namespace tidytest {
namespace {

// A class as the game writes one: each field with its start value, then the list that names it.
struct Shop {
    static inline int Coins = 100;
    static inline std::string Owner = "Mia";
    static inline std::vector<int> Shelves{1, 2};
    static inline bool* LastButton = nullptr; // a link to a live object
    static inline const engine::ClassState classState{
        "Shop", {{"Coins", Coins}, {"Owner", Owner}, {"Shelves", Shelves}, engine::ClassState::Unlisted(LastButton)}};
};

TEST(ClassStateTest, ResetBringsBackTheStartValuesAndTheDumpShowsTheListedFieldsAsTheyAreNow) {
    bool pressed = false;
    Shop::Coins = 7;
    Shop::Owner = "Ben";
    Shop::Shelves.push_back(3);
    Shop::LastButton = &pressed;
    EXPECT_EQ(Shop::classState.ToJson(), nlohmann::json::parse(R"({"Coins": 7, "Owner": "Ben", "Shelves": [1, 2, 3]})"))
        << "every listed field, and not the link";

    Shop::classState.Reset();
    EXPECT_EQ(Shop::Coins, 100);
    EXPECT_EQ(Shop::Owner, "Mia");
    EXPECT_EQ(Shop::Shelves, (std::vector<int>{1, 2}));
    EXPECT_EQ(Shop::LastButton, nullptr) << "an unlisted field starts afresh too";

    // The start value is the one the list saw, not the last one reset to: a second run of
    // changes resets to the same values.
    Shop::Coins = 0;
    Shop::classState.Reset();
    EXPECT_EQ(Shop::Coins, 100);
    EXPECT_EQ(Shop::classState.Group(), "Shop");
}

TEST(ClassStateTest, AGroupWithOnlyUnlistedFieldsDumpsNull) {
    static int* cache = nullptr;
    static const engine::ClassState hooks{"Hooks", {engine::ClassState::Unlisted(cache)}};
    int live = 1;
    cache = &live;
    EXPECT_TRUE(hooks.ToJson().is_null()) << "so that the dump can leave the group out";
    hooks.Reset();
    EXPECT_EQ(cache, nullptr);
    EXPECT_TRUE(engine::ClassState("Empty", {}).ToJson().is_null());
}

} // namespace
} // namespace tidytest
