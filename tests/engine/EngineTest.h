// A headless runtime on the engine's fixture folder, with the test components registered.
#pragma once

#include <gtest/gtest.h>

#include "tests/engine/TestComponents.h"
#include "tests/support/TestGame.h"

namespace tidytest {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : game(Options()) { Events().clear(); }

    static TestGameOptions Options() {
        TestGameOptions o;
        o.game = false;
        o.registerExtra = RegisterTestComponents;
        return o;
    }
    engine::Runtime& rt() { return game.Runtime(); }
    engine::Object& Make(const std::string& name, engine::Object* parent = nullptr) {
        return *rt().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    TestGame game;
};

} // namespace tidytest
