// Items under the finger in the real rooms: drops near and far, the drag limits, look-alike pairs,
// holders, refusals while gliding home or out of time, the last task, the bin, and the tap
// transformations (holders that wait for their contents, turns, fades).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "tests/game/GameTestSupport.h"

namespace tidytest {
namespace {

using engine::Vec3;
using game::GameData;
using game::Item;
using game::RoomScene;

// Moves v by that many neighbouring float values: up for a positive count, down for a negative
// one, and not at all for 0. At most one of the two loops runs, since the first leaves the count
// at 0.
float Nudge(float v, int ulps) {
    for (; ulps > 0; --ulps) v = std::nextafter(v, INFINITY);
    for (; ulps < 0; ++ulps) v = std::nextafter(v, -INFINITY);
    return v;
}

// Puts a held item where its distance to `anchor`, as the game measures it, is exactly `distance`:
// up and to the right of the anchor, with the z of a dragged item (0).
bool PlaceAtDistance(engine::Transform& item, Vec3 anchor, float distance) {
    // The item ends with z 0, so the anchor's own z already uses up part of the distance; what
    // remains is the length in the plane. The max keeps the square root off a negative number when
    // that z alone exceeds the distance. The factors 0.6 and 0.8 split the length without changing
    // it: 0.36 + 0.64 = 1.
    const float flat = std::sqrt(std::max(distance * distance - anchor.z * anchor.z, 0.0f));
    // Rounding seldom lets the computed point lie at exactly the wanted float distance, so the 129
    // x 129 points around it are tried, one float value apart in x and in y.
    for (int i = -64; i <= 64; ++i)
        for (int j = -64; j <= 64; ++j) {
            item.SetPosition({Nudge(anchor.x + flat * 0.6f, i), Nudge(anchor.y + flat * 0.8f, j), 0});
            // The position is read back from the transform, not taken from the value just set, so
            // that any rounding on the way in counts too. The comparison is exact on purpose: the
            // test that uses this tells two neighbouring floats apart.
            if (engine::Distance(item.Position(), anchor) == distance) return true;
        }
    // On failure the item stays at the last point tried, so a caller has to check the result
    // before it relies on the position.
    return false;
}

// Looks at the direct parent only, and compares paths rather than objects. The parent path has to
// exist in the scene, because the result of Find is used without a check.
bool IsChildOf(const engine::Object& o, std::string_view parentPath) {
    const engine::Transform* parent = o.GetTransform().Parent();
    return parent && parent->GetObject().Path() == engine::Engine().Find(parentPath)->Path();
}

class ItemTest : public RoomTest {};

// Pins the snap comparison down to a single float: at 1.13 the drop is refused, at the next
// smaller float it snaps.
TEST_F(ItemTest, ADropAtExactlyTheSnapDistanceIsRefusedAndJustInsideItSnaps) {
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "just inside" : "exactly at");
        StartRoom(1, 1, Store::TutorialDone);
        Item& candle = ItemOf("Candle");
        // Copied before the candle is touched, as the place a refused drop has to return to.
        const Vec3 home = candle.StartPosition;
        const Vec3 anchor = Pos(Anchor("E8"));
        ASSERT_FLOAT_EQ(candle.SnapItemOffset, 1.13f);
        const float d = inside ? std::nextafter(candle.SnapItemOffset, 0.0f) : candle.SnapItemOffset;

        // This point lies about 1.14 from the anchor in the plane (0.49 + 0.81 = 1.30, whose root
        // is 1.140), already outside the radius of 1.13. The inside case can therefore snap only
        // by the position that PlaceAtDistance sets afterwards, not by where the pointer went
        // down.
        Hold("Candle", anchor + Vec3{0.7f, 0.9f, 0});
        ASSERT_TRUE(PlaceAtDistance(candle.GetTransform(), anchor, d));
        Release();
        EXPECT_EQ(candle.bTaskCompleted, inside);
        EXPECT_EQ(candle.bMovingBack, !inside);
        EXPECT_EQ(errors, inside ? 0 : 1);
        Seconds(1);
        EXPECT_EQ(GameData::CompletedTasks, inside ? 1 : 0);
        // A refused candle has to hang under A24 again, not merely lie at its old coordinates.
        EXPECT_TRUE(IsChildOf(candle.GetObject(), Anchor(inside ? "E8" : "A24")));
        ExpectNear(candle.GetTransform().Position(), inside ? anchor : home);
        if (!inside) {
            EXPECT_FALSE(candle.bMovingBack) << "home again, and draggable";
            // The same item and anchor once more, this time dropped right on it: the refusal must
            // leave no state behind that blocks a later placement.
            Drag("Candle", Anchor("E8"));
            Seconds(1);
            EXPECT_EQ(GameData::CompletedTasks, 1) << "a refused item can be placed afterwards";
        }
    }
}

