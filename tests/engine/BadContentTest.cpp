// Content files an author broke: every fault is a logged error naming the file, never a crash.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/SceneBuilder.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {
namespace fs = std::filesystem;

// Repeats whole strings, so one step of depth can open more than one level: "[" three times around
// 1 gives [[[1]]], while an opening such as {"c": [ adds an object and an array each time. Depth 0
// gives the inner text alone.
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
    // The two cases at MaxJsonDepth and one above it pin the bound from both sides. The case of
    // 100000 repeats opens two levels each time, 200000 in all. The NUL case passes its length,
    // 16, because a string built from the bare literal would end at the NUL: 8 bytes before it,
    // the NUL itself, 7 after.
    const Case cases[] = {
        {R"({"a": [1, 2.5, "x"]})", nullptr},
        {R"({"a": 1e400})", "number overflow"},
        {R"({"a": -1e400})", "number overflow"},
        {"{\"a\": \"\xff\xfe\"}", "invalid string"},
        {R"({"a": )", "syntax error"},
        {Nested("[", "1", "]", engine::MaxJsonDepth), nullptr},
        {Nested("[", "1", "]", engine::MaxJsonDepth + 1), "nested more than"},
        {Nested("{\"c\": [", "1", "]}", 100000), "nested more than"},
        {Nested("[", "\"[[[[\"", "]", 3), nullptr},                           // brackets inside texts do not count
        {std::string("{\"a\": 1}\0{\"b\": [", 16), "a NUL byte at offset 8"}, // the reader would stop there
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, since the longest case is about 900000 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        auto parsed = engine::ParseJsonText(c.text);
        if (!c.problem) {
            EXPECT_TRUE(parsed.Ok()) << parsed.Message();
            continue;
        }
        ASSERT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.Message().find(c.problem), std::string::npos) << parsed.Message();
        // A message may quote the text it complains about, so the bad bytes in a case must not
        // pass through into it.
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
    // The whole numbers stand at the edges of the integer types. 4294967299 is 2^32 + 3 and would
    // turn into 3 if merely cut to 32 bits; the two longest are 2^63 and 2^64 - 1. 1e39 fits a
    // double but not a float. A float needs range, not exactness: 2147483647 counts although a
    // float rounds it to 2147483648.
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
        // ToInt is called only where IsIntNumber is expected to hold; for other values this test
        // asks nothing of it.
        if (c.isInt) { EXPECT_EQ(engine::ToInt(j), c.value); }
        EXPECT_EQ(engine::IsFloatNumber(j), c.isFloat);
    }
}

TEST(JsonTextTest, LogLinesHoldOnlyValidText) {
    // The log is shared by the whole process, so lines from earlier tests are removed first.
    engine::Log::Clear();
    engine::Log::Error("bad bytes \xff\xc3( here");
    ASSERT_FALSE(engine::Log::Lines().empty());
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that the bracket cannot
    // finish, so each becomes one question mark and the bracket stays. The literal is split
    // because two question marks and a bracket in a row would form a trigraph.
    EXPECT_EQ(engine::Log::Lines().back().text, "bad bytes ?"
                                                "?( here");
}

// The engine's fixture content copied, with broken files added.
class BadContentTest : public ::testing::Test {
protected:
    // Each test gets its own copy, so it can add or overwrite files without touching the shared
    // fixtures.
    BadContentTest() { fs::copy(EngineFixtures(), content.Path(), fs::copy_options::recursive); }
    // Replaces a file of the same name. The folder must already exist, since opening a stream
    // creates none; binary mode keeps line ends and odd bytes as given.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(content.Path() / relative, std::ios::binary) << text;
    }
    // The errors logged while loading the scene.
    std::vector<std::string> LoadErrors(const std::string& scene) {
        // Builds a new game on each call, so all files must be written before it. The log is
        // cleared after the game is set up, which leaves out errors from its start, and one frame
        // is stepped so that errors from the first update are caught too. A failed load also adds
        // its own message. The lines are copied, so they outlive the game.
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
    // Looks for the part within a single line. Two calls joined by && may therefore be satisfied
    // by two different lines.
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
    // All these numbers can be read as JSON; they fail only when put into a field, 1e39 as a float
    // and 4294967299 as an int.
    Write("scenes/Numbers.json", R"({"objects": [
        {"name": "A", "position": [1e39, 0],
         "components": [{"type": "Probe", "count": 4294967299, "speed": 1e39, "tint": [1e39, 0, 0]}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Art/WordPivot"}]},
        {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "Art/HugePpu"}]}]})");
    auto errors = LoadErrors("Numbers");
    // Four errors from one object, and more from the objects after it: a bad value must not end
    // the reading of the rest.
    EXPECT_TRUE(Has(errors, "Numbers.json: /objects/0/position: expected [x, y] or [x, y, z] of numbers in range"));
    EXPECT_TRUE(Has(errors, "/objects/0/components/0/count: the number 4294967299 is out of range"));
    EXPECT_TRUE(Has(errors, "/objects/0/components/0/speed: the number 1e+39 is out of range"));
    EXPECT_TRUE(Has(errors, "/objects/0/components/0/tint: expected a colour"));
    EXPECT_TRUE(Has(errors, "/objects/1/components/0/sprite: ") && Has(errors, "/pivot: expected [x, y]"));
    EXPECT_TRUE(Has(errors, "/objects/2/components/0/sprite: ") && Has(errors, "/ppu: expected"));
}

