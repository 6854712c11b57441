// Helpers for game tests: a receiver on the main camera object that records the named calls it
// gets, a small way to make objects, and a room started the way a player starts one.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace engine {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
} // namespace engine

namespace tidytest {

// Positions that went through a transform's parents agree to a float's rounding.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_LT(engine::Distance(actual, expected), tolerance)
        << ::testing::PrintToString(actual) << " vs " << ::testing::PrintToString(expected);
}

// Records the room's incoming named calls (registered for tests only).
class CallRecorder : public engine::Component {
public:
    std::vector<std::string> calls;
    void FinishWatchingVideo(bool) { calls.push_back("FinishWatchingVideo"); }
    void FinishWatchingVideoError(bool) { calls.push_back("FinishWatchingVideoError"); }
    void VideoClosed(bool) { calls.push_back("VideoClosed"); }
    void ExitGame() { calls.push_back("ExitGame"); }
    void btnBackClick() { calls.push_back("btnBackClick"); }
    void btnPauseClick() { calls.push_back("btnPauseClick"); }
    void btnCloseMoreAppsClick() { calls.push_back("btnCloseMoreAppsClick"); }
    void ClosePopUpMenuEsc(const std::string& name) { calls.push_back("ClosePopUpMenuEsc " + name); }
    void Custom(const std::string& arg) { calls.push_back("Custom " + arg); }
};

inline void RegisterCallRecorder(engine::ComponentRegistry& r) {
    r.Register<CallRecorder>("CallRecorder")
        .Method("FinishWatchingVideo", &CallRecorder::FinishWatchingVideo)
        .Method("FinishWatchingVideoError", &CallRecorder::FinishWatchingVideoError)
        .Method("VideoClosed", &CallRecorder::VideoClosed)
        .Method("ExitGame", &CallRecorder::ExitGame)
        .Method("btnBackClick", &CallRecorder::btnBackClick)
        .Method("btnPauseClick", &CallRecorder::btnPauseClick)
        .Method("btnCloseMoreAppsClick", &CallRecorder::btnCloseMoreAppsClick)
        .Method("ClosePopUpMenuEsc", &CallRecorder::ClosePopUpMenuEsc)
        .Method("Custom", &CallRecorder::Custom);
}

inline TestGameOptions WithRecorder() {
    TestGameOptions o;
    o.registerExtra = RegisterCallRecorder;
    return o;
}

// A main camera object with a recorder on it, in the current scene.
inline CallRecorder& MakeMainCamera(engine::Runtime& rt) {
    engine::Object* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetLocalPosition({0, 0, -100});
    cam->AddComponent<engine::Camera>();
    return *cam->AddComponent<CallRecorder>();
}

// A room as a player reaches it: the start-up scene first (the sound player and the other objects
// that live for the whole run), then the room, past the 2 s in which it holds input. Error sounds
// are counted; gestures are the harness's, plus a hold that keeps the finger down.
//
// A room starts from a fresh store, as a new player meets it. Room 1 then teaches first and
// refuses every other move, so tests of room 1's moves ask for a tutorial completed earlier.
enum class Store { TutorialDone, Fresh };

class RoomTest : public ::testing::Test {
protected:
    void StartRoom(int room, uint64_t seed = 1, Store store = Store::Fresh) {
        play_.reset();
        TestGameOptions options;
        options.seed = seed;
        options.tutorialDone = store == Store::TutorialDone;
        play_ = std::make_unique<TestGame>(options);
        errors = 0;
        game::SoundManager::effectStarted = [this](std::string_view effect) {
            if (effect == "error") ++errors;
        };
        play_->Load("Intro");
        play_->StepFrames(1);
        game::RoomScene::selectedRoom = room;
        BeforeRoom();
        play_->Load("Room");
        play_->StepSeconds(2.1);
        room_ = room;
        ASSERT_FALSE(game::RoomScene::bPause);
    }
    // Called once the start-up scene has run, just before the room loads.
    virtual void BeforeRoom() {}
    TestGame& Game() { return *play_; }

