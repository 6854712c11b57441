// A headless runtime on the engine's fixture folder, with the test components registered.
#pragma once

#include <gtest/gtest.h>

#include "tests/engine/TestComponents.h"
#include "tests/support/TestGame.h"

namespace tidytest {

// How many log lines hold the text somewhere.
inline int LogMentions(std::string_view part) {
    int n = 0;
    for (auto& line : engine::Log::Lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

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