TEST_F(ItemTest, ADraggedItemStopsAtTheLeftAndTopBordersButNotRightOrDown) {
    StartRoom(1, 1, Store::TutorialDone);
    Item& candle = ItemOf("Candle");
    const Vec3 home = candle.StartPosition;
    struct Case {
        const char* way;
        Vec3 pointer;
    } cases[] = {{"left", {-40, home.y, 0}},
                 {"up", {home.x, 30, 0}},
                 {"right", {40, home.y, 0}},
                 {"down", {home.x, -30, 0}},
                 {"up and left", {-40, 30, 0}}};
    // The room is started once for all the cases, so each one depends on the candle being home
    // again after the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Hold(PathOf(candle), c.pointer);
        const Vec3 p = candle.GetTransform().Position();
        // Only the left and top limits enter the expectation. A pointer at x = -40 leaves the
        // candle at LeftBorder, while one at x = 40 is followed all the way; likewise y = 30 stops
        // at TopBorder and y = -30 does not.
        EXPECT_NEAR(p.x, std::max(c.pointer.x, Item::LeftBorder), 1e-3);
        EXPECT_NEAR(p.y, std::min(c.pointer.y, Item::TopBorder), 1e-3);
        EXPECT_EQ(p.z, 0);
        Release();
        // Time for the glide home. A drag started during the glide would be refused and the next
        // case would fail.
        Seconds(0.5);
        ExpectNear(candle.GetTransform().Position(), home);
    }
    // One refusal for each of the five drops, added up over the whole loop.
    EXPECT_EQ(errors, 5);
    EXPECT_EQ(GameData::CompletedTasks, 0);
}

// Each one's alternative is the other's end anchor: whichever goes first, on either anchor, the
// other then fits only the anchor that is left. A move item is itself what is placed, so room 6's
// orange pot put on the blue one's anchor stays the orange pot. Drops land right on an anchor: the
// anchors of a pair lie apart by more than the drop radius.
TEST_F(ItemTest, OfTwoLookAlikesTheSecondFitsOnlyTheAnchorLeftAndEachIsItselfPlaced) {
    // A pair is told apart by its end anchors, not by its names: in rooms 3 and 4 both items of a
    // pair are called the same, which is why ItemEndingAt takes the anchor as well.
    struct Pair {
        int room;
        const char *a, *aEnd, *b, *bEnd;
    } pairs[] = {
        {3, "Cactus", "E2", "Cactus", "E3"},         {4, "Cactus", "E9", "Cactus", "E10"},
        {4, "CoffeeCup", "E14", "CoffeeCup", "E15"}, {6, "FlowerPot1", "E3", "FlowerPot2", "E4"},
        {6, "Lego1", "E5", "Lego2", "E6"},           {6, "TeaCup1", "E11", "TeaCup2", "E12"},
    };
    // Six pairs, either item first, on either anchor: 24 fresh rooms.
    for (const Pair& pair : pairs)
        for (bool aFirst : {true, false})
            for (bool onOwnEnd : {true, false}) {
                SCOPED_TRACE(std::to_string(pair.room) + " " + pair.a + "/" + pair.b +
                             (aFirst ? ", first a" : ", first b") +
                             (onOwnEnd ? " on its own anchor" : " on the other's"));
                StartRoom(pair.room);
                Item& first = aFirst ? ItemEndingAt(pair.a, pair.aEnd) : ItemEndingAt(pair.b, pair.bEnd);
                Item& second = aFirst ? ItemEndingAt(pair.b, pair.bEnd) : ItemEndingAt(pair.a, pair.aEnd);
                const std::string firstName = first.Name(), secondName = second.Name();
                const std::string firstEnd = aFirst ? pair.aEnd : pair.bEnd, secondEnd = aFirst ? pair.bEnd : pair.aEnd;
                // For example FlowerPot1 first on the other's anchor: taken is E4 and left is E3,
                // so FlowerPot2 must be refused on E4, its own end, and accepted on E3.
                const std::string taken = onOwnEnd ? firstEnd : secondEnd, left = onOwnEnd ? secondEnd : firstEnd;
                const Vec3 secondHome = second.StartPosition;
                // Walks the room's whole tree with an explicit stack and counts exact name
                // matches, the root included.
                auto countNamed = [&](const std::string& name) { // in the room, on any anchor
                    int n = 0;
                    std::vector<engine::Transform*> open = {
                        &Obj("ImageBG/Room" + std::to_string(pair.room)).GetTransform()};
                    while (!open.empty()) {
                        engine::Transform* t = open.back();
                        open.pop_back();
                        n += t->GetObject().Name() == name;
                        for (size_t i = 0; i < t->ChildCount(); ++i) open.push_back(t->GetChild(i));
                    }
                    return n;
                };
                // Counted before the first drag and compared with the count at the end, rather
                // than with 1, because look-alikes may share a name.
                const int firstCopies = countNamed(firstName), secondCopies = countNamed(secondName);

                Drag(PathOf(first), Anchor(taken));
                Seconds(0.5);
                ASSERT_TRUE(IsChildOf(first.GetObject(), Anchor(taken)));
                EXPECT_EQ(first.Name(), firstName);
                EXPECT_EQ(errors, 0);

                // The second item tries the occupied anchor first. It has to come home from there
                // before the next drag can pick it up.
                Drag(PathOf(second), Anchor(taken));
                Seconds(0.5);
                EXPECT_EQ(errors, 1) << "the taken anchor is refused";
                ExpectNear(second.GetTransform().Position(), secondHome);
                EXPECT_FALSE(second.bTaskCompleted);

                Drag(PathOf(second), Anchor(left));
                Seconds(0.5);
                EXPECT_TRUE(IsChildOf(second.GetObject(), Anchor(left)));
                ExpectNear(second.GetTransform().Position(), Pos(Anchor(left)));
                EXPECT_EQ(errors, 1);
                EXPECT_EQ(GameData::CompletedTasks, 2);
                // A placement that swapped the item for a new object, or left a copy behind, would
                // change one of these counts.
                EXPECT_EQ(countNamed(firstName), firstCopies) << "nothing was made in its place";
                EXPECT_EQ(countNamed(secondName), secondCopies);
            }
}

