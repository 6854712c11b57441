/*
 * Builds rooms from their tables and checks what the build leaves in the scene: task counts, dirt
 * layers, start anchors, help images and background. Later tests step the clock to check the
 * opening 2 second hold and how a finishing move outlasts it. Build makes a new game, picks the
 * room and steps one frame, and the tests then read objects by path or by name. Much of the state
 * checked, such as RoomScene::bPause and the GameData counters, is static and not tied to one game
 * object, so a room has to set it afresh on entry.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/data/Assets.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "game/content/ItemsData.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using namespace game;

// A room built as a player starts it, with the tutorial done.
class RoomSceneTest : public ::testing::Test {
protected:
    // Builds the room anew in a new game. The seed settles the random choices of the build, such
    // as which start anchor an item gets, so a given seed gives the same room each time.
    void Build(int room, uint64_t seed = 1) {
        TestGameOptions o;
        o.seed = seed;
        // Destroys the old game first. Without this, the assignment below would construct the new
        // game while the old one still existed, and destroy the old one last.
        game.reset();
        // Done, so that room 1 is built as in every later visit, without the tutorial's hand
        // taking the first tool out of its slot.
        o.tutorialDone = true;
        game = std::make_unique<TestGame>(o);
        // Set before the load, since the room reads it while it builds itself.
        RoomScene::selectedRoom = room;
        game->Load("Room");
        game->StepFrames(1); // the room builds itself before its first frame
    }
    engine::Object& Get(const std::string& path) { return game->Get(path); }
    // Finds the objects that share a name, which a path cannot tell apart. A parent comes before
    // its children in the result.
    std::vector<engine::Object*> Named(const std::string& name) {
        std::vector<engine::Object*> out;
        std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
            if (o.Name() == name) out.push_back(&o);
            for (auto& c : o.Children()) walk(*c);
        };
        for (engine::Object* r : game->Runtime().Roots()) walk(*r);
        return out;
    }
    std::string Text(const std::string& path) { return Get(path).GetComponent<engine::Text>()->text; }

    std::unique_ptr<TestGame> game;
};

TEST_F(RoomSceneTest, CountsEveryEntryAsATaskWhateverCameBefore) {
    TestGame pre;
    // Leftovers as from an earlier room: a build that added to the counters instead of setting
    // them would end above 24 and 0.
    GameData::TotalTasks = 99;
    GameData::CompletedTasks = 7;
    Build(1);
    EXPECT_EQ(GameData::TotalTasks, 24);
    EXPECT_EQ(GameData::CompletedTasks, 0);
    EXPECT_EQ(Text("Canvas/HUD/TaskCounter/TxtAll"), "24");
    EXPECT_EQ(Text("Canvas/HUD/TaskCounter/TxtCompleted"), "0");
    EXPECT_EQ(Named("Cobweb").size(), 2u) << "Cobweb*1 and Cobweb*2: two objects of one name";
    EXPECT_TRUE(game->LogHas("##SCALE BG=> 1"));
    EXPECT_EQ(GameData::TimeLeft, 285);
}

TEST_F(RoomSceneTest, DirtGoesOnItsToolsLayerAndCountsForItsSlot) {
    Build(1);
    EXPECT_EQ(RoomScene::ToolActionsLeft, (std::array<int, 3>{2, 2, 2})) << "duster, brush, sponge";
    auto& assets = game->Runtime().GetAssets();
    for (auto [name, layer] : {std::pair{"Cobweb", "Tool1Interact"}, std::pair{"Dirt", "Tool2Interact"},
                               std::pair{"Stain", "Tool3Interact"}})
        for (engine::Object* o : Named(name)) EXPECT_EQ(assets.LayerName(o->Layer()), layer) << name;
    Build(5);
    EXPECT_EQ(RoomScene::ToolActionsLeft, (std::array<int, 3>{3, 3, 3}));
    // Tools are numbered from 1 but ToolActionsLeft is indexed from 0, so tool k has its count at
    // k - 1.
    for (int k = 1; k <= 3; ++k) {
        auto* tool = Get("Tool0" + std::to_string(k) + "Mask")
                         .GetTransform()
                         .GetChild(0)
                         ->GetObject()
                         .GetComponent<CleaningTool>();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->ToolNo, k);
    }
}

TEST_F(RoomSceneTest, StartAnchorsAreDrawnUniformly) {
    // Cobweb*1 starts on A1 or A3; over many seeded builds both come up about equally.
    std::map<std::string, int> seen;
    // An even draw gives each anchor about 60 of the 120 builds. Asking for more than 30 leaves
    // wide room for chance, yet fails if one anchor is hardly ever drawn. The seeds are fixed, so
    // the outcome does not vary between runs.
    const int builds = 120;
    for (int seed = 1; seed <= builds; ++seed) {
        Build(1, static_cast<uint64_t>(seed));
        for (const char* anchor : {"A1", "A3"})
            if (Get(std::string("ImageBG/Room1/") + anchor).GetTransform().ChildCount() == 1) ++seen[anchor];
        EXPECT_EQ(Get("ImageBG/Room1/A2").GetTransform().ChildCount(), 1u) << "a single start anchor always";
    }
    EXPECT_EQ(seen["A1"] + seen["A3"], builds);
    EXPECT_GT(seen["A1"], builds / 4);
    EXPECT_GT(seen["A3"], builds / 4);
}

TEST_F(RoomSceneTest, HelpImagesOnlyWhereTheHintShowsAFinishedPlace) {
    Build(1);
    // rotate 3 + changeSprite 2 + move/moveAndChange not going away with a holder 7.
    std::vector<engine::Object*> help;
    std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
        if (o.Name().starts_with("HLP_")) help.push_back(&o);
        for (auto& c : o.Children()) walk(*c);
    };
    walk(Get("HintCanvas"));
    EXPECT_EQ(help.size(), 12u);
    // Null both when the room has no such anchor under the hint and when the anchor holds nothing.
    auto child = [&](const char* anchor) -> engine::Object* {
        engine::Transform* a = Get("HintCanvas").GetTransform().Find(std::string("HelpImageBG/Room1/") + anchor);
        return a && a->ChildCount() ? &a->GetChild(0)->GetObject() : nullptr;
    };
    ASSERT_NE(child("E8"), nullptr);
    EXPECT_EQ(child("E8")->Name(), "HLP_Candle") << "a move item's help image at its end anchor";
    EXPECT_EQ(child("E2")->Name(), "HLP_Pillow_B") << "the finished look";
    EXPECT_EQ(child("E1"), nullptr) << "the sweater goes away in the drawer: none";
    engine::Object* picture = child("A15");
    ASSERT_NE(picture, nullptr) << "a rotate item's help image at its start anchor";
    EXPECT_EQ(picture->Name(), "HLP_Picture1");
    // The tolerance is finer than the angle itself, so a picture left at exactly 0 would fail as
    // well.
    EXPECT_NEAR(picture->GetTransform().Rotation(), 0.01f, 1e-4) << "turned to its end rotation";
    auto* sr = picture->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sr->SortingLayerName(), "HINT");
    EXPECT_EQ(sr->color.a, 0) << "hidden until a hint";
    // The help image keeps the Item and the collider of the thing it shows, but both are switched
    // off, so it does not act as a second playable item.
    EXPECT_FALSE(picture->GetComponent<Item>()->Enabled());
    EXPECT_FALSE(picture->GetComponent<engine::Collider2D>()->Enabled());
    EXPECT_FALSE(Get("HintCanvas").GetTransform().Find("HelpImageBG")->GetObject().ActiveSelf());
}

TEST_F(RoomSceneTest, TheChandeliersCrystalsGoToTheHintLayerToo) {
    Build(4);
    EXPECT_TRUE(game->LogHas("SP SL"));
    engine::Object* help = nullptr;
    for (engine::Object* o : Named("HLP_Chandelier")) help = o;
    ASSERT_NE(help, nullptr);
    // The crystals are a child with a renderer of its own, and a sorting layer belongs to one
    // renderer. Moving only the chandelier would leave them on their old layer.
    auto* crystals = help->GetTransform().GetChild(0)->GetObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(crystals->SortingLayerName(), "HINT");
}

TEST_F(RoomSceneTest, BackgroundAndDecorationPerRoom) {
    for (auto [room, y] : {std::pair{4, 58.0f}, std::pair{5, 0.0f}, std::pair{1, -50.0f}}) {
        Build(room);
        auto* bg = Get("ImageBG/BG").GetComponent<engine::RectTransform>();
        EXPECT_EQ(bg->AnchoredPosition().y, y) << "room " << room;
        EXPECT_EQ(bg->AnchoredPosition().x, 0);
        EXPECT_EQ(Get("ImageBG/BG").GetComponent<engine::Image>()->sprite->path,
                  "BGCompressed/Room" + std::to_string(room));
        game->StepFrames(1);
        engine::Transform& imageBg = Get("ImageBG").GetTransform();
        EXPECT_EQ(imageBg.ChildCount(), 2u) << "only BG and this room's decoration stay";
        EXPECT_NE(imageBg.Find("Room" + std::to_string(room)), nullptr);
        // The height is squashed to nine tenths: a layout point 100 above the middle is drawn 90
        // above it.
        EXPECT_EQ(imageBg.LocalScale(), (engine::Vec3{1, 0.9f, 1}));
    }
}

TEST_F(RoomSceneTest, NothingMovesDuringTheFirstTwoSeconds) {
    Build(1);
    EXPECT_TRUE(RoomScene::bPause);
    game->StepSeconds(1.9);
    EXPECT_TRUE(RoomScene::bPause);
    RoomScene& room = *Get("Main Camera").GetComponent<RoomScene>();
    EXPECT_TRUE(room.IsRoutineRunning("WaitStart")) << "the start pause can be stopped by its name";
    // 4:45 is the full 285 seconds, so the clock has not lost any time during the hold.
    EXPECT_EQ(Text("Canvas/HUD/Timer/TxtTimeLeft"), "4:45");
    game->Tap("ImageBG/Room1/A15");
    EXPECT_EQ(GameData::CompletedTasks, 0) << "a tap in the first 2 seconds is ignored";
    // Now about 2.2 s in. The first second is taken off soon after the release at 2 s, not a full
    // second later.
    game->StepSeconds(0.3);
    EXPECT_FALSE(RoomScene::bPause);
    EXPECT_FALSE(room.IsRoutineRunning("WaitStart"));
    EXPECT_EQ(Text("Canvas/HUD/Timer/TxtTimeLeft"), "4:44") << "the clock runs once the room is live";
    // The same tap as before, now counted; the second that follows gives the picture time to turn.
    game->Tap("ImageBG/Room1/A15");
    game->StepSeconds(1);
    EXPECT_EQ(GameData::CompletedTasks, 1);
}

// The room start's release is on its way when the last task's finishing move begins: the room
// stays held through the whole move and on into the level's end.
TEST_F(RoomSceneTest, TheLastTaskHoldsTheRoomThroughAReleaseAlreadyOnItsWay) {
    // The kind picks which item to use, and finish starts its closing move directly on the item,
    // because taps are ignored while the room is still held.
    struct Case {
        const char* name;
        ItemActionType kind;
        std::function<void(Item&)> finish;
    };
    const Case cases[] = {
        {"a picture turned straight", ItemActionType::rotate, [](Item& item) { item.Rotate(); }},
        {"a thing snapping onto its place", ItemActionType::move,
         [](Item& item) { item.StartRoutine(&Item::SnapToPosition); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1);
        game->StepSeconds(1.9); // the start's 2 s release is still to come
        ASSERT_TRUE(RoomScene::bPause);
        std::vector<Item*> items;
        for (engine::Object* r : game->Runtime().Roots()) r->GetComponentsInChildren(items);
        Item* last = nullptr;
        // Takes the first item of the wanted kind. A kind that is put in a place must also have
        // its EndPosition, or there would be nowhere to snap to.
        for (Item* item : items)
            if (!last && item->itemActionType == c.kind && (!KindOf(c.kind).placed || item->EndPosition)) last = item;
        ASSERT_NE(last, nullptr);
        // One short of the total, so that this single move ends the level: with 24 tasks the
        // counter stands at 23.
        GameData::CompletedTasks = GameData::TotalTasks - 1;
        c.finish(*last);
        int playedAt = -1;
        // Steps frame by frame, because a pause dropped and taken again within the move would not
        // show at its end. The start's release falls due about 0.1 s into these steps. The limit
        // of 100 frames stops the loop if the move never completes, and the count check below then
        // fails.
        for (int frame = 0; frame < 100 && GameData::CompletedTasks < GameData::TotalTasks; ++frame) {
            game->StepFrames(1);
            if (!RoomScene::bPause && playedAt < 0) playedAt = frame;
        }
        EXPECT_EQ(playedAt, -1) << "the room played again during the finishing move";
        EXPECT_EQ(GameData::CompletedTasks, GameData::TotalTasks);
        // Goes well past the 2 s mark, so the start's release has had its chance by now and must
        // have left the newer hold alone.
        game->StepSeconds(0.5);
        EXPECT_TRUE(RoomScene::bPause);
    }
}

} // namespace
} // namespace tidytest
