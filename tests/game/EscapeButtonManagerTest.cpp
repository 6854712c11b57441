/*
 * Checks how back-key presses travel through a static stack of method names. A scene load resets
 * the stack to that scene's base entry, or to nothing; a press sends the top entry as a named call
 * to the main camera or the Canvas, where recorders note it. A handled press locks the key through
 * bDisableEsc for two seconds or until the next load, so tests step time between presses that must
 * both count.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/menus/EscapeButtonManager.h"
#include "tests/game/GameTestSupport.h"

namespace tidytest {
namespace {

using game::EscapeButtonManager;
using Stack = std::vector<std::string>;

// Scenes named like the game's, each with a recording main camera and "Canvas".
class EscapeButtonManagerTest : public ::testing::Test {
protected:
    EscapeButtonManagerTest() : game(Options()) {
        // Made before any scene loads, and it has to outlive them: tests read the manager pointer
        // after Load.
        engine::Object* keeper = game.Runtime().CreateObject("EscapeButtonManager");
        manager = keeper->AddComponent<EscapeButtonManager>();
        game.StepFrames(1);
    }
    static TestGameOptions Options() {
        TestGameOptions o = WithRecorder();
        o.assetsDir = std::filesystem::path(__FILE__).parent_path() / "fixtures/backkey";
        return o;
    }
    void Load(const char* scene) {
        ASSERT_TRUE(game.Runtime().LoadScene(scene).Ok());
        game.StepFrames(1);
    }
    void Back() {
        engine::GetInput().KeyDown(engine::Key::Back);
        game.StepFrames(1);
    }
    // Looks the recorder up on each call, so after a Load it reads the new scene's camera; keep no
    // reference across a Load.
    std::vector<std::string>& CameraCalls() { return game.Get("Main Camera").GetComponent<CallRecorder>()->calls; }
    std::vector<std::string>& CanvasCalls() { return game.Get("Canvas").GetComponent<CallRecorder>()->calls; }
    static Stack& TheStack() { return EscapeButtonManager::EscapeButonFunctionStack; }

    TestGame game;
    EscapeButtonManager* manager = nullptr;
};

TEST_F(EscapeButtonManagerTest, EachLoadLeavesExactlyTheScenesBaseEntry) {
    for (auto [scene, base] :
         {std::pair{"Home", "ExitGame"}, std::pair{"Map", "btnBackClick"}, std::pair{"Room", "btnPauseClick"}}) {
        // Makes the load prove that it clears the stack: if it only pushed, Home would give
        // {leftover, ExitGame}.
        TheStack().push_back("leftover");
        Load(scene);
        EXPECT_EQ(TheStack(), Stack{base}) << scene;
    }
    Load("Other");
    EXPECT_TRUE(TheStack().empty());
    Back();
    EXPECT_FALSE(manager->bDisableEsc) << "a press on an empty stack does not lock";
}

TEST_F(EscapeButtonManagerTest, OnePressIsHandledPerTwoSecondsAndALoadUnlocks) {
    Load("Map");
    // The new entry lies above btnBackClick. The first press takes it, the second falls in the
    // lock, and the third, two seconds on, takes btnBackClick and empties the stack.
    EscapeButtonManager::AddEscapeButonFunction("Custom", "first");
    Back();
    Back();
    EXPECT_EQ(CameraCalls(), (Stack{"Custom first"})) << "the second press inside 2 s is ignored";
    EXPECT_EQ(TheStack(), Stack{"btnBackClick"});
    game.StepSeconds(2);
    Back();
    EXPECT_EQ(CameraCalls(), (Stack{"Custom first", "btnBackClick"}));
    EXPECT_TRUE(TheStack().empty());

    EXPECT_TRUE(manager->bDisableEsc);
    Load("Home");
    EXPECT_FALSE(manager->bDisableEsc) << "loading a scene unlocks at once";
    EXPECT_EQ(TheStack(), Stack{"ExitGame"});
}

TEST_F(EscapeButtonManagerTest, TheRoomsPauseEntryStaysAndEntriesAboveItGoFirst) {
    Load("Room");
    EscapeButtonManager::AddEscapeButonFunction("btnCloseMoreAppsClick", "");
    Back();
    EXPECT_EQ(CameraCalls(), (Stack{"btnCloseMoreAppsClick"}));
    EXPECT_EQ(TheStack(), Stack{"btnPauseClick"});
    // Without the wait the lock would swallow the next press.
    game.StepSeconds(2);
    Back();
    game.StepSeconds(2);
    Back();
    EXPECT_EQ(CameraCalls(), (Stack{"btnCloseMoreAppsClick", "btnPauseClick", "btnPauseClick"}));
    EXPECT_EQ(TheStack(), Stack{"btnPauseClick"});
}

TEST_F(EscapeButtonManagerTest, PopUpEntriesGoToTheCanvasAndStayUntilTheMenuCloses) {
    Load("Home");
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpHelp");
    // The argument is kept in the entry after a star and split off again on the press.
    EXPECT_EQ(TheStack(), (Stack{"ExitGame", "ClosePopUpMenuEsc*PopUpHelp"}));
    Back();
    EXPECT_EQ(CanvasCalls(), (Stack{"ClosePopUpMenuEsc PopUpHelp"}));
    EXPECT_TRUE(CameraCalls().empty());
    EXPECT_EQ(TheStack().size(), 2u) << "the menu manager's close removes it, not the key";
    EXPECT_TRUE(game.LogHas("ClosePopUpMenuEsc"));
}

TEST_F(EscapeButtonManagerTest, OnlyOneManagerHandlesTheKey) {
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::Object> copy(game.Runtime().CreateObject("Second"));
    copy->AddComponent<EscapeButtonManager>();
    game.StepFrames(1);
    EXPECT_FALSE(copy);
    Load("Map");
    Back();
    EXPECT_EQ(CameraCalls(), (Stack{"btnBackClick"})) << "handled once";
}

} // namespace
} // namespace tidytest
