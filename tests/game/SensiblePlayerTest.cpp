// A first-time player who tidies each room by what its picture shows: every item that has a home
// is dropped where a person looking at the room would put it, every dirt gets the tool its look
// suggests. The scripts name those places as read off the room's picture, in the layouts'
// coordinates: fixtures/sensible_player/RoomN.json as the rooms are drawn now (each thing on its
// outline), and fixtures/sensible_player/first_reading/RoomN.json, a player's first reading of the
// rooms written before their spots and outlines were drawn, kept to show how far the drawings
// lead a stranger. Among look-alike places the player takes the nearest free one, as people do.
// The refusals are printed per room. The first reading was refused 29 times in 191 moves, 1 to 10
// a room, on the rooms it was written for; a room that refuses it more often now reads worse.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/physics/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ItemsData.h"
#include "tests/game/GameTestSupport.h"

namespace tidytest {
namespace {

using game::ItemActionType;
using nlohmann::json;

struct Refusals {
    int drops = 0, refusedDrops = 0, cleans = 0, refusedCleans = 0;
    std::vector<std::string> what;
};

const char* ToolPath(const std::string& tool) {
    if (tool == "duster") return "Canvas/ToolSlot1/Tool01Mask/Duster";
    if (tool == "brush") return "Canvas/ToolSlot2/Tool02Mask/Brush";
    if (tool == "sponge") return "Canvas/ToolSlot3/Tool03Mask/Sponge";
    return nullptr;
}

class SensiblePlayerTest : public RoomTest, public ::testing::WithParamInterface<int> {
protected:
    json Script(int room, const std::string& set) {
        const auto file = std::filesystem::path(__FILE__).parent_path() / "fixtures/sensible_player" / set /
                          ("Room" + std::to_string(room) + ".json");
        std::ifstream in(file);
        EXPECT_TRUE(in) << file;
        return json::parse(in);
    }

    // A point of the room's layout (reference pixels from the middle, before the room's squash).
    engine::Vec3 World(const json& at) {
        return Obj("ImageBG/Room" + std::to_string(GetParam()))
            .GetTransform()
            .TransformPoint({at[0].get<float>(), at[1].get<float>(), 0});
    }

    // The live object of a table entry: the item of its name under one of its start anchors.
    engine::Object* ObjectOf(const std::string& key, const game::ItemData& data, std::string* startAnchor = nullptr) {
        for (const std::string& a : game::SplitKeepEmpty(data.START_POS_ANCHORS)) {
            engine::Transform& anchor = Obj(Anchor(a)).GetTransform();
            for (size_t i = 0; i < anchor.ChildCount(); ++i) {
                engine::Object& o = anchor.GetChild(i)->GetObject();
                auto* item = o.GetComponent<game::Item>();
                if (o.Name() == game::TemplateName(key) && item && !item->bTaskCompleted) {
                    if (startAnchor) *startAnchor = a;
                    return &o;
                }
            }
        }
        return nullptr;
    }

    void Clean(const json& tools, Refusals& r) {
        for (const auto& [key, data] : *game::ItemsData::ActiveRoom) {
            if (data.ACTION != ItemActionType::clean) continue;
            std::string start;
            engine::Object* dirt = ObjectOf(key, data, &start);
            ASSERT_TRUE(dirt) << key;
            ASSERT_TRUE(tools.contains(start)) << "the script gives no tool for the dirt on " << start;
            const char* tool = ToolPath(tools[start]);
            ASSERT_TRUE(tool) << tools[start];
            auto* collider = dirt->GetComponent<engine::Collider2D>();
            Drag(tool, PathOf(*collider));
            for (int i = 0; i < 300 && game::CleaningTool::activeToolNo != 0; ++i) Step();
            ++r.cleans;
            if (collider->Enabled()) {
                ++r.refusedCleans;
                r.what.push_back(key + " on " + start + " with the " + tools[start].get<std::string>());
            }
            Seconds(0.6);
        }
    }

