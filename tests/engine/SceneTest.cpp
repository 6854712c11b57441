/*
 * Drives scene changes through the runtime and checks when they take effect and what outlives
 * them. An accepted load only requests the change: the old scene is still there after the call and
 * is replaced while the next frame is stepped. Order is checked against the shared Events() list,
 * which is cleared just before the frame of interest.
 */
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

using SceneTest = EngineTest;

class LoadWatcher : public engine::Component {
public:
    std::vector<std::string> loaded;
    void Awake() override {
        // The callback writes through `this`, so the watcher has to outlive the load it reports;
        // the test puts it on an object marked to survive.
        engine::Engine().AddSceneLoadedListener(*this, [this](const std::string& name) { loaded.push_back(name); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentObjects) {
    game.Load("Basic");
    auto& keeper = Make("Keeper");
    auto* watcher = keeper.AddComponent<LoadWatcher>();
    rt().DontDestroyOnLoad(keeper);
    // A Ref can still be tested once its object is destroyed, which a plain reference could not:
    // true before the step, false after it.
    engine::Ref<engine::Object> board(&game.Get("Board"));

    ASSERT_TRUE(rt().LoadScene("Other").Ok());
    EXPECT_TRUE(board) << "the old scene stays until the frame ends";
    Events().clear();
    game.StepFrames(1);

    EXPECT_FALSE(board);
    EXPECT_EQ(rt().ActiveSceneName(), "Other");
    EXPECT_NE(game.Find("Other"), nullptr);
    EXPECT_EQ(game.Find("Keeper"), &keeper) << "objects marked to survive loads stay";
    EXPECT_TRUE(keeper.IsPersistent());
    EXPECT_EQ(watcher->loaded, (std::vector<std::string>{"Other"}));
    // The old camera's recorder started in that frame and was destroyed at its end; the new one
    // was created and gets its Start in the next frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"camera:Start", "camera:OnDisable", "camera:OnDestroy", "other:Awake",
                                                  "other:OnEnable"}));
    game.StepFrames(1);
    EXPECT_EQ(Events().back(), "other:Start");
}

TEST_F(SceneTest, MissingSceneFailsAtOnceAndTheSceneStays) {
    game.Load("Basic");
    auto result = rt().LoadScene("Nowhere");
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Message().find("Nowhere"), std::string::npos);
    EXPECT_FALSE(rt().LoadScene("../Basic").Ok()) << "scene names are not paths";
    // An accepted load shows only after a frame, so the name is checked after a step and not
    // straight after the calls.
    game.StepFrames(1);
    EXPECT_EQ(rt().ActiveSceneName(), "Basic");
}

TEST_F(SceneTest, FindObjectOfTypeSearchesTheSceneAndThePersistentObjects) {
    game.Load("Basic");
    auto& keeper = Make("Keeper");
    keeper.AddComponent<LoadWatcher>();
    rt().DontDestroyOnLoad(keeper);
    EXPECT_NE(rt().FindObjectOfType<LoadWatcher>(), nullptr);
    EXPECT_EQ(rt().FindObjectOfType<Probe>()->title, "slot") << "the inactive probe is not found";
}

} // namespace
} // namespace tidytest
