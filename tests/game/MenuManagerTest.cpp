/*
 * Opens and closes pop-ups in the home, map and room scenes and checks what has to agree each
 * time: the stack of back key entries, the name of the active menu, the block over the screen and
 * the pop-up's own active switch. Stack and name change within the call, whereas the block is
 * lifted and a closed pop-up switched off only after its animation, so the tests step 0.4 s before
 * they look at those. Loading scenes by name and the offer to rate the game are covered as well.
 */
#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/Rate.h"
#include "game/room/RoomScene.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

using namespace game;
using Stack = std::vector<std::string>;

class MenuManagerTest : public ::testing::Test {
protected:
    // The start-up scene, then straight to a scene of the game.
    void Open(const char* scene) {
        // The start-up scene is loaded at once and given a frame. The scene asked for after it is
        // loaded while the frames are stepped, so its name can be checked only then.
        ASSERT_TRUE(game.Runtime().LoadSceneNow("Intro").Ok());
        game.StepFrames(1);
        ASSERT_TRUE(game.Runtime().LoadScene(scene).Ok());
        game.StepFrames(2);
        ASSERT_EQ(game.Runtime().ActiveSceneName(), scene);
    }
    // Looked up anew on each call, because the manager belongs to the active scene and a kept
    // reference would not outlast a scene change.
    MenuManager& Menus() { return *MenuManager::OfScene(game.Runtime()); }
    engine::Object* PopUp(const char* name) {
        // The search goes down from the canvas, as this also reaches pop-ups that are switched
        // off.
        engine::Transform* t = game.Get("Canvas").GetTransform().Find(std::string("PopUps/") + name);
        return t ? &t->GetObject() : nullptr;
    }
    bool Blocked() { return game.Get("Canvas/BlockAll").GetComponent<engine::CanvasGroup>()->blocksRaycasts; }
    // Returns the static stack itself and not a copy, so each call shows its present content.
    static Stack& TheStack() { return EscapeButtonManager::EscapeButonFunctionStack; }
    TestGame game;
};

TEST_F(MenuManagerTest, OutsideTheRoomEachPopUpPushesAndPopsOneBackKeyEntry) {
    Open("Home");
    // The home scene puts in its own entry, which stays at the bottom while pop-ups come and go
    // above it.
    EXPECT_EQ(TheStack(), Stack{"ExitGame"});
    Menus().ShowPopUpMenu(PopUp("PopUpHelp"));
    // An entry is the method to call, followed by an asterisk and the argument for it when there
    // is one.
    EXPECT_EQ(TheStack(), (Stack{"ExitGame", "ClosePopUpMenuEsc*PopUpHelp"}));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpHelp");
    EXPECT_TRUE(Blocked()) << "input waits while the pop-up opens";
    game.StepSeconds(0.4);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(game.LogHas("Menu opened"));

    Menus().ClosePopUpMenu(PopUp("PopUpHelp"));
    // The entry goes as soon as closing begins, so a back key pressed during the animation no
    // longer finds this pop-up.
    EXPECT_EQ(TheStack(), Stack{"ExitGame"});
    EXPECT_EQ(MenuManager::activeMenu, "");
    game.StepSeconds(0.4);
    EXPECT_TRUE(game.LogHas("Menu closed"));
    EXPECT_FALSE(PopUp("PopUpHelp")->ActiveSelf()) << "a closed pop-up switches itself off";
    EXPECT_FALSE(Blocked());

    // A pop-up opened another way still takes the top entry away when it closes.
    PopUp("PopUpCrossPromotion")->SetActive(true);
    // Switched on directly, this pop-up pushed nothing. Closing takes the top entry all the same,
    // here the scene's own "ExitGame", and the stack ends up empty.
    Menus().ClosePopUpMenu(PopUp("PopUpCrossPromotion"));
    EXPECT_TRUE(TheStack().empty());
}

TEST_F(MenuManagerTest, TheRoomKeepsItsOwnEntries) {
    // Marks the tutorial as done before the room opens.
    game.Settings().SetInt("TUTORIAL", 1);
    Open("Room");
    Menus().ShowPopUpMenu(PopUp("PopUpPause"));
    Menus().ClosePopUpMenu(PopUp("PopUpPause"));
    // In the room the manager neither pushes nor pops for a pop-up, so the entry of the pause
    // button outlives a full open and close.
    EXPECT_EQ(TheStack(), Stack{"btnPauseClick"});
}

TEST_F(MenuManagerTest, ClosingAPopUpAgainLeavesTheScreenOpen) {
    Open("Room");
    Menus().ShowPopUpMenu(PopUp("PopUpCrossPromotion"));
    game.StepSeconds(0.4);
    Menus().ClosePopUpMenu(PopUp("PopUpCrossPromotion"));
    game.StepSeconds(0.4);
    Menus().ClosePopUpMenu(PopUp("PopUpCrossPromotion")); // the back key after the close button
    game.StepSeconds(0.4);
    // The second close finds the pop-up already switched off. If it raised the block, no closing
    // animation would be left to lift it again.
    EXPECT_FALSE(Blocked());
}