    void Place(const json& script, Refusals& r) {
        std::set<std::string> taken;
        for (const json& drop : script["drops"]) {
            const std::string key = drop["item"];
            const game::ItemData* data = game::ItemsData::ActiveRoom->Find(key);
            ASSERT_TRUE(data) << key;
            engine::Object* o = ObjectOf(key, *data);
            ASSERT_TRUE(o) << key;
            auto& item = *o->GetComponent<game::Item>();
            // Of the places that look right, the nearest one not yet filled (else the nearest).
            std::string place;
            float best = 0;
            bool bestFree = false;
            for (const json& name : drop["to"]) {
                ASSERT_TRUE(script["places"].contains(name)) << name;
                const float d = engine::Distance(World(script["places"][name]), o->GetTransform().Position());
                const bool free = !taken.contains(name);
                if (place.empty() || free > bestFree || (free == bestFree && d < best)) {
                    place = name;
                    best = d;
                    bestFree = free;
                }
            }
            Drag(o->Path(), World(script["places"][place]));
            ++r.drops;
            if (item.bTaskCompleted) {
                taken.insert(place);
            } else {
                ++r.refusedDrops;
                r.what.push_back(key + " at " + place);
            }
            Seconds(0.8);
        }
    }

    // Plays the room by one script and prints its refusals; the number refused (-1 on a failure).
    int Tidy(const std::string& set, const char* what) {
        const int room = GetParam();
        // Room 1 first teaches one move and refuses every other until it is done; the player here
        // reads the room as it stands after the lesson.
        StartRoom(room, 1, room == 1 ? Store::TutorialDone : Store::Fresh);
        const json script = Script(room, set);

        // The script covers the room: every item with a home once, every dirt wherever it may lie.
        std::map<std::string, int> named;
        for (const json& drop : script["drops"]) ++named[drop["item"]];
        for (const auto& [key, data] : *game::ItemsData::ActiveRoom) {
            bool placed = game::KindOf(data.ACTION).placed;
            EXPECT_EQ(named[key], placed ? 1 : 0) << key;
            if (data.ACTION != ItemActionType::clean) continue;
            for (const std::string& a : game::SplitKeepEmpty(data.START_POS_ANCHORS))
                EXPECT_TRUE(script["tools"].contains(a)) << "no tool for dirt on " << a;
        }
        // The places are in the layout's coordinates, as its anchors are.
        engine::Object& e1 = Obj(Anchor("E1"));
        ExpectNear(World(json::array({e1.GetComponent<engine::RectTransform>()->AnchoredPosition().x,
                                      e1.GetComponent<engine::RectTransform>()->AnchoredPosition().y})),
                   e1.GetTransform().Position(), 1e-3f);
        if (HasFailure()) return -1;

        Refusals r;
        Clean(script["tools"], r);
        Place(script, r);
        if (HasFailure()) return -1;
        std::cout << "[ sensible ] room " << room << ", " << what << ": " << r.refusedDrops + r.refusedCleans << " of "
                  << r.drops + r.cleans << " refused (drops " << r.refusedDrops << " of " << r.drops << ", tools "
                  << r.refusedCleans << " of " << r.cleans << ")";
        for (size_t i = 0; i < r.what.size(); ++i) std::cout << (i ? "; " : ": ") << r.what[i];
        std::cout << std::endl;
        RecordProperty(set.empty() ? "refused" : "refusedFirstReading", r.refusedDrops + r.refusedCleans);
        return r.refusedDrops + r.refusedCleans;
    }
};

TEST_P(SensiblePlayerTest, TidiesTheRoomByItsPicture) { Tidy("", "each thing on its outline"); }

TEST_P(SensiblePlayerTest, AFirstReadingIsRefusedNoMoreThanBeforeTheSpotsWereDrawn) {
    const int refused = Tidy("first_reading", "first reading");
    if (refused >= 0) { EXPECT_LE(refused, 10) << "the most any room refused the first reading before"; }
}

INSTANTIATE_TEST_SUITE_P(AllRooms, SensiblePlayerTest, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "Room" + std::to_string(p.param); });

} // namespace
} // namespace tidytest