    engine::Object& Obj(std::string_view path) { return play_->Get(path); }
    engine::Vec3 Pos(std::string_view path) { return Obj(path).GetTransform().Position(); }
    game::Item& ItemOf(std::string_view path) {
        auto* item = Obj(path).GetComponent<game::Item>();
        if (!item) throw std::runtime_error("no Item on '" + std::string(path) + "'");
        return *item;
    }
    std::string Anchor(std::string_view name) const {
        return "ImageBG/Room" + std::to_string(room_) + "/" + std::string(name);
    }
    // The item of that name whose end anchor is `end` (for look-alikes, which share a name and
    // start on a random anchor).
    game::Item& ItemEndingAt(std::string_view name, std::string_view end) {
        engine::Transform& anchors = Obj("ImageBG/Room" + std::to_string(room_)).GetTransform();
        for (size_t i = 0; i < anchors.ChildCount(); ++i) {
            engine::Transform& anchor = *anchors.GetChild(i);
            for (size_t j = 0; j < anchor.ChildCount(); ++j) {
                auto* item = anchor.GetChild(j)->GetObject().GetComponent<game::Item>();
                if (item && item->Name() == name && item->EndPosition && item->EndPosition->Name() == end) return *item;
            }
        }
        throw std::runtime_error("no item '" + std::string(name) + "' ending at " + std::string(end));
    }
    static std::string PathOf(const engine::Component& c) { return c.GetObject().Path(); }
    game::CleaningTool& Tool(std::string_view name) { return *Obj(name).GetComponent<game::CleaningTool>(); }

    void Tap(const PointerTarget& at) { play_->Tap(at); }
    void Step(int frames = 1) { play_->StepFrames(frames); }
    void Seconds(double s) { play_->StepSeconds(s); }

    // A drag begins once the finger has moved past the engine's threshold, and the thing dragged
    // keeps its offset from the finger at that moment. These gestures take that first small step,
    // then aim the finger so that the thing pressed (an item or tool, pressed at its middle) ends
    // on `to`.
    //
    // Presses on `from` and drags in `moves` frames; the finger stays down.
    void Hold(const PointerTarget& from, const PointerTarget& to, int moves = 4) {
        auto a = play_->ScreenPoint(from);
        auto b = play_->ScreenPoint(to);
        ASSERT_TRUE(a && b);
        engine::Vec2 way = *b - *a;
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        const engine::Vec2 first = length > 0 ? way * (FirstStep / length) : engine::Vec2{FirstStep, 0};
        engine::Input& input = Pointer();
        input.PointerDown(*a);
        Step();
        held_ = *a + first;
        input.PointerMove(held_);
        Step();
        aim_ = first;
        for (int m = 1; m <= moves; ++m) {
            held_ = *a + first + way * (static_cast<float>(m) / static_cast<float>(moves));
            input.PointerMove(held_);
            Step();
        }
    }
    // The held thing goes on to `to`.
    void MoveHeld(const PointerTarget& to) {
        auto b = play_->ScreenPoint(to);
        ASSERT_TRUE(b);
        held_ = *b + aim_;
        Pointer().PointerMove(held_);
        Step();
    }
    // Lifts the finger where it is.
    void Release() {
        Pointer().PointerUp(held_);
        Step();
    }
    // A whole drag of about 0.3 s, one move a frame.
    void Drag(const PointerTarget& from, const PointerTarget& to) {
        Hold(from, to, 15);
        Release();
    }

    int errors = 0;

private:
    std::unique_ptr<TestGame> play_;
    int room_ = 0;
    engine::Input& Pointer() { return play_->Runtime().Service<engine::Input>(); }
    static constexpr float FirstStep = engine::Input::DragThreshold + 1;
    engine::Vec2 held_{}, aim_{};
};

} // namespace tidytest