TEST_F(MenuManagerTest, TheActiveMenuFollowsWhatWasOpenedAndClosed) {
    Open("Home");
    Menus().ShowPopUpMenu(PopUp("PopUpHelp"));
    Menus().ShowPopUpMenu(PopUp("PopUpCrossPromotion"));
    // Help is closed while the other pop-up is the active one. The name is cleared only when the
    // pop-up being closed is the one it holds.
    Menus().ClosePopUpMenu(PopUp("PopUpHelp"));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpCrossPromotion");
    Menus().ClosePopUpMenu(PopUp("PopUpCrossPromotion"));
    EXPECT_EQ(MenuManager::activeMenu, "");
}

TEST_F(MenuManagerTest, ClosingByNameFindsOnlyAnOpenPopUp) {
    Open("Home");
    // The first name belongs to a pop-up that exists but is closed, the second to none. Neither
    // may cost the scene its entry.
    Menus().ClosePopUpMenuEsc("PopUpHelp");
    Menus().ClosePopUpMenuEsc("NoSuchPopUp");
    EXPECT_EQ(TheStack(), Stack{"ExitGame"}) << "nothing to close: the stack stays";
    Menus().ShowPopUpMenu(PopUp("PopUpHelp"));
    game.StepSeconds(0.4);
    // The key runs the top entry, which closes the pop-up by its name, and that entry must be gone
    // only once: "ExitGame" stays.
    game.PressBack();
    EXPECT_EQ(TheStack(), Stack{"ExitGame"}) << "the back key closed it";
    EXPECT_EQ(MenuManager::activeMenu, "");
}

TEST_F(MenuManagerTest, TheMessagePopUpsTitleAndText) {
    Open("Map");
    engine::Transform& canvas = game.Get("Canvas").GetTransform();
    auto text = [&](const char* path) { return canvas.Find(path)->GetObject().GetComponent<engine::Text>()->text; };
    const char* title = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
    const char* body = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
    Menus().ShowPopUpMessageTitleText("Hello");
    EXPECT_EQ(text(title), "Hello");
    EXPECT_FALSE(PopUp("PopUpMessage")->ActiveSelf()) << "the title alone does not show it";
    // This call shows the pop-up and sets only the body, so the title given before it is kept.
    Menus().ShowPopUpMessageCustomMessageText("Video not available at the moment");
    EXPECT_TRUE(PopUp("PopUpMessage")->ActiveSelf());
    EXPECT_EQ(text(title), "Hello");
    EXPECT_EQ(text(body), "Video not available at the moment");
    // The dialog sets both texts, and an empty title replaces the old one instead of leaving
    // "Hello".
    Menus().ShowPopUpDialog("", "again");
    EXPECT_EQ(text(title), "");
}

TEST_F(MenuManagerTest, SceneLoadsByNameWithTheirMessages) {
    Open("Map");
    Menus().LoadScene("");
    EXPECT_TRUE(game.LogHas("Can't load scene: Level name to set"));
    // A name that no scene has must leave the map running.
    Menus().LoadSceneAsync("Nowhere");
    game.StepFrames(1);
    EXPECT_EQ(game.Runtime().ActiveSceneName(), "Map");
    bool logged = false;
    for (auto& l : engine::Log::Lines()) logged = logged || l.text.starts_with("Can't load scene: ");
    EXPECT_TRUE(logged);
    Menus().LoadScene("Home");
    game.StepFrames(2);
    EXPECT_EQ(game.Runtime().ActiveSceneName(), "Home");
}

TEST_F(MenuManagerTest, TheRatingIsOfferedAtTheSixthStartOnceARun) {
    struct Case {
        int storedStarts;
        bool rated;
        bool expectOffer;
        int expectStored;
    };
    // The ad manager counts this start first, so 5 stored becomes the sixth start.
    for (Case c : {Case{5, false, true, 0}, Case{4, false, false, 5}, Case{9, true, false, 10}}) {
        TestGame g;
        g.Settings().SetInt("appStartedNumber", c.storedStarts);
        if (c.rated) g.Settings().SetInt("alreadyRated", 1);
        ASSERT_TRUE(g.Runtime().LoadSceneNow("Intro").Ok());
        g.StepFrames(1);
        (void)g.Runtime().LoadScene("Home");
        g.StepFrames(2);
        engine::Object* rate = g.Get("Canvas").GetTransform().Find("PopUps/PopUpRate")
                                   ? &g.Get("Canvas").GetTransform().Find("PopUps/PopUpRate")->GetObject()
                                   : nullptr;
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->ActiveSelf(), c.expectOffer) << c.storedStarts;
        EXPECT_EQ(g.Settings().GetInt("appStartedNumber"), c.expectStored);
        // Only the case with an offer goes on to the second visit of the home scene.
        if (!c.expectOffer) continue;
        (void)g.Runtime().LoadScene("Home"); // again in the same run
        g.StepFrames(2);
        EXPECT_FALSE(g.Get("Canvas").GetTransform().Find("PopUps/PopUpRate")->GetObject().ActiveSelf());
    }
}

TEST_F(MenuManagerTest, EnableAndDisableObjects) {
    Open("Home");
    engine::Object* help = PopUp("PopUpHelp");
    Menus().EnableObject(help);
    EXPECT_TRUE(help->ActiveSelf());
    Menus().DisableObject(help);
    EXPECT_FALSE(help->ActiveSelf());
    // A null object is accepted and ignored.
    Menus().DisableObject(nullptr); // nothing to do
}

} // namespace
} // namespace tidytest