// No room pairs items that change their look, so one is given an alternative here: placed there,
// it shows the look named for that anchor.
TEST_F(ItemTest, AChangingItemOnItsAlternativeAnchorShowsTheLookNamedForIt) {
    StartRoom(1, 1, Store::TutorialDone);
    Item& pillow = ItemOf("Pillow_A");
    // Set on the live item after the room has started and before the drag, so that the drop at E5
    // finds an alternative to match.
    pillow.alternativeEndPositions = {&Obj(Anchor("E5"))};
    pillow.alternativeTemplatesName = "Knob_B";
    Drag(PathOf(pillow), Anchor("E5"));
    Seconds(0.5);
    // Three checks together: the old look is gone, the alternative's look hangs under E5, and the
    // look for the usual anchor has not appeared under E2.
    EXPECT_EQ(Game().Find("Pillow_A"), nullptr);
    EXPECT_NE(Game().Find(Anchor("E5/Knob_B")), nullptr);
    EXPECT_EQ(Game().Find(Anchor("E2/Pillow_B")), nullptr);
    EXPECT_EQ(GameData::CompletedTasks, 1);
}

// The real holders cannot finish before their contents are in, so the test lets them: the drawer
// forgets what it waits for, the cupboard door is told its contents are in.
TEST_F(ItemTest, AnItemWhoseHolderHasFinishedAndGoneIsRefused) {
    struct Case {
        int room;
        const char *holder, *content, *end;
        // Changes the holder in place so that a tap can finish it. The lambdas capture nothing, so
        // a plain function pointer can hold them.
        void (*ready)(Item& holder);
    } cases[] = {
        {1, "Drawer", "Sweater", "E1", [](Item& h) { h.DepnedentItemsList = ""; }},
        {3, "Door_A", "Cup", "E1", [](Item& h) { h.ContainingItemsList = "Cup;Cup2_B;Plate_B;"; }},
        {3, "Door_A", "Cup2_A", "E8", [](Item& h) { h.ContainingItemsList = "Cup;Cup2_B;Plate_B;"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.holder) + " / " + c.content);
        StartRoom(c.room, 1, Store::TutorialDone); // room 1 would teach first
        // Has to come after StartRoom, as it works on the item in the room just started, and
        // before the tap that reads the list.
        c.ready(ItemOf(c.holder));
        Tap(c.holder);
        Seconds(2);
        // The premise of the test: the holder is no longer to be found and its own task is the one
        // counted. Without this the refusal below could have another cause.
        ASSERT_EQ(Game().Find(c.holder), nullptr);
        ASSERT_EQ(GameData::CompletedTasks, 1);

        Item& content = ItemOf(c.content);
        const Vec3 home = content.StartPosition;
        Drag(c.content, Anchor(c.end));
        // Checked before any time passes: the refusal is decided at the drop itself, and the half
        // second after it is only for the way home.
        EXPECT_EQ(errors, 1);
        Seconds(0.5);
        ExpectNear(content.GetTransform().Position(), home);
        EXPECT_FALSE(content.bTaskCompleted);
        // Still the holder's task alone; the content added none.
        EXPECT_EQ(GameData::CompletedTasks, 1);
    }
}

