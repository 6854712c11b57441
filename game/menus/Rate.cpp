/*
 * Takes the player's answer to the rating pop-up, records it and closes the pop-up through the
 * scene's MenuManager. RateClicked saves the answer first and then starts ActivateStars for the
 * visible part: lighting the stars, opening the store page for four or five, closing. NoThanks
 * saves and closes at once. Answered writes the static alreadyRated and the stored setting
 * together, so the two agree.
 */
#include "game/menus/Rate.h"

#include "engine/core/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/menus/MenuManager.h"
#include "game/scene/SceneObjects.h"

namespace game {

void Rate::Describe(engine::ComponentRegistry& registry) {
    registry.Register<Rate>("Rate")
        .Field("rateUrlAndroid", &Rate::rateUrlAndroid)
        .Method("RateClicked", &Rate::RateClicked)
        .Method("NoThanks", &Rate::NoThanks)
        .Method("ShowRateMenu", &Rate::ShowRateMenu)
        .Method("HideRateMenu", &Rate::HideRateMenu)
        .Routine("ActivateStars", &Rate::ActivateStars);
}

void Rate::Answered() {
    alreadyRated = 1;
    engine::SettingsStore& store = Engine().Settings();
    store.SetInt("alreadyRated", 1);
    store.Save();
}

void Rate::RateClicked(int number) {
    // Only the five stars answer; any other number is a slip of the scene and records nothing.
    if (number < 1 || number > 5) return;
    // The first tap wins: later ones, while the pop-up is still closing, start no second routine
    // and open no second page.
    if (rateClicked) return;
    // Saved before the routine starts, so the answer stands even if the scene is left during its
    // waits.
    Answered();
    rateClicked = true;
    StartRoutine(&Rate::ActivateStars, number);
}

void Rate::NoThanks() {
    Answered();
    HideRateMenu(Engine().Find(names::RatePopUp));
}

void Rate::ShowRateMenu() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play("Open");
}

void Rate::HideRateMenu(engine::Ref<engine::Object> menu) {
    if (MenuManager* manager = MenuManager::OfScene(Engine())) manager->ClosePopUpMenu(menu);
}

engine::Routine Rate::ActivateStars(int number) {
    // Stars are numbered from 1: a rating of 3 enables the images StarBG1/Star1 to StarBG3/Star3,
    // and a star that is not found is skipped.
    auto lightStars = [this](int count) {
        for (int k = 1; k <= count; ++k) {
            std::string path = "AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + std::to_string(k) + "/Star" +
                               std::to_string(k);
            if (engine::Transform* star = GetTransform().Find(path))
                if (auto* img = star->GetObject().GetComponent<engine::Image>()) img->SetEnabled(true);
        }
    };
    if (number >= 1 && number <= 3) {
        lightStars(number);
        co_await engine::WaitForSeconds(0.5f);
        HideRateMenu(Engine().Find(names::RatePopUp));
        co_await engine::WaitForNextFrame();
    } else if (number == 4 || number == 5) {
        lightStars(number);
        // A failed opening is only logged; the pop-up closes as usual.
        if (auto opened = engine::TryOpenLink(rateURL); !opened)
            engine::Log::Warning("the store page '" + rateURL + "' could not be opened: " + opened.Message());
        co_await engine::WaitForSeconds(0.5f);
        HideRateMenu(Engine().Find(names::RatePopUp));
        co_await engine::WaitForSeconds(0.5f);
        co_await engine::WaitForNextFrame();
    } else {
        co_await engine::WaitForNextFrame();
    }
    Answered();
}

} // namespace game