TEST_F(BadContentTest, UnreadableNumbersAndDeepNestingFailTheFileWithAMessage) {
    // 1e400 is too large even for a double, so the file as a whole is refused, unlike 1e39, which
    // costs only its own field.
    Write("scenes/Huge.json", R"({"objects": [{"name": "A", "rotation": 1e400}]})");
    Write("scenes/Deep.json", "{\"objects\": [" + Nested("{\"children\": [", "{}", "]}", 20000) + "]}");
    // Shallow enough for the JSON reader, too deep for the scene builder.
    Write("scenes/DeepObjects.json", "{\"objects\": [" + Nested("{\"children\": [", "{}", "]}", 45) + "]}");
    EXPECT_TRUE(Has(LoadErrors("Huge"), "Huge.json: not valid JSON"));
    EXPECT_TRUE(Has(LoadErrors("Deep"), "nested more than 100 deep"));
    // The text has 2 + 45 x 2 + 1 = 93 levels, under the JSON bound of 100, but its objects stand
    // 46 deep.
    EXPECT_TRUE(Has(LoadErrors("DeepObjects"), "objects nested more than 40 deep"));
}

TEST_F(BadContentTest, AnUnreadableCatalogueOrDrawingIsNamedByTheThingsLookedUpInIt) {
    // The faults lie in the text itself, so nothing in such a file can be used, not even an entry
    // that is well formed. Each error must appear at the object that asked for something from the
    // file.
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

// Templates that grow by breadth rather than depth: the build stops at its bound, counted in objects.
TEST_F(BadContentTest, ATemplateThatIncludesItselfOrExpandsWithoutBoundIsStopped) {
    // Three times itself; and A includes B, which includes A.
    Write("resources/Loops.catalog.json", R"({"templates": {
        "Self": {"name": "Self", "children": [{"template": "Loops/Self"}, {"template": "Loops/Self"},
                                              {"template": "Loops/Self"}]},
        "A": {"name": "A", "children": [{"template": "Loops/B"}]},
        "B": {"name": "B", "children": [{"template": "Loops/A"}]}}})");
    // Ten wide, eight deep: 10^8 objects if nothing stopped it.
    std::string wide = R"({"templates": {"L0": {"name": "Leaf"})";
    // Each level is ten references to the one below, so the file stays small while L8 stands for 1
    // + 10 + ... + 10^8, over 111 million objects. Depth stays at nine, so neither the depth bound
    // nor the check for loops can stop it.
    for (int level = 1; level <= 8; ++level) {
        std::string below = "\"template\": \"Wide/L" + std::to_string(level - 1) + "\"";
        std::string children;
        for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + "{" + below + "}";
        wide += ", \"L" + std::to_string(level) + "\": {\"name\": \"Level\", \"children\": [" + children + "]}";
    }
    // Closes the templates object and the file, both left open by the first line of the text.
    Write("resources/Wide.catalog.json", wide + "}}");
    Write("scenes/Loops.json", R"({"objects": [{"template": "Loops/Self"}, {"template": "Loops/A"}]})");
    Write("scenes/Wide.json", R"({"objects": [{"template": "Wide/L8"}]})");

    auto loops = LoadErrors("Loops");
    // The message gives the chain of names up to the first repeat, so a loop through several
    // templates can be followed.
    EXPECT_TRUE(Has(loops, "template 'Loops/Self' includes itself (Loops/Self > Loops/Self)"));
    EXPECT_TRUE(Has(loops, "template 'Loops/A' includes itself (Loops/A > Loops/B > Loops/A)"));

    // LoadErrors is of no use here: its game is gone when it returns, and the objects have to be
    // counted while they exist.
    TestGameOptions o;
    o.game = false;
    o.registerExtra = RegisterTestComponents;
    o.assetsDir = content.Path();
    TestGame game(o);
    engine::Log::Clear();
    (void)game.Runtime().LoadSceneNow("Wide");
    // Counted, not just found: once the bound is reached, the references left over must not each
    // log an error.
    EXPECT_EQ(LogMentions("more than 10000 objects in one scene or template; the rest are not built"), 1);
    size_t objects = 0;
    std::vector<engine::Object*> roots = game.Runtime().Roots();
    std::vector<const engine::Object*> open(roots.begin(), roots.end());
    // Walks the trees with a list of its own in place of recursion. Each object is taken off once
    // and its children added, so the count covers the roots and everything below them.
    while (!open.empty()) {
        const engine::Object* object = open.back();
        open.pop_back();
        ++objects;
        for (auto& child : object->Children()) open.push_back(child.get());
    }
    // The ten extra leave a little slack, so the test does not depend on the exact object at which
    // building stops.
    EXPECT_LE(objects, static_cast<size_t>(engine::SceneBuilder::MaxObjects) + 10) << "built up to the bound only";
    // Guards against the opposite outcome, where reaching the bound throws the whole scene away.
    EXPECT_GT(objects, 1000u) << "what fits is built";
}

