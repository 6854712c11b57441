// A room reached the way the program reaches one (the start-up scene, then the room), played
// through its real buttons and the back key, with the simulated ad networks set up as a test
// needs them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/room/RoomScene.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"
#include "tests/support/TestGame.h"

namespace tidytest {

// Both networks alike: filled or not, quick to load, and what a shown video does.
inline game::SimulatedAdSettings
Ads(double fill, game::SimulatedAdSettings::VideoOutcome video = game::SimulatedAdSettings::VideoOutcome::Finish) {
    game::SimulatedAdSettings s;
    s.fill = fill;
    s.loadDelay = 0.5f;
    s.showSeconds = 5;
    s.video = video;
    return s;
}

class RoomPlayTest : public ::testing::Test {
protected:
    // The room past its first 2 seconds. The tutorial is stored as done: a fresh store's first
    // room runs the tutorial, which allows only the move it teaches.
    void Start(int room = 1, std::optional<game::SimulatedAdSettings> ads = std::nullopt) {
        game = std::make_unique<TestGame>();
        if (ads) {
            game::SimulatedAdSettings s = *ads;
            game::AdsManager::makeNetworks = [s](game::AdsManager& m) {
                auto* host = m.GetObject().AddComponent<game::SimulatedAdHost>();
                return game::AdsManager::Networks{game::MakeSimulatedFirstNetwork(*host, s),
                                                  game::MakeSimulatedSecondNetwork(*host, s)};
            };
        }
        game->Settings().SetInt("TUTORIAL", 1);
        game->Load("Intro");
        game->StepFrames(1);
        game::RoomScene::selectedRoom = room;
        game->Load("Room");
        game->StepSeconds(2.1);
        clicks = 0;
        game::SoundManager::effectStarted = [this](std::string_view e) {
            if (e == "buttonClick") ++clicks;
        };
    }
    void TearDown() override { game::SoundManager::effectStarted = nullptr; }

    game::RoomScene& Room() { return *game->Get("Main Camera").GetComponent<game::RoomScene>(); }
    void Tap(const std::string& path) { game->Tap(path); }
    void Seconds(double s) { game->StepSeconds(s); }
    // A pop-up of the room is open (opening or shown, not closing).
    bool Open(const std::string& popUp) {
        engine::Object* o = game->Find("Canvas/PopUps/" + popUp);
        auto* menu = o ? o->GetComponent<game::Menu>() : nullptr;
        return o && o->ActiveInHierarchy() && menu && menu->IsOpen();
    }
    bool Blocked() { return game->Get("Canvas/BlockAll").GetComponent<engine::CanvasGroup>()->blocksRaycasts; }
    bool HintShown() { return game->Find("HintCanvas/HelpImageBG") != nullptr; }
    bool AdShown() { return game->Find("AdOverlay") != nullptr; }
    static std::string Button(const std::string& popUp, const std::string& button) {
        return "Canvas/PopUps/" + popUp + "/AnimationHolder/Body/" + button;
    }
    const std::vector<std::string>& BackStack() { return game::EscapeButtonManager::EscapeButonFunctionStack; }

    std::unique_ptr<TestGame> game;
    int clicks = 0;
};

} // namespace tidytest