// The second drag aims at E8, where the candle would be accepted, so only the glide can be the
// reason that it stays unplaced.
TEST_F(ItemTest, ADragStartedOnAnItemGlidingHomeIsRefused) {
    StartRoom(1, 1, Store::TutorialDone);
    Item& candle = ItemOf("Candle");
    const Vec3 home = candle.StartPosition;
    Drag("Candle", Vec3{3, 3, 0});
    // Two frames are enough for the return to have begun but not to have ended, and the two
    // assertions below make sure of both.
    Step(2);
    ASSERT_TRUE(candle.bMovingBack);
    ASSERT_NE(candle.GetTransform().Position(), home);
    Drag("Candle", Anchor("E8"));
    EXPECT_FALSE(candle.bDrag);
    Seconds(0.5);
    EXPECT_FALSE(candle.bTaskCompleted);
    ExpectNear(candle.GetTransform().Position(), home);
    EXPECT_EQ(GameData::CompletedTasks, 0);
    // The second attempt is ignored rather than refused: it makes no error of its own.
    EXPECT_EQ(errors, 1) << "only the first drop";
}

// A refused drop is seen as well as heard: the item sways to either side where it fell, then
// glides home as before. Sent home by the time running out, it goes straight.
TEST_F(ItemTest, ARefusedItemShakesItsHeadWhereItFellBeforeItGlidesHome) {
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "time out");
        StartRoom(1, 1, Store::TutorialDone);
        Item& candle = ItemOf("Candle");
        const Vec3 home = candle.StartPosition;
        Hold("Candle", Vec3{3, 3, 0});
        // Read from the item and not assumed to be the pointer's position, because the sway is
        // measured from where the item really was.
        const Vec3 dropped = candle.GetTransform().Position();
        if (refused) {
            Release();
        } else {
            // The item is still held here. There is no release, so the step that follows has to
            // notice the flag and send it home.
            GameData::bOutOfTime = true;
            Step();
        }
        float right = 0, left = 0;
        int frames = 0;
        // Runs until the candle is exactly home, with a cap of 120 frames so that an item that
        // never arrives fails the test instead of hanging it.
        for (; frames < 120 && candle.GetTransform().Position() != home; ++frames) {
            const Vec3 p = candle.GetTransform().Position();
            // The sway is purely sideways, so frames at the height of the drop belong to it. Once
            // the glide changes y, its sideways travel must not be taken for sway.
            if (p.y == dropped.y) {
                right = std::max(right, p.x - dropped.x);
                left = std::min(left, p.x - dropped.x);
            }
            Step();
        }
        // The tolerance is so small that some frame has to show the full swing on either side; a
        // sway whose peaks fell between two frames would fail here. After a time-out both values
        // have to stay 0.
        EXPECT_NEAR(right, refused ? Item::RefusalWiggle : 0, 1e-5);
        EXPECT_NEAR(left, refused ? -Item::RefusalWiggle : 0, 1e-5);
        EXPECT_LT(frames, 120) << "home in the end";
        EXPECT_EQ(errors, refused ? 1 : 0);
        // The flag may drop slightly later than the item reaches home, hence the short wait before
        // it is checked.
        Seconds(0.1);
        EXPECT_FALSE(candle.bMovingBack);
    }
}