TEST_F(BadContentTest, PicturesAndDrawingsBeyondTheSizeBoundAndAbsurdScalesAreErrors) {
    // Headers only: nothing of such a picture may be decoded.
    auto pngHeader = [](uint32_t w, uint32_t h) {
        // The length is given because the bytes contain NULs: 8 of signature, 4 of chunk length
        // and 4 of chunk name make 16.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores its numbers with the highest byte first, so 8192 (0x2000) becomes 00 00 20
        // 00.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
        // Bit depth 8, colour type 6 (RGBA), three zero settings and four zero bytes in the place
        // of the checksum. No picture data follows.
        return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    };
    fs::create_directories(content.Path() / "resources/Pics");
    // Decoded at four bytes a pixel this would take 3.6 GB, so the size must be refused from the
    // header.
    Write("resources/Pics/Huge.png", pngHeader(30000, 30000));
    // 2^31 is one more than PNG allows for a side, so this counts as no valid PNG at all and gets
    // a different message from a picture that is merely too large.
    Write("resources/Pics/Wide.png", pngHeader(0x80000000u, 10));
    Write("resources/Pics/Ok.png", pngHeader(8192, 1));
    Write("resources/Big.catalog.json", R"({"art": {"Wide": {"size": [9000, 10]}}})");
    // 3e38 still fits a float, so the range check for numbers lets it through and the bound on
    // scales has to catch it.
    Write("resources/Scaled.catalog.json", R"({"templates": {"Far": {"name": "Far", "scale": [3e38, 3e38]}}})");
    Write("resources/Anim/Grow.anim.json", R"({"states": [{"name": "Grow", "length": 1,
        "tracks": [{"property": "scale", "keys": [[0, [1, 1]], [1, [3e38, 1]]]}]}]})");
    Write("scenes/Pictures.json", R"({"objects": [
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Pics/Huge"}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Pics/Wide"}]},
        {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "Pics/Ok"}]},
        {"name": "D", "components": [{"type": "SpriteRenderer", "sprite": "Big/Wide"}]},
        {"name": "E", "template": "Scaled/Far"},
        {"name": "F", "scale": [1, -1000, 1]},
        {"name": "G", "components": [{"type": "Animator", "controller": "Anim/Grow"}]}]})");
    auto errors = LoadErrors("Pictures");
    EXPECT_TRUE(Has(errors, "Huge.png: the picture is 30000 x 30000 pixels; at most 8192 on a side"));
    EXPECT_TRUE(Has(errors, "Wide.png: not a PNG picture (a size of 2147483648 x 10 pixels)"));
    EXPECT_FALSE(Has(errors, "Ok.png")) << "8192 is still a size (the header is all that is read)";
    EXPECT_TRUE(Has(errors, "[art/Wide]: /size: each side must be 1 to 8192 pixels"));
    EXPECT_TRUE(Has(errors, "[templates/Far]: /scale: expected a scale of -1000 to 1000 each way"));
    EXPECT_FALSE(Has(errors, "/objects/5/scale")) << "-1000 is within the bound";
    // The second key is the one at fault; the first, a scale of 1, is fine. Animated scales obey
    // the same bound as those in scenes and templates.
    EXPECT_TRUE(Has(errors, "Grow.anim.json: /states/0/tracks/0/keys/1") &&
                Has(errors, "expected a scale of -1000 to 1000 each way"));
}

} // namespace
} // namespace tidytest
