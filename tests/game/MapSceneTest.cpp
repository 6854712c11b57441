/*
 * Opens the map with different stored progress and checks what the room cards show and what
 * tapping, swiping and starting over do. A test writes its settings first and then calls OpenMap,
 * since the scene takes its open rooms and stars from them. Rooms count from 1 in card names and
 * settings but from 0 in the carousel, so room 4 is element 3. Sounds arrive through a static hook
 * that fills the fixture's list until TearDown removes it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/frame/DrawList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/menus/SceneFlow.h"
#include "game/menus/UiHelpers.h"
#include "game/menus/ScrollRectSnapController.h"
#include "game/room/RoomScene.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using game::GameData;

class MapSceneTest : public ::testing::Test {
protected:
    // The hook is set once Intro is up, so the list begins with the change to the map. LoadScene
    // takes effect in the frames that follow, unlike LoadSceneNow, hence the two steps at the end.
    void OpenMap(TestGame& g) {
        ASSERT_TRUE(g.Runtime().LoadSceneNow("Intro").Ok());
        g.StepFrames(1);
        game::SoundManager::effectStarted = [this](std::string_view effect) { sounds.emplace_back(effect); };
        ASSERT_TRUE(g.Runtime().LoadScene("Map").Ok());
        g.StepFrames(2);
    }
    // The hook holds a pointer to this fixture and would outlive it.
    void TearDown() override { game::SoundManager::effectStarted = nullptr; }
    static std::string Card(int k) { return "ButtonPlayRoom" + std::to_string(k); }
    // Asks for the part's own active flag, so the answer does not depend on its parents. The part
    // has to exist under the card, as the result of Find is used directly.
    static bool Shown(TestGame& g, int k, const char* part) {
        return g.Get(Card(k)).GetTransform().Find(std::string("Card/") + part)->GetObject().ActiveSelf();
    }
    static game::ScrollRectSnapController& Carousel(TestGame& g) {
        return *g.Get("RoomList/Content").GetComponent<game::ScrollRectSnapController>();
    }
    // Lets the list come to rest.
    static void Settle(TestGame& g) { g.StepSeconds(1.5); }
    std::vector<std::string> sounds;
};

TEST_F(MapSceneTest, CardsShowWhichRoomsAreOpenTidiedAndLocked) {
    struct Case {
        // Empty stands for a first start, where the setting is not written at all; that differs
        // from a stored 0.
        std::optional<int> stored;
        int open;
    };
    // Values out of range are read as the nearest room: 0 would otherwise lock every room.
    for (Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{-4, 1}, Case{3, 3}, Case{8, 8}, Case{42, 8}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "first start");
        TestGame g;
        if (c.stored) g.Settings().SetInt("LastLevel", *c.stored);
        OpenMap(g);
        EXPECT_EQ(GameData::LastLevel, c.open);
        // The room the player is at has neither lock nor tick. With 3 open, rooms 1 and 2 are
        // ticked, 3 is plain and 4 to 8 are locked.
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(g.Get(Card(k)).GetComponent<engine::Button>()->IsInteractable(), k <= c.open) << k;
            EXPECT_EQ(Shown(g, k, "Lock"), k > c.open) << k;
            EXPECT_EQ(Shown(g, k, "Tick"), k < c.open) << k;
        }
        Settle(g);
        EXPECT_EQ(Carousel(g).currentCharacter, c.open - 1) << "the list shows the room the player is at";
    }
}

// Each tidied room's card shows its best stars; room 8, the last, has no room above it to tell
// that it was tidied, and shows its tick once it has stars.
TEST_F(MapSceneTest, TidiedCardsShowTheirBestStarsAndRoomEightItsTick) {
    TestGame g;
    g.Settings().SetInt("LastLevel", 8);
    g.Settings().SetInt("Stars1", 3);
    g.Settings().SetInt("Stars2", 1);
    g.Settings().SetString("Stars3", "lots"); // damaged: no stars shown, the tick still
    g.Settings().SetInt("Stars8", 2);
    OpenMap(g);
    // A hidden row counts as no stars, whatever its component says.
    auto stars = [&](int k) {
        engine::Transform* row = g.Get(Card(k)).GetTransform().Find("Card/Stars");
        const auto* shown = row->GetObject().GetComponent<game::StarsRow>();
        return row->GetObject().ActiveSelf() ? shown->Shown() : 0;
    };
    // Rooms 4 to 7 have nothing stored and room 3 a text in place of a number; all five show no
    // stars and still get their tick, because a later room is open.
    const int expected[] = {3, 1, 0, 0, 0, 0, 0, 2};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(stars(k), expected[k - 1]) << k;
        EXPECT_EQ(Shown(g, k, "Tick"), k < 8 || expected[k - 1] > 0) << k;
    }
    const auto* row = g.Get(Card(2)).GetTransform().Find("Card/Stars")->GetObject().GetComponent<game::StarsRow>();
    // Room 2 has one star, so the first place is filled and the second already empty.
    EXPECT_EQ(row->stars[0]->sprite, row->filled);
    EXPECT_EQ(row->stars[1]->sprite, row->empty);

    TestGame fresh;
    fresh.Settings().SetInt("LastLevel", 8);
    OpenMap(fresh);
    EXPECT_FALSE(Shown(fresh, 8, "Tick")) << "room 8 open but never tidied";
    EXPECT_FALSE(Shown(fresh, 8, "Stars"));
}

TEST_F(MapSceneTest, LockedCardsAreDrawnDimmed) {
    TestGame g;
    g.Settings().SetInt("LastLevel", 2); // rooms 1 and 2 open
    OpenMap(g);
    // Taken from the button itself, so the test holds for whatever tint the scene gives it.
    engine::Color dim = g.Get(Card(3)).GetComponent<engine::Button>()->disabledTint;
    engine::Object* openPicture = &g.Get(Card(2)).GetTransform().Find("Card/Picture")->GetObject();
    engine::Object* lockedPicture = &g.Get(Card(3)).GetTransform().Find("Card/Picture")->GetObject();
    int seen = 0;
    for (const engine::DrawItem& item : engine::CollectDrawList(g.Runtime())) {
        // Items are matched by the object they draw, as the list holds the whole scene. The card's
        // button carries the tint, and here it has to reach the picture below it.
        if (&item.component->GetObject() == openPicture) {
            EXPECT_EQ(item.tint, (engine::Color{1, 1, 1, 1}));
            ++seen;
        }
        if (&item.component->GetObject() == lockedPicture) {
            EXPECT_EQ(item.tint, dim);
            ++seen;
        }
    }
    // Without this count the test would pass if neither picture were drawn.
    EXPECT_EQ(seen, 2);
}

TEST_F(MapSceneTest, ATapOnALockedRoomIsRefusedWithASoundAndAShake) {
    TestGame g;
    g.Settings().SetInt("LastLevel", 3); // rooms 1 to 3 open, room 4 next to the one in focus
    OpenMap(g);
    // The list has to be at rest before a tap, which aims at where the picture is on the screen.
    Settle(g);
    // Sounds from opening the map are dropped, so the comparison below sees those of the tap
    // alone.
    sounds.clear();
    g.Tap(Card(4) + "/Card/Picture");
    EXPECT_EQ(sounds, std::vector<std::string>{"error"});
    EXPECT_EQ(g.Get(Card(4)).GetComponent<engine::Animator>()->CurrentStateName(), "Shake");
    // Longer than the 0.4 s that the open room below needs to load, so a wrongly accepted tap
    // would show.
    g.StepSeconds(0.5);
    EXPECT_EQ(g.Runtime().ActiveSceneName(), "Map");
    EXPECT_FALSE(g.Get(Card(4)).GetComponent<engine::Button>()->interactable) << "a press does not unlock it";

    g.Tap(Card(3) + "/Card/Picture");
    g.StepSeconds(0.4);
    EXPECT_EQ(g.Runtime().ActiveSceneName(), "Room");
    EXPECT_EQ(game::RoomScene::selectedRoom, 3);
}

TEST_F(MapSceneTest, PlayIgnoresRoomsThatAreNotOpen) {
    TestGame g;
    g.Settings().SetInt("LastLevel", 3);
    OpenMap(g);
    // Called directly, past the cards, so the method's own check is tested: 0 and -1 lie below the
    // rooms, 4 is the first locked one, 9 and 100 lie beyond the last.
    auto& map = *g.Get("Main Camera").GetComponent<game::MapScene>();
    for (int room : {0, -1, 4, 9, 100}) map.btnPlayClick(room);
    g.StepSeconds(0.5);
    EXPECT_EQ(g.Runtime().ActiveSceneName(), "Map");
    EXPECT_EQ(game::RoomScene::selectedRoom, 1);
    // A refused room must not leave the input blocked, or the map could no longer be used.
    EXPECT_FALSE(g.Get("Canvas/BlockAll").GetComponent<engine::CanvasGroup>()->blocksRaycasts);
}

TEST_F(MapSceneTest, StartOverAsksThenLocksEveryRoomButTheFirstForGood) {
    TestGame g;
    g.Settings().SetInt("LastLevel", 5);
    g.Settings().SetInt("Stars2", 3);
    OpenMap(g);
    g.Tap("Canvas/BtnStartOver");
    // Gives the pop-up time to open before its buttons are tapped.
    g.StepSeconds(0.4);
    g.Tap("PopUpAreYouSure/AnimationHolder/Body/BtnNo");
    // Short enough that the pop-up is still closing; the answer already given has to stand.
    g.StepSeconds(0.08);
    g.Tap("PopUpAreYouSure/AnimationHolder/Body/BtnYes"); // too late: the pop-up is closing
    g.StepSeconds(1.0);
    EXPECT_EQ(g.Settings().GetInt("LastLevel"), 5) << "no keeps the progress";
    EXPECT_EQ(g.Runtime().ActiveSceneName(), "Map");
    g.Tap("Canvas/BtnStartOver");
    g.StepSeconds(0.4);
    g.Tap("PopUpAreYouSure/AnimationHolder/Body/BtnYes");
    g.StepSeconds(1.0);
    EXPECT_EQ(g.Runtime().ActiveSceneName(), "Home");
    EXPECT_EQ(g.Settings().GetInt("LastLevel"), 1);
    EXPECT_FALSE(g.Settings().HasKey("Stars2")) << "the best stars go with the rooms";
    (void)g.Runtime().LoadScene("Map");
    // The map is opened again to see that the cards follow the progress as it is now stored.
    g.StepFrames(2);
    EXPECT_FALSE(g.Get(Card(2)).GetComponent<engine::Button>()->IsInteractable());
}

TEST_F(MapSceneTest, SwipingMovesToTheNextCardAndSnaps) {
    TestGame g;
    // With fewer rooms open, the landing place could depend on the locks.
    g.Settings().SetInt("LastLevel", 8); // every room open, so that the swipe may land anywhere
    OpenMap(g);
    auto& carousel = Carousel(g);
    // Element 2 is room 3, whose picture is where the finger goes down.
    carousel.FocusElement(2);
    Settle(g);
    engine::Input& input = g.Runtime().Service<engine::Input>();
    auto start = g.ScreenPoint(Card(3) + "/Card/Picture");
    ASSERT_TRUE(start);
    input.PointerDown(*start);
    g.StepFrames(1);
    // Ten moves of 30 add up to 300 to the left, with a frame after each so that the list follows
    // the finger step by step.
    for (int i = 1; i <= 10; ++i) {
        input.PointerMove({start->x - 30.0f * i, start->y});
        g.StepFrames(1);
    }
    // Noted while the finger rests, then compared after 20 frames to show that the list does not
    // drift to a snap position by itself.
    float held = g.Get("RoomList/Content").GetTransform().LocalPosition().x;
    g.StepFrames(20);
    EXPECT_FALSE(carousel.lerping) << "no glide while the finger is down";
    EXPECT_EQ(g.Get("RoomList/Content").GetTransform().LocalPosition().x, held);
    // Let go where the last move ended, so the release adds no movement of its own.
    input.PointerUp({start->x - 300, start->y});
    Settle(g);
    // One swipe to the left goes from element 2 to 3, which is room 4. Its place and its size must
    // then be exactly those of a focused card.
    EXPECT_EQ(carousel.currentCharacter, 3);
    EXPECT_FLOAT_EQ(g.Get("RoomList/Content").GetTransform().LocalPosition().x, carousel.snapPositions[3]);
    EXPECT_FLOAT_EQ(g.Get(Card(4)).GetTransform().LocalScale().x, carousel.focusedElementScale);
    EXPECT_EQ(g.Runtime().ActiveSceneName(), "Map") << "a swipe is not a tap";
}

TEST_F(MapSceneTest, ARoomStartedFromTheCommandLineKnowsTheOpenRooms) {
    TestGame g;
    g.Settings().SetInt("LastLevel", 3);
    // Goes straight to the room without opening the map, so reading the stored progress cannot be
    // left to the map scene.
    ASSERT_TRUE(game::Boot(g.Runtime(), 3).Ok());
    EXPECT_EQ(GameData::LastLevel, 3);
    GameData::UnlockLevel(g.Settings()); // room 3 tidied
    EXPECT_EQ(g.Settings().GetInt("LastLevel"), 4) << "the next room is unlocked as on the map's path";
}

} // namespace
} // namespace tidytest
