// Content files an author broke: every fault is a logged error naming the file, never a crash.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonTextTest, FaultsInTheTextAreErrorsInValidText) {
    struct Case {
        std::string text;
        const char* problem; // part of the message; nullptr when the text is fine
    };
    const Case cases[] = {
        {R"({"a": [1, 2.5, "x"]})", nullptr},
        {R"({"a": 1e400})", "number overflow"},
        {R"({"a": -1e400})", "number overflow"},
        {"{\"a\": \"\xff\xfe\"}", "invalid string"},
        {R"({"a": )", "syntax error"},
        {Nested("[", "1", "]", engine::MaxJsonDepth), nullptr},
        {Nested("[", "1", "]", engine::MaxJsonDepth + 1), "nested more than"},
        {Nested("{\"c\": [", "1", "]}", 100000), "nested more than"},
        {Nested("[", "\"[[[[\"", "]", 3), nullptr}, // brackets inside texts do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        auto parsed = engine::ParseJsonText(c.text);
        if (!c.problem) {
            EXPECT_TRUE(parsed.Ok()) << parsed.Message();
            continue;
        }
        ASSERT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.Message().find(c.problem), std::string::npos) << parsed.Message();
        EXPECT_TRUE(engine::IsValidUtf8(parsed.Message()));
    }
}

TEST(JsonTextTest, NumbersOfAnyJsonKindReadAsWholeNumbersWhenWholeAndInRange) {
    struct Case {
        const char* text;
        bool isInt;
        int value;
        bool isFloat;
    };
    const Case cases[] = {
        {"4", true, 4, true},
        {"4.0", true, 4, true},
        {"4e0", true, 4, true},
        {"-7", true, -7, true},
        {"4.5", false, 0, true},
        {"2147483647", true, 2147483647, true},
        {"2147483648", false, 0, true},
        {"4294967299", false, 0, true},
        {"9223372036854775808", false, 0, true},
        {"18446744073709551615", false, 0, true},
        {"1e39", false, 0, false},
        {"\"5\"", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto j = nlohmann::json::parse(c.text);
        EXPECT_EQ(engine::IsIntNumber(j), c.isInt);
        if (c.isInt) { EXPECT_EQ(engine::ToInt(j), c.value); }
        EXPECT_EQ(engine::IsFloatNumber(j), c.isFloat);
    }
}

TEST(JsonTextTest, LogLinesHoldOnlyValidText) {
    engine::Log::Clear();
    engine::Log::Error("bad bytes \xff\xc3( here");
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_EQ(engine::Log::Lines().back().text, "bad bytes ?"
                                                "?( here");
}

// The engine's fixture content copied, with broken files added.
class BadContentTest : public ::testing::Test {
protected:
    BadContentTest() { fs::copy(EngineFixtures(), content.Path(), fs::copy_options::recursive); }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(content.Path() / relative, std::ios::binary) << text;
    }
    // The errors logged while loading the scene.
    std::vector<std::string> LoadErrors(const std::string& scene) {
        TestGameOptions o;
        o.game = false;
        o.registerExtra = RegisterTestComponents;
        o.assetsDir = content.Path();
        TestGame game(o);
        engine::Log::Clear();
        auto loaded = game.Runtime().LoadSceneNow(scene);
        game.StepFrames(1);
        std::vector<std::string> errors;
        if (!loaded) errors.push_back(loaded.Message());
        for (auto& l : engine::Log::Lines())
            if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
        return errors;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    }
    TempDir content;
};

TEST_F(BadContentTest, NumbersBeyondRangeAndValuesOfTheWrongKindAreNamedErrors) {
    Write("resources/Art.catalog.json", R"({"art": {
        "Square": {"size": [100, 100], "shapes": [{"rect": [0, 0, 100, 100], "fill": "#8080ff"}]},
        "WordPivot": {"size": [10, 10], "pivot": ["middle", 0.5]},
        "HugePpu": {"size": [10, 10], "ppu": 1e39}}})");
    Write("scenes/Numbers.json", R"({"objects": [
        {"name": "A", "position": [1e39, 0],
         "components": [{"type": "Probe", "count": 4294967299, "speed": 1e39, "tint": [1e39, 0, 0]}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Art/WordPivot"}]},
        {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "Art/HugePpu"}]}]})");
    auto errors = LoadErrors("Numbers");
    EXPECT_TRUE(Has(errors, "Numbers.json: /objects/0/position: expected [x, y] or [x, y, z] of numbers in range"));
    EXPECT_TRUE(Has(errors, "/objects/0/components/0/count: the number 4294967299 is out of range"));
    EXPECT_TRUE(Has(errors, "/objects/0/components/0/speed: the number 1e+39 is out of range"));
    EXPECT_TRUE(Has(errors, "/objects/0/components/0/tint: expected a colour"));
    EXPECT_TRUE(Has(errors, "/objects/1/components/0/sprite: ") && Has(errors, "/pivot: expected [x, y]"));
    EXPECT_TRUE(Has(errors, "/objects/2/components/0/sprite: ") && Has(errors, "/ppu: expected"));
}

TEST_F(BadContentTest, UnreadableNumbersAndDeepNestingFailTheFileWithAMessage) {
    Write("scenes/Huge.json", R"({"objects": [{"name": "A", "rotation": 1e400}]})");
    Write("scenes/Deep.json", "{\"objects\": [" + Nested("{\"children\": [", "{}", "]}", 20000) + "]}");
    // Shallow enough for the JSON reader, too deep for the scene builder.
    Write("scenes/DeepObjects.json", "{\"objects\": [" + Nested("{\"children\": [", "{}", "]}", 45) + "]}");
    EXPECT_TRUE(Has(LoadErrors("Huge"), "Huge.json: not valid JSON"));
    EXPECT_TRUE(Has(LoadErrors("Deep"), "nested more than 100 deep"));
    EXPECT_TRUE(Has(LoadErrors("DeepObjects"), "objects nested more than 40 deep"));
}

TEST_F(BadContentTest, AnUnreadableCatalogueOrDrawingIsNamedByTheThingsLookedUpInIt) {
    Write("resources/Big.catalog.json", R"({"art": {"Square": {"size": [1e400, 10]}}})");
    Write("resources/Bytes.catalog.json", "{\"art\": {\"Square\": {\"size\": [10, 10], \"x\": \"\xff\"}}}");
    Write("resources/Deep.catalog.json", "{\"templates\": {\"A\": " + Nested("[", "1", "]", 200) + "}}");
    Write("resources/Lone.art.json", R"({"size": [10, 1e400]})");
    Write("scenes/Catalogues.json", R"({"objects": [
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Big/Square"}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Bytes/Square"}]},
        {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "Lone"}]},
        {"name": "D", "template": "Deep/A"}]})");
    auto errors = LoadErrors("Catalogues");
    EXPECT_TRUE(Has(errors, "sprite 'Big/Square': ") && Has(errors, "Big.catalog.json: not valid JSON"));
    EXPECT_TRUE(Has(errors, "Bytes.catalog.json: not valid JSON"));
    EXPECT_TRUE(Has(errors, "sprite 'Lone': ") && Has(errors, "Lone.art.json: not valid JSON"));
    EXPECT_TRUE(Has(errors, "/objects/3/template: ") && Has(errors, "Deep.catalog.json: not valid JSON"));
}

} // namespace
} // namespace tidytest
