/*
 * Runs the content check on the game's assets, on a small fixture and on damaged copies, and
 * compares the exit code and the printed lines with what each fault should give. Faults are put
 * into a temporary copy of the assets, so the real folder stays as it is. The table tests pair a
 * function that damages a copy with the text expected for it, and give each case a copy of its own
 * so that faults cannot mix. The font test calls the check inside the test process instead,
 * because the font folder is set there.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <cstdio>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/CheckContent.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Pixels.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// The save folder is a temporary one that lives until the program has returned, so a check neither
// reads nor changes a player's settings. extraArgs is joined to the command line as it stands; a
// path in it needs quoting if it holds spaces.
ProgramRun RunCheckContent(const std::string& extraArgs) {
    TempDir save;
    return RunTidyrooms("--check-content --save-dir " + save.Path().string() + " " + extraArgs);
}

// Matches a whole line, not a part of one. The newline put in front lets the first line match too:
// "b" is found in "b\n" and in "a\nb\n", but not in "ab\n". A last line without its newline does
// not count.
bool HasLine(const std::string& output, const std::string& line) {
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

TEST(CheckContentTest, TheGamesContentHasNoProblems) {
    ProgramRun run = RunCheckContent("");
    EXPECT_EQ(run.code, 0) << run.output;
    // The colon and space before the 0 keep a count such as 10 from matching.
    EXPECT_NE(run.output.find("content check: 0 problems"), std::string::npos) << run.output;
    // Small things are measured in the room as it opens (their templates are all 2 units across).
    EXPECT_NE(run.output.find(" things to pick up are smaller than 1 world unit across"), std::string::npos)
        << run.output;
}

// The fixture's room scene has every anchor of room 1 but the one the blanket belongs on.
TEST(CheckContentTest, AMissingAnchorIsNamedWithItsRoomAndFailsTheCheck) {
    // The fixture is found beside this source file through __FILE__, so the source tree has to be
    // there when the test runs.
    const auto fixture = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "missing_anchor";
    ProgramRun run = RunCheckContent("--assets " + fixture.string());
    EXPECT_EQ(run.code, 1) << run.output;
    // The whole line is compared because the anchor's path is also the tail of the help anchor's
    // path, HelpImageBG/Room1/E7; a plain search would accept a message about the wrong one.
    EXPECT_TRUE(HasLine(run.output, "Room1: no anchor ImageBG/Room1/E7")) << run.output;
    // Only the missing one: its neighbours and the help anchor of the same name are there.
    EXPECT_EQ(run.output.find("ImageBG/Room1/E2"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("HelpImageBG/Room1/E7"), std::string::npos) << run.output;
    // The check goes on after its first finding: the fixture has no Room2, and that is reported in
    // the same run.
    EXPECT_TRUE(HasLine(run.output, "Room2: no object ImageBG/Room2 in the room scene")) << run.output;
}

// The game's content with one fault put in; the check names it and fails.
TEST(CheckContentTest, MissingFlowScenesLookedUpObjectsBadAdsSettingsAndCloseAnchorsAreReported) {
    namespace fs = std::filesystem;
    // Replaces the first occurrence only. The whole text is read before the file is opened for
    // writing, since opening it empties it.
    auto replaceIn = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t at = text.find(from);
        // Fails when the assets no longer hold the text a case wants to damage. ASSERT leaves only
        // this lambda, so the test goes on with an undamaged file, and the case then fails on its
        // exit code as well.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file) << text;
    };
    // breakIt gets the root of the copied assets folder. expected is a part of the output, and
    // also names the case when it fails.
    struct Case {
        std::function<void(const fs::path&)> breakIt;
        std::string expected;
    };
    // Two sizes of number are tried. 1e39 is above the largest float, about 3.4e38, but fits a
    // double, so the file parses and the value itself is refused. 1e400 does not fit a double
    // either, so the file already fails as JSON.
    const Case cases[] = {
        {[](const fs::path& a) { fs::remove(a / "scenes/Home.json"); }, "there is no scene Home (scenes/Home.json)"},
        {[](const fs::path& a) { fs::remove(a / "scenes/Intro.json"); }, "there is no scene Intro (scenes/Intro.json)"},
        {[&](const fs::path& a) { replaceIn(a / "scenes/Map.json", "\"ButtonPlayRoom3\"", "\"ButtonPlayRoomThree\""); },
         "scene Map: no object ButtonPlayRoom3 (the game looks it up)"},
        {[&](const fs::path& a) { replaceIn(a / "scenes/Home.json", "\"Day4\"", "\"DayFour\""); },
         "scene Home: no object Day4/Image (the game looks it up)"},
        {[&](const fs::path& a) { replaceIn(a / "scenes/Room.json", "\"BlockAll\": \"Canvas/BlockAll\",", ""); },
         "scene Room: no object ForegroundBlockAll (the game looks it up)"},
        {[](const fs::path& a) { std::ofstream(a / "ads.json") << "[1, 2]"; },
         "ads.json: expected an object of settings, found a list"},
        {[](const fs::path& a) { std::ofstream(a / "ads.json") << R"({"firstNetwork": {"loadDelay": 1e39}})"; },
         "ads.json: firstNetwork: loadDelay is a number of seconds"},
        {[](const fs::path& a) { std::ofstream(a / "ads.json") << R"({"big": 1e400})"; }, "not valid JSON"},
        {[&](const fs::path& a) { replaceIn(a / "resources/Tools.catalog.json", "{", R"({"big": 1e400, )"); },
         "Tools.catalog.json: not valid JSON"},
        {[&](const fs::path& a) {
             // Moving one anchor 40 units sideways leaves E3 and E4 1.00 apart. That is less than
             // the drop radius of 1.13, so a thing dropped on one spot would be within reach of
             // the other.
             replaceIn(a / "resources/Layouts/Room6.json", "\"anchoredPosition\": [50, 96]",
                       "\"anchoredPosition\": [10, 96]");
         },
         "Room6: anchors E3 and E4 are 1.00 apart, within the drop radius 1.13"},
        {[](const fs::path& a) {
             // The scene names the drawing by its path under resources without the ending:
             // Bad/Pivot stands for resources/Bad/Pivot.art.json, written below.
             std::ofstream(a / "scenes/Extra.json")
                 << R"({"objects": [{"name": "X", "components": [{"type": "Image", "sprite": "Bad/Pivot"}]}]})";
             // Writing a file does not create its folder, so without this the drawing would
             // silently not be written.
             fs::create_directories(a / "resources/Bad");
             // The fault is the first pivot coordinate, a word where a number belongs.
             std::ofstream(a / "resources/Bad/Pivot.art.json") << R"({"size": [10, 10], "pivot": ["middle", 0.5]})";
         },
         "/pivot: expected [x, y]"},
        // The texts: each in every language, fitting its box, in letters the font has.
        {[&](const fs::path& a) {
             // One long word without a space cannot be wrapped, so it is too wide rather than too
             // tall.
             replaceIn(a / "strings/de.json", R"("home.play": "Spielen")", R"("home.play": "Losspielenundaufräumen")");
         },
         "scene Home: Canvas/BtnPlay/Text: \"Losspielenundaufräumen\" overflows: a word is wider than its box (de, at "
         "844 x 390)"},
        {[&](const fs::path& a) {
             // The opposite fault: short words wrap well, but into more lines than the box has
             // room for. Only the end of the message is compared, which spares repeating the long
             // text.
             replaceIn(
                 a / "strings/de.json", R"("pause.body": "Atme kurz durch. Das Zimmer wartet.")",
                 R"("pause.body": "Atme kurz durch. Das Zimmer wartet. Es wartet und wartet und wartet und )"
                 R"(wartet und wartet und wartet und wartet und wartet und wartet und wartet, bis du zurück )"
                 R"(bist, und wartet und wartet und wartet und wartet und wartet und wartet und wartet, bis du )"
                 R"(zurück bist, und wartet und wartet und wartet und wartet und wartet und wartet, bis du zurück )"
                 R"(bist und weiter aufräumst, denn aufgeräumt wird es nicht von allein.")");
         },
         "\" is clipped: its lines are taller than its box (de, at 844 x 390)"},
        {[&](const fs::path& a) {
             // This text can wrap at its spaces and so does not overflow; the fault is that a
             // button's caption takes a second line.
             replaceIn(a / "strings/de.json", R"("button.back": "Zurück")", R"("button.back": "Zurück nach Hause")");
         },
         "scene Map: Canvas/BtnBack/Text: \"Zurück nach Hause\" takes two lines on its button (de, at 844 x 390)"},
        {[&](const fs::path& a) { replaceIn(a / "scenes/Map.json", R"("text": "button.back")", R"("text": "Back")"); },
         "scene Map: Canvas/BtnBack/Text shows \"Back\", which is no key of the strings tables"},
        {[&](const fs::path& a) { replaceIn(a / "strings/es.json", R"("button.yes": "Sí",)", ""); },
         "strings/es.json: no text for button.yes"},
        {[&](const fs::path& a) {
             replaceIn(a / "strings/fr.json", R"("button.no": "Non")", R"("button.no": "Non \u65e5")");
         },
         "strings/fr.json: button.no: the font has no '\u65e5'"},
        {[&](const fs::path& a) { replaceIn(a / "strings/de.json", R"("texts": {)", R"("texts": {"oops": 3, )"); },
         "strings/de.json: oops: expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TempDir copy;
        // Copies the contents of the assets folder into the temporary one. It must come before
        // breakIt, which edits files in place.
        fs::copy(GameAssets(), copy.Path(), fs::copy_options::recursive);
        c.breakIt(copy.Path());
        ProgramRun run = RunCheckContent("--assets " + copy.Path().string());
        EXPECT_EQ(run.code, 1) << run.output;
        // Asks only that the expected text is present, since one fault may bring further lines
        // with it.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// Where things belong and what they are called, with one fault put in: a spot without its outline,
// an outline of another thing, two neighbouring spots for different things that look the same,
// contents that lie outside their holder, a label too small or too wide for its tag.
TEST(CheckContentTest, SpotsThatDoNotShowTheirThingAndLabelsThatDoNotReadAreReported) {
    namespace fs = std::filesystem;
    using nlohmann::json;
    auto replaceIn = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file) << text;
    };
    // Changes one entry of room 1's catalogue and writes the whole file back. "BabyMonitor.label"
    // is a single key with a dot in it, not a path. The [] of a json value adds a missing key
    // instead of failing, so a renamed label shows up only as an expected line that does not come.
    auto editLabel = [](const fs::path& assets, const std::function<void(json&)>& edit) {
        const fs::path file = assets / "resources/Items/Room1.catalog.json";
        json catalogue = json::parse(std::ifstream(file));
        edit(catalogue["art"]["BabyMonitor.label"]);
        std::ofstream(file) << catalogue.dump();
    };
    // One fault may give several lines, all of which must appear. The list must not be empty,
    // because its first line names the case.
    struct Case {
        std::function<void(const fs::path&)> breakIt;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {[&](const fs::path& a) {
             // The text taken out starts with the comma before the component, so the list around
             // it is still valid JSON.
             replaceIn(
                 a / "resources/Layouts/Room1.json",
                 R"(, {"type": "SpriteRenderer", "sprite": "Items/Room1/BabyMonitor.outline", "sortingOrder": 0})", "");
         },
         {"Room1: BabyMonitor has no drawn spot: its end anchor E14 shows no outline"}},
        {[&](const fs::path& a) {
             // One swapped outline breaks two rules: E7 shows a picture of another thing, and it
             // now looks the same as its neighbour E6.
             replaceIn(a / "resources/Layouts/Room2.json", "Items/Room2/Apple2.outline", "Items/Room2/Apple1.outline");
         },
         {"Room2: end anchor E7 shows Items/Room2/Apple1.outline, not the outline Apple2.outline",
          "Room2: end anchors E6 and E7, 1.20 apart, take different things and show the same outline "
          "Items/Room2/Apple1.outline"}},
        {[&](const fs::path& a) {
             // Only the sign of y changes, which puts the anchor 300 units away, outside the
             // picture of the chest.
             replaceIn(a / "resources/Layouts/Room6.json", "\"anchoredPosition\": [-330, -150]",
                       "\"anchoredPosition\": [-330, 150]");
         },
         {"Room6: Ball goes into ToyChestLid_A but its end anchor E13 lies outside the holder's picture"}},
        {[&](const fs::path& a) { editLabel(a, [](json& art) { art["shapes"][0]["size"] = 12; }); },
         {"Room1: the label 'Baby monitor' (en) of BackgroundCanvas/ImageBG/Room1/A12/BabyMonitor has capitals"}},
        // A picture made for the English name only: the longer names do not fit it.
        {[&](const fs::path& a) { editLabel(a, [](json& art) { art["size"][0] = 110; }); },
         {"Room1: the label 'Babyphone' (fr) of BackgroundCanvas/ImageBG/Room1/A12/BabyMonitor is clipped"}},
        {[&](const fs::path& a) { editLabel(a, [](json& art) { art["shapes"][0]["tag"] = "item.baby_phone"; }); },
         {"Room1: the label of BackgroundCanvas/ImageBG/Room1/A12/BabyMonitor names item.baby_phone, which no "
          "strings table has"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        TempDir copy;
        fs::copy(GameAssets(), copy.Path(), fs::copy_options::recursive);
        c.breakIt(copy.Path());
        ProgramRun run = RunCheckContent("--assets " + copy.Path().string());
        EXPECT_EQ(run.code, 1) << run.output;
        for (const std::string& line : c.expected) EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
    }
}

// What would only fail once drawn, all put into one copy of the game's content: each is a line.
TEST(CheckContentTest, PicturesAndDrawingsThatWouldFailWhenDrawnAreReported) {
    namespace fs = std::filesystem;
    // One copy takes all the faults, since each sits in a picture, drawing or template of its own.
    // This also shows that the check reports them all in one run.
    TempDir copy;
    fs::copy(GameAssets(), copy.Path(), fs::copy_options::recursive);
    TempDir pictures;
    engine::Pixels pixels(32, 32);
    // The broken pictures are made from a real PNG, so each differs from a valid file only in its
    // intended fault.
    ASSERT_TRUE(engine::WritePng(pixels, pictures.Path() / "good.png"));
    std::ifstream in(pictures.Path() / "good.png", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk, so wide and
    // huge hold a header and no picture data. The names are initialised from left to right, so
    // wide is ready when huge copies it.
    std::string badCrc = good, wide = good.substr(0, 33), huge = wide;
    badCrc[good.find("IDAT") + 6] ^= 0x55;
    // The width is the four bytes from offset 16, highest byte first: 0x80000000 is 2147483648,
    // one more than PNG allows. The length is given to the string because its zero bytes would
    // otherwise end it.
    wide.replace(16, 4, std::string("\x80\0\0\0", 4));
    // Eight bytes cover width and height together; 0x7530 is 30000.
    huge.replace(16, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8)); // 30000 x 30000
    const fs::path bg = copy.Path() / "resources/BGCompressed";
    std::ofstream(bg / "Room1.png", std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(bg / "Room2.png", std::ios::binary) << badCrc;
    std::ofstream(bg / "Room3.png", std::ios::binary) << wide;
    std::ofstream(bg / "Room4.png", std::ios::binary) << huge;
    // The scale 3e38 still fits a float, so it takes the range rule to refuse it. Self includes
    // itself twice, so expanding it without a guard would double the work at each level and never
    // end.
    std::ofstream(copy.Path() / "resources/Broken.catalog.json") << R"({"art": {
        "Blob": {"size": [10, 10], "shapes": [{"blob": [1, 2]}]},
        "Colour": {"size": [10, 10], "shapes": [{"rect": [0, 0, 5, 5], "fill": "#zzzzzz"}]},
        "Wide": {"size": [9000, 10], "shapes": []}},
        "templates": {"Far": {"name": "Far", "scale": [3e38, 3e38, 1]},
                      "Self": {"children": [{"template": "Broken/Self"}, {"template": "Broken/Self"}]}}})";
    // The scene puts both templates to use, as the game would when loading it.
    std::ofstream(copy.Path() / "scenes/Extra.json")
        << R"({"objects": [{"template": "Broken/Far"}, {"template": "Broken/Self"}]})";

    ProgramRun run = RunCheckContent("--assets " + copy.Path().string());
    EXPECT_EQ(run.code, 1) << run.output;
    // The message for Room3.png is compared only up to the x, since the fault is in the width.
    for (const std::string expected :
         {"Room1.png: cannot be read as a picture", "Room2.png: cannot be read as a picture",
          "Room3.png: not a PNG picture (a size of 2147483648 x", "Room4.png: the picture is 30000 x 30000 pixels",
          "drawing Broken/Blob: shapes/0: unknown shape", "drawing Broken/Colour: shapes/0: fill: expected a colour",
          "[art/Wide]: /size: each side must be 1 to 8192 pixels",
          "[templates/Far]: /scale: expected a scale of -1000 to 1000 each way",
          "template 'Broken/Self' includes itself (Broken/Self > Broken/Self)"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
}

TEST(CheckContentTest, AMissingLabelFontIsReported) {
    // Keeps a copy of the folder in use, to be put back after the check.
    const std::filesystem::path fonts = engine::FontFolder();
    engine::SetFontFolder("/no/such/fonts");
    std::ostringstream out;
    int problems = app::CheckContent(GameAssets(), out);
    // Put back before the first expectation, so that later tests in this process find their fonts
    // whatever the result here.
    engine::SetFontFolder(fonts);
    // At least two problems, because the regular and the bold font are each missing.
    EXPECT_GE(problems, 2) << out.str();
    EXPECT_TRUE(HasLine(out.str(),
                        "fonts: cannot open /no/such/fonts/DejaVuSans.ttf (Debian package fonts-dejavu-core): "
                        "Couldn't open /no/such/fonts/DejaVuSans.ttf; labels and texts are not drawn"))
        << out.str();
    EXPECT_NE(out.str().find("DejaVuSans-Bold.ttf"), std::string::npos);
}

} // namespace
} // namespace tidytest
