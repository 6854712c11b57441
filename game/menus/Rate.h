// The rating pop-up: five stars and a no-thanks choice. Four or five stars open the game's store
// page; any answer ends the offers for good ("alreadyRated").
#pragma once

#include <string>

#include "engine/base/ClassState.h"
#include "engine/core/Component.h"

namespace game {

class Rate : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    static inline int appStartedNumber = 0;
    static inline int alreadyRated = 0;
    static inline const engine::ClassState classState{
        "Rate", {{"appStartedNumber", appStartedNumber}, {"alreadyRated", alreadyRated}}};

    std::string rateUrlAndroid; // the store page, set in the scene
    std::string rateURL;
    bool rateClicked = false;

    void Start() override { rateURL = rateUrlAndroid; }
    void RateClicked(int number);
    void NoThanks();
    void ShowRateMenu();
    void HideRateMenu(engine::Ref<engine::Object> menu);
    engine::Routine ActivateStars(int number);

private:
    void Answered();
};

} // namespace game