// "MoveBack" is single-entry: started again while the item glides home, it ends at once and the
// item keeps its one glide.
TEST_F(ItemTest, MoveBackStartedAgainWhileTheItemGlidesHomeDoesNothing) {
    StartRoom(1, 1, Store::TutorialDone);
    Item& candle = ItemOf("Candle");
    Drag("Candle", Vec3{3, 3, 0});
    Step(2);
    ASSERT_TRUE(candle.bMovingBack);
    // Starting succeeds even though the new routine has nothing to do. The count of 1 on the next
    // line shows that it has ended already and only the first glide is still running.
    ASSERT_TRUE(candle.StartRoutine("MoveBack"));
    EXPECT_EQ(candle.GetRuntime().Routines().CountFor(candle, "MoveBack"), 1);
    Seconds(0.5);
    EXPECT_FALSE(candle.bMovingBack);
    ExpectNear(candle.GetTransform().Position(), candle.StartPosition);
}

// The flag is set by hand while the finger is still down, so the item has to let go of itself
// without any release.
TEST_F(ItemTest, WhenTimeRunsOutWhileAnItemIsHeldItGlidesHomeAndTheReleaseDoesNothing) {
    StartRoom(1, 1, Store::TutorialDone);
    Item& candle = ItemOf("Candle");
    const Vec3 home = candle.StartPosition;
    Hold("Candle", Anchor("E8"));
    ASSERT_TRUE(candle.bDrag);
    GameData::bOutOfTime = true;
    Step();
    EXPECT_FALSE(candle.bDrag);
    EXPECT_TRUE(candle.bMovingBack);
    Seconds(0.5);
    ExpectNear(candle.GetTransform().Position(), home);
    // The finger, still down, moves back over the anchor that would accept the candle and lets go
    // there. Neither the move nor the release may catch the item again.
    MoveHeld(Anchor("E8"));
    Release();
    Seconds(0.5);
    ExpectNear(candle.GetTransform().Position(), home);
    EXPECT_FALSE(candle.bTaskCompleted);
    EXPECT_EQ(GameData::CompletedTasks, 0);
    EXPECT_EQ(errors, 0) << "going home at the time-out is silent";
}

