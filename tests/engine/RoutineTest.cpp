/*
 * Starts coroutines on a probe component, steps a set number of frames and checks how far each has
 * got through counters or a list of notes. A routine runs at once to its first wait, and frames
 * carry it on from there. The tests cover how waits fall on frames, starting and stopping by name,
 * by member or from inside, scaled time and repeated calls.
 */
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

using RoutineTest = EngineTest;

// Adds one step after each of ten waits; each wait begins only when the one before has ended.
engine::Routine TenGlideSteps(int* steps, float wait) {
    for (int i = 0; i < 10; ++i) {
        co_await engine::WaitForSeconds(wait);
        ++*steps;
    }
}

// A wait ends on the first frame that reaches its time, and the next is counted from that frame.
// With 0.02 s frames a 0.05 s wait takes 3 frames, so ten take 30; carrying the remainder over
// would give 25. A wait of exactly one frame must not slip to two through rounding.
TEST_F(RoutineTest, WaitsAddUpExactlyToFrames) {
    struct Case {
        int64_t step;
        float wait;
        int framesForTen;
    };
    for (Case c : {Case{20'000, 0.02f, 10}, Case{10'000, 0.02f, 20}, Case{20'000, 0.05f, 30}}) {
        // The frame length is fixed when a game is made, so each case builds its own.
        TestGameOptions o = Options();
        o.stepMicros = c.step;
        TestGame g(o);
        auto* p = g.Runtime().CreateObject("A")->AddComponent<Probe>();
        int steps = 0;
        p->StartRoutine(TenGlideSteps(&steps, c.wait));
        // Stopping one frame short shows that the tenth step comes neither early nor late.
        g.StepFrames(c.framesForTen - 1);
        EXPECT_EQ(steps, 9) << "step " << c.step << " wait " << c.wait;
        g.StepFrames(1);
        EXPECT_EQ(steps, 10);
    }
}

engine::Routine Nested(std::vector<std::string>* log) {
    log->push_back("inner before wait");
    co_await engine::WaitForNextFrame();
    log->push_back("inner after wait");
}

// Its second note shows whether starting the inner routine returned before or after that routine's
// first part ran.
engine::Routine Outer(Probe* p, std::vector<std::string>* log) {
    log->push_back("outer start");
    p->StartRoutine(Nested(log));
    log->push_back("outer after start");
    co_await engine::WaitForNextFrame();
}

TEST_F(RoutineTest, RoutineStartedFromAnotherRunsToItsFirstWaitLikeACall) {
    auto* p = Make("A").AddComponent<Probe>();
    std::vector<std::string> log;
    p->StartRoutine(Outer(p, &log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner before wait", "outer after start"}));
    game.StepFrames(1);
    EXPECT_EQ(log.back(), "inner after wait");
}

TEST_F(RoutineTest, StopByNameStopsOnlyRoutinesStartedByThatName) {
    auto* p = Make("A").AddComponent<Probe>();
    p->StartRoutine("Ticker");
    // Passing the coroutine itself gives the engine no name, so stopping "Ticker" by name must
    // leave this one running.
    auto direct = p->StartRoutine(p->Ticker());
    EXPECT_TRUE(p->StartRoutine("Countdown", 3));
    // An argument of the wrong kind and an unknown name both give a false result and start
    // nothing.
    EXPECT_FALSE(p->StartRoutine("Countdown", std::string("three"))) << "wrong argument kind";
    EXPECT_FALSE(p->StartRoutine("NoSuchRoutine"));

    p->StopRoutine("Ticker");
    EXPECT_FALSE(p->IsRoutineRunning("Ticker"));
    EXPECT_TRUE(rt().Routines().IsRunning(direct));
    p->StopAllRoutines();
    EXPECT_FALSE(rt().Routines().IsRunning(direct));
    EXPECT_FALSE(p->IsRoutineRunning("Countdown"));
}

// A routine started by its member function carries the name its class registered it under, so that
// stopping by that name (or by the member) reaches it; one the class never registered has none.
TEST_F(RoutineTest, ARoutineStartedByItsMemberIsStoppedByItsRegisteredName) {
    auto* p = Make("A").AddComponent<Probe>();
    p->StartRoutine(&Probe::Ticker);
    p->StartRoutine(&Probe::Countdown, 100);
    EXPECT_TRUE(p->IsRoutineRunning("Ticker"));
    EXPECT_TRUE(p->IsRoutineRunning("Countdown"));
    p->StopRoutine("Ticker");
    EXPECT_FALSE(p->IsRoutineRunning("Ticker"));
    EXPECT_TRUE(p->IsRoutineRunning("Countdown"));
    p->StopRoutine(&Probe::Countdown);
    EXPECT_FALSE(p->IsRoutineRunning("Countdown"));

    auto unnamed = p->StartRoutine(&Probe::Unregistered);
    p->StopRoutine(&Probe::Unregistered);
    EXPECT_TRUE(rt().Routines().IsRunning(unnamed)) << "no name to stop it by";
}

// Stopping cannot cut the code off in the middle: the first increment still runs, and the routine
// ends at the wait, before the second.
engine::Routine StopsItself(Probe* p, int* after) {
    p->StopAllRoutines();
    ++*after; // runs on to its next wait
    co_await engine::WaitForNextFrame();
    ++*after;
}

TEST_F(RoutineTest, RoutineStoppedFromInsideEndsAtItsNextWait) {
    auto* p = Make("A").AddComponent<Probe>();
    int after = 0;
    p->StartRoutine(StopsItself(p, &after));
    game.StepFrames(3);
    EXPECT_EQ(after, 1);
    // The stopped routine must also be released, not just left sleeping.
    EXPECT_EQ(rt().Routines().LiveCount(), 0u);
}

engine::Routine EndOfFrameTwice(int* count) {
    co_await engine::WaitForEndOfFrame();
    ++*count;
    co_await engine::WaitForEndOfFrame();
    ++*count;
}

// The second wait begins while end-of-frame waits are being served. Serving it in the same pass
// would make the count 2 after one frame.
TEST_F(RoutineTest, EndOfFrameWaitedAtTheEndOfFrameMeansTheNextFrame) {
    auto* p = Make("A").AddComponent<Probe>();
    int count = 0;
    p->StartRoutine(EndOfFrameTwice(&count));
    game.StepFrames(1);
    EXPECT_EQ(count, 1);
    game.StepFrames(1);
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, ScaledTimeDrivesWaits) {
    auto* p = Make("A").AddComponent<Probe>();
    int steps = 0;
    p->StartRoutine(TenGlideSteps(&steps, 0.02f));
    // The scale changes after the first wait has begun and still slows it. Ten frames of 0.02 s
    // give 0.1 s of scaled time, enough for five waits of 0.02 s.
    rt().GetTime().SetTimeScale(0.5f);
    game.StepFrames(10);
    EXPECT_EQ(steps, 5);
}

TEST_F(RoutineTest, RepeatingInvocationRunsAtOnceThenEveryPeriodUntilCancelled) {
    auto* p = Make("A").AddComponent<Probe>();
    // With a delay of 0 the first call is made inside this one, before any frame is stepped.
    p->InvokeRepeating("Ping", 0, 1);
    EXPECT_EQ(p->calls.size(), 1u) << "first run at once";
    game.StepSeconds(0.98);
    EXPECT_EQ(p->calls.size(), 1u);
    // 0.98 and 0.02 add up to exactly one period, so the second call must fall on this frame.
    game.StepSeconds(0.02);
    EXPECT_EQ(p->calls.size(), 2u);
    game.StepSeconds(2);
    EXPECT_EQ(p->calls.size(), 4u);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    p->CancelInvoke("Ping");
    game.StepSeconds(3);
    EXPECT_EQ(p->calls.size(), 4u);
    // Without a name it asks about any pending call, so nothing may be left after the cancel.
    EXPECT_FALSE(p->IsInvoking());
}

} // namespace
} // namespace tidytest
