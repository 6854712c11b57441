// Helpers for game tests: a receiver on the main camera object that records the named calls it
// gets, and a small way to make objects.
#pragma once

#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/render/Camera.h"
#include "tests/support/TestGame.h"

namespace tidytest {

// Records the room's incoming named calls (registered for tests only).
class CallRecorder : public engine::Component {
public:
    std::vector<std::string> calls;
    void FinishWatchingVideo(bool) { calls.push_back("FinishWatchingVideo"); }
    void FinishWatchingVideoError(bool) { calls.push_back("FinishWatchingVideoError"); }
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

} // namespace tidytest