// The last unreported task closes the room as its animation starts: no tap or item drag counts
// from then on, while the animation runs and after.
TEST_F(ItemTest, TheLastTaskClosesTheRoomAsItsAnimationBegins) {
    // The three cases differ in when the count goes up: placing and turning report after their
    // animation, the change at once. The room has to close at the same moment in all three.
    struct Case {
        const char* what;
        const char* item;
        bool drop;          // else a tap
        bool reportsAtOnce; // a change reports as it is shown
    } cases[] = {{"placing", "Candle", true, false},
                 {"turning", "Picture1", false, false},
                 {"changing", "Blanket_A", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRoom(1, 1, Store::TutorialDone);
        // The counter is set one short of the total instead of playing the other tasks, which
        // makes the next task the last one.
        GameData::CompletedTasks = GameData::TotalTasks - 1;
        if (c.drop) Drag(c.item, Anchor("E8"));
        else Tap(c.item);
        if (!c.reportsAtOnce) { EXPECT_EQ(GameData::CompletedTasks, GameData::TotalTasks - 1) << "not reported yet"; }
        // In the first two cases the room is paused although the count is still one short, so the
        // pause cannot wait for the report.
        EXPECT_TRUE(RoomScene::bPause);
        Tap("Picture2");
        EXPECT_FALSE(ItemOf("Picture2").bTaskCompleted);
        const Vec3 palm = Pos("PalmTree");
        Drag("PalmTree", Anchor("E6"));
        // Exact equality: the palm must not be picked up at all, and one that was lifted and sent
        // home would still be away from its place here.
        EXPECT_EQ(Pos("PalmTree"), palm);
        Seconds(1.5);
        EXPECT_EQ(GameData::CompletedTasks, GameData::TotalTasks);
        // The same two attempts after the animation: reporting the last task must not open the
        // room again.
        Tap("Picture2");
        Drag("PalmTree", Anchor("E6"));
        Seconds(1);
        EXPECT_FALSE(ItemOf("Picture2").bTaskCompleted);
        EXPECT_EQ(Pos("PalmTree"), palm);
        // The count stops at the total; a stray tap or drag that still counted would push it past.
        EXPECT_EQ(GameData::CompletedTasks, GameData::TotalTasks);
    }
}

TEST_F(ItemTest, RubbishAcceptedByTheBinTakesNoMoreTouchAndCountsOnce) {
    StartRoom(3);
    Item& apple = ItemOf(Anchor("A8/AppleBad"));
    const Vec3 home = apple.StartPosition;
    Drag(PathOf(apple), Vec3{0, 0, 0});
    EXPECT_EQ(errors, 1) << "outside every bin";
    Seconds(0.5);
    ExpectNear(apple.GetTransform().Position(), home);

    Drag(PathOf(apple), Anchor("Bin"));
    EXPECT_EQ(errors, 1);
    // Where the accepted apple lies now. The next drag and tap aim at this point rather than at
    // the item's path, as a finger would.
    const Vec3 inBin = apple.GetTransform().Position();
    Drag(inBin, Anchor("Bin"));
    Tap(inBin);
    EXPECT_FALSE(apple.bDrag);
    Seconds(2);
    // The apple no longer exists after these two seconds, so from here on it is looked up by path
    // and the reference taken above must not be used.
    EXPECT_EQ(Game().Find(Anchor("A8/AppleBad")), nullptr);
    EXPECT_EQ(GameData::CompletedTasks, 1);
    EXPECT_EQ(errors, 1);
}

// Shows both sides of the rule on one door: two of three names refuse the tap, the third lets it
// through.
TEST_F(ItemTest, AHolderChangesOnlyOnceEveryNameOnItsListIsRegistered) {
    StartRoom(3);
    Item& door = ItemOf("Door_A");
    Drag("Cup2_A", Anchor("E8"));
    Drag("Plate_A", Anchor("E9"));
    Seconds(0.5);
    // Names are added in the order of the drops, each closed by a semicolon, and under the look
    // after the change: Cup2_A and Plate_A are entered as Cup2_B and Plate_B. Cup is moved, not
    // changed, and keeps its name below.
    ASSERT_EQ(door.ContainingItemsList, "Cup2_B;Plate_B;");
    Tap("Door_A");
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(door.bTaskCompleted);
    EXPECT_EQ(Game().Find(Anchor("E6/Door_B")), nullptr);
    Seconds(0.5);

    Drag("Cup", Anchor("E1"));
    Seconds(0.5);
    ASSERT_EQ(door.ContainingItemsList, "Cup2_B;Plate_B;Cup;");
    Tap("Door_A");
    // Still the one error from the tap that came too early; this tap is accepted.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(door.bTaskCompleted);
    EXPECT_NE(Game().Find(Anchor("E6/Door_B")), nullptr);
    // The three things put in and the door itself.
    EXPECT_EQ(GameData::CompletedTasks, 4);
}

TEST_F(ItemTest, AShutHolderHidesTheNamesOfWhatItHolds) {
    StartRoom(2);
    const char* washing[] = {"Shorts", "Sweater", "Benkica", "Sock1", "Sock2"};
    const char* ends[] = {"E1", "E2", "E3", "E4", "E5"};
    // A missing label or renderer also counts as not shown. The check with the machine open is
    // therefore needed: it proves that the labels exist before their absence means anything.
    auto tagShown = [this](const char* name) {
        auto* tag = Game().Find(name)->GetTransform().Find("Label");
        auto* r = tag ? tag->GetObject().template GetComponent<engine::SpriteRenderer>() : nullptr;
        return r && r->Enabled();
    };
    for (int i = 0; i < 5; ++i) Drag(washing[i], Anchor(ends[i]));
    Seconds(0.6);
    for (const char* w : washing) EXPECT_TRUE(tagShown(w)) << w << " in the open machine";
    Tap("DoorWashingMachine_A");
    EXPECT_TRUE(ItemOf("DoorWashingMachine_A").bTaskCompleted);
    // Checked straight after the tap, with no time in between: the names go as the door shuts, not
    // at some later step.
    for (const char* w : washing) EXPECT_FALSE(tagShown(w)) << w << " behind the shut door";
    EXPECT_TRUE(tagShown("HairGel")) << "a thing outside the machine keeps its name";
}

TEST_F(ItemTest, AHoldersListEntryIsMetByAnyRegisteredNameEndingWithIt) {
    StartRoom(3);
    Item& door = ItemOf("Door_A");
    // The earlier test shows that the door needs Cup, Cup2_B and Plate_B. Here Cup itself is not
    // registered, but TeaCup ends with it and meets that entry.
    door.ContainingItemsList = "TeaCup;Cup2_B;Plate_B;";
    Tap("Door_A");
    EXPECT_TRUE(door.bTaskCompleted);
    EXPECT_EQ(errors, 0);
}

TEST_F(ItemTest, ATurnRunsOnceForADoubleTapAndAlsoWhenThereIsNothingToTurn) {
    StartRoom(1, 1, Store::TutorialDone);
    Item& crooked = ItemOf("Picture1");
    Tap("Picture1");
    // The second tap falls while the first turn is still under way. A second turn would show as a
    // second completed task or a wrong final angle.
    Tap("Picture1");
    Seconds(1);
    EXPECT_FLOAT_EQ(crooked.GetTransform().Rotation(), crooked.endRotation);
    EXPECT_FALSE(crooked.Enabled());
    EXPECT_EQ(GameData::CompletedTasks, 1);

    Item& straight = ItemOf("Picture2");
    // Start and end are made equal, so the turn has no angle to cover. It still has to run its
    // course and report, or the level could never be completed.
    straight.endRotation = straight.startRotation;
    const float before = straight.GetTransform().Rotation();
    Tap("Picture2");
    Seconds(0.1);
    // Not reported after 0.1 s but reported by 0.4 s: even an empty turn takes its time.
    EXPECT_EQ(GameData::CompletedTasks, 1) << "it waits and turns first";
    EXPECT_EQ(straight.GetTransform().Rotation(), before);
    Seconds(0.3);
    EXPECT_EQ(GameData::CompletedTasks, 2);
    EXPECT_EQ(straight.GetTransform().Rotation(), before);
}

// The drawer fades with the clothes put in it: tints give way to plain white at the first step,
// and the clothes take the drawer's alpha.
TEST_F(ItemTest, AFadeDropsTintsAtItsFirstStepAndChildrenTakeTheItemsAlpha) {
    StartRoom(1, 1, Store::TutorialDone);
    for (auto [name, end] :
         {std::pair{"Sweater", "E1"}, {"Benkica", "E4"}, {"Sock2", "E10"}, {"Sock1", "E11"}, {"Shorts", "E3"}})
        Drag(name, Anchor(end));
    Seconds(0.5);
    engine::Object& drawer = Obj("Drawer");
    std::vector<Item*> clothes;
    drawer.GetComponentsInChildren(clothes, true);
    // The search includes the drawer's own item, so five things put in give six. This also proves
    // that the clothes became its children, which the fade relies on.
    ASSERT_EQ(clothes.size(), 6u) << "the drawer and the five things in it";
    auto renderer = [](engine::Object& o) { return o.GetComponent<engine::SpriteRenderer>(); };
    // Two different tints, and for the sock an alpha of 0.6 as well. If the sock faded from its
    // own alpha it could not arrive at the drawer's value below.
    renderer(drawer)->color = {1, 0.4f, 0.4f, 1};
    engine::Object& sock = drawer.GetTransform().Find("Sock2")->GetObject();
    renderer(sock)->color = {0.2f, 0.8f, 0.2f, 0.6f};

    Tap("Drawer");
    EXPECT_EQ(renderer(drawer)->color.g, 0.4f) << "not before the first step";
    // Steps only until the drawer's alpha first leaves 1, so that exactly one fade step has been
    // applied whatever the delay before it; ten frames are the limit.
    for (int f = 0; renderer(drawer)->color.a == 1 && f < 10; ++f) Step();
    // The first step takes 0.05 off an alpha of 1. The sock goes from 0.6 up to 0.95, because the
    // drawer's alpha is copied to it and not multiplied in.
    const engine::Color white{1, 1, 1, 0.95f};
    for (size_t i = 0; i < drawer.GetTransform().ChildCount(); ++i) {
        engine::Color c = renderer(drawer.GetTransform().GetChild(i)->GetObject())->color;
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(c.g, 1);
        EXPECT_EQ(c.b, 1);
        EXPECT_FLOAT_EQ(c.a, white.a);
    }
    EXPECT_FLOAT_EQ(renderer(drawer)->color.a, white.a);
    EXPECT_EQ(renderer(drawer)->color.g, 1);
    Seconds(2);
    EXPECT_EQ(Game().Find("Drawer"), nullptr);
    // The clothes go together with the drawer they lie in.
    EXPECT_EQ(Game().Find("Sock1"), nullptr);
    // Five placements and the drawer; removing the clothes neither adds to the count nor takes
    // from it.
    EXPECT_EQ(GameData::CompletedTasks, 6);
}

} // namespace
} // namespace tidytest
