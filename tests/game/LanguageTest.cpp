/*
 * Checks which language the game starts in, how a player changes it and whether the scenes and
 * drawn name tags follow. The first test feeds ChooseLanguage a flag, a stored choice and locale
 * variables, then reads the language back from the runtime's Texts. The scene tests load real
 * scenes and look up what their Text widgets hold in those same texts. The tag tests go through
 * TagText, LayOutTag and RasterizeDrawing, which are handed no language and follow the last
 * SetLanguage. Settings and locale variables must therefore be in place before ChooseLanguage is
 * called, and SetLanguage must come before a tag is laid out or drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/data/Strings.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawingRaster.h"
#include "engine/ui/Widgets.h"
#include "game/menus/Language.h"
#include "tests/support/TestGame.h"

namespace tidytest {
namespace {

// The locale variables as a test sets them; the ones it found are put back after it.
class Locale {
public:
    // All four variables are recorded before being changed, and one that the map does not name is
    // unset, so the locale of the machine running the tests cannot decide a case.
    explicit Locale(const std::map<std::string, std::string>& set) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* was = std::getenv(name);
            // An unset variable and an empty one are kept apart, since the destructor has to unset
            // the first and set the second to an empty string.
            saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
            auto it = set.find(name);
            // A name given with an empty value is really set to it, which the case with the empty
            // LC_ALL depends on.
            if (it == set.end()) unsetenv(name);
            else setenv(name, it->second.c_str(), 1);
        }
    }
    // Runs at the end of the scope, also when an ASSERT leaves the test early, so one case's
    // locale does not reach the next.
    ~Locale() {
        for (auto& [name, value] : saved_)
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LanguageTest, ATestersFlagThenThePlayersChoiceThenTheSystemsLocalesThenEnglish) {
    struct Case {
        const char* what;
        std::string forced, stored;
        std::map<std::string, std::string> locale;
        std::string expected;
    };
    // Each row gives a source that should win and, in most rows, a weaker one that would give
    // another answer. In "it:fr_CA:de" the game has no it, fr_CA counts as fr, and de is never
    // reached.
    const Case cases[] = {
        {"--lang wins", "de", "fr", {{"LANG", "es_ES.UTF-8"}}, "de"},
        {"--lang with a region", "fr-ca", "", {}, "fr"},
        {"the stored choice beats the system", "", "fr", {{"LANG", "es_ES.UTF-8"}}, "fr"},
        {"a stored language the game lacks", "", "xx", {{"LANGUAGE", "pt_BR:es"}}, "es"},
        {"the first language of LANGUAGE that the game has", "", "", {{"LANGUAGE", "it:fr_CA:de"}}, "fr"},
        {"LC_ALL before LANG", "", "", {{"LC_ALL", "de_AT.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {"an empty LC_ALL does not count", "", "", {{"LC_ALL", ""}, {"LANG", "es_MX"}}, "es"},
        {"the C locale", "", "", {{"LANG", "C.UTF-8"}}, "en"},
        {"no locale at all", "", "", {}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        if (!c.stored.empty()) game.Settings().SetString(game::LanguageKey, c.stored);
        // Has to be built before ChooseLanguage reads the environment and to live until the
        // expectation has run.
        Locale locale(c.locale);
        ASSERT_TRUE(game::ChooseLanguage(game.Runtime(), c.forced).Ok());
        EXPECT_EQ(game.Runtime().Texts().Language(), c.expected);
    }
    TestGame game;
    // An unknown language in the flag is an error, unlike an unknown stored one, which is passed
    // over: "xx" above ends in the system's es. The refusal leaves the language as it was.
    auto refused = game::ChooseLanguage(game.Runtime(), "pt");
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Message(), "no texts in the language \"pt\"; there are en, de, es, fr");
    EXPECT_EQ(game.Runtime().Texts().Language(), "en");
}

// A new player meets the switch on the home scene; each press takes the next language, shows
// texts in it at once and is kept for the next start.
TEST(LanguageTest, TheHomeScenesSwitchGoesRoundTheLanguagesAndIsKept) {
    TestGame game;
    game.Load("Home");
    game.StepFrames(2);
    // The caption is compared as the widget holds it, since a language's own name is not
    // translated. The play button's text is looked up through Texts first, so its widget may hold
    // a key.
    auto caption = [&] { return game.Get("Canvas/BtnLanguage/Text").GetComponent<engine::Text>()->text; };
    auto play = [&] {
        return game.Runtime().Texts().Text(game.Get("Canvas/BtnPlay/Text").GetComponent<engine::Text>()->text);
    };
    EXPECT_EQ(caption(), "English");
    EXPECT_EQ(play(), "Play");
    EXPECT_FALSE(game.Settings().HasKey(game::LanguageKey)) << "nothing stored until the player chooses";
    // Five presses for four languages: the fourth wraps round to English, and the fifth leaves a
    // language other than the starting one, so the restart below can tell a kept choice from the
    // default.
    const std::pair<const char*, const char*> round[] = {{"Deutsch", "Spielen"},
                                                         {"Español", "Jugar"},
                                                         {"Français", "Jouer"},
                                                         {"English", "Play"},
                                                         {"Deutsch", "Spielen"}};
    for (auto [name, playText] : round) {
        game.Tap("Canvas/BtnLanguage");
        EXPECT_EQ(caption(), name);
        EXPECT_EQ(play(), playText);
    }
    EXPECT_EQ(game.Settings().GetString(game::LanguageKey), "de");
    game.Restart();
    // With no flag the stored "de" decides before any locale variable is looked at, so this test
    // needs no Locale.
    ASSERT_TRUE(game::ChooseLanguage(game.Runtime(), "").Ok());
    EXPECT_EQ(game.Runtime().Texts().Language(), "de");
}

// Every text of every scene, in each language, is that language's own: no key shown as it is, no
// English left in a translated table. (Whether each fits its box is the content check's.)
class SceneTextsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneTextsTest, EveryTextOfEverySceneIsInTheLanguage) {
    TestGame game;
    engine::Strings& texts = game.Runtime().Texts();
    // An ASSERT because the table is dereferenced on the next line.
    ASSERT_TRUE(texts.SetLanguage(GetParam()));
    const engine::TextTable& table = *texts.Table(GetParam());
    int checked = 0;
    // A std::function rather than auto, because the lambda calls itself for the children.
    std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
        for (auto& child : o.Children()) walk(*child);
        auto* text = o.GetComponent<engine::Text>();
        // Texts that are not keys, such as a language's own name, are passed over and not counted.
        if (!text || !texts.IsKey(text->text)) return;
        ++checked;
        // Asked of this language's own table, so a text that the lookup might find elsewhere is
        // still reported as lacking here. The lookup after it must then give something other than
        // the key.
        EXPECT_TRUE(table.texts.contains(text->text)) << o.Path() << ": " << text->text;
        EXPECT_NE(texts.Text(text->text), text->text) << o.Path();
    };
    for (const char* scene : {"Splash", "Intro", "Home", "Map", "Room"}) {
        game.Load(scene);
        for (engine::Object* root : game.Runtime().Roots()) walk(*root);
    }
    // Without a lower bound the test would pass with nothing checked if the widgets stopped
    // holding keys.
    EXPECT_GT(checked, 70) << "the scenes show their texts by key";
}

INSTANTIATE_TEST_SUITE_P(Languages, SceneTextsTest, ::testing::Values("en", "de", "es", "fr"));

// A thing's name tag is written when drawn, in the language of the moment, and fitted around it:
// wide names on two lines at the space nearest the middle, counted in letters.
TEST(LanguageTest, NameTagsTakeTheLanguageWhenDrawn) {
    TestGame game;
    const nlohmann::json tag = {{"tag", "item.apple_core"},
                                {"text", "Apple core"},
                                {"at", {80, 10}},
                                {"size", 20.5},
                                {"wrap", 118},
                                {"pad", {16, 7}}};
    EXPECT_EQ(engine::TagText(tag), "Apple core");
    ASSERT_TRUE(game.Runtime().Texts().SetLanguage("es"));
    EXPECT_EQ(engine::TagText(tag), "Corazón de manzana");
    auto laid = engine::LayOutTag(tag, engine::TagText(tag));
    ASSERT_TRUE(laid.Ok()) << laid.Message();
    // In letters the two spaces split the name 7 and 10 or 10 and 7, and the later one is
    // expected. Counted in bytes, where the ó takes two, the splits would be 8 and 10 or 11 and 7.
    EXPECT_EQ(laid.Value().text, "Corazón de\nmanzana");
    EXPECT_NEAR(laid.Value().plate.x + laid.Value().plate.width / 2, 80, 0.01) << "centred under the thing";
    // The second number of "at" is the plate's top edge, while the first is its middle.
    EXPECT_EQ(laid.Value().plate.y, 10);

    const nlohmann::json unknown = {{"tag", "item.nothing"}, {"text", "Nothing"}, {"at", {0, 0}}, {"size", 20}};
    EXPECT_EQ(engine::TagText(unknown), "Nothing") << "a key no table has shows the drawing's own text";
    // A tag that is a number comes back as a failed result.
    EXPECT_FALSE(engine::LayOutTag({{"tag", 3}}, "x").Ok());
}

// Drawn, the plate is where the layout puts it, as wide as the name of the moment.
TEST(LanguageTest, ANameTagIsDrawnAroundTheNameOfTheLanguage) {
    TestGame game;
    const nlohmann::json drawing = {{"size", {240, 70}},
                                    {"shapes",
                                     {{{"tag", "item.toothbrush"},
                                       {"text", "Toothbrush"},
                                       {"at", {120, 4}},
                                       {"size", 20.5},
                                       {"wrap", 118},
                                       {"fill", "#ffffff"},
                                       {"stroke", "#000000"},
                                       {"width", 2}}}}};
    // Measures the columns between the leftmost and rightmost pixels that are more than half
    // opaque, drawing anew on each call so that the language of the moment counts.
    auto drawnWidth = [&] {
        auto drawn = engine::RasterizeDrawing(drawing, "tag");
        EXPECT_TRUE(drawn.Ok());
        const engine::Pixels& p = drawn.Value().pixels;
        int left = p.width, right = -1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y).a > 128) left = std::min(left, x), right = std::max(right, x);
        // A blank picture leaves left at the width and right at -1, which gives a negative width
        // and fails the comparison.
        return right - left + 1;
    };
    for (const char* code : {"en", "es"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(game.Runtime().Texts().SetLanguage(code));
        auto laid = engine::LayOutTag(drawing["shapes"][0], engine::TagText(drawing["shapes"][0]));
        ASSERT_TRUE(laid.Ok());
        // The stroke of 2 adds one pixel on each side of the plate. The tolerance leaves room for
        // soft edge pixels that fall under the opacity limit.
        EXPECT_NEAR(drawnWidth(), laid.Value().plate.width + 2, 2.5) << laid.Value().text; // and its stroke
    }
    EXPECT_EQ(engine::TagText(drawing["shapes"][0]), "Cepillo de dientes");
}

// The answer depends on the form of the name and not on what the game offers: "pt-BR" gives "pt",
// which ChooseLanguage refuses as a flag. Region and encoding are cut off and capitals lowered; C,
// POSIX and names that do not begin with a language give an empty string.
TEST(LanguageTest, ALocaleNameGivesItsLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_AT.UTF-8", "de"}, {"pt-BR", "pt"}, {"FR", "fr"},    {"es", "es"}, {"C", ""},
        {"POSIX", ""},         {"", ""},        {"C.UTF-8", ""}, {"9x", ""}};
    for (auto [locale, code] : cases) EXPECT_EQ(engine::LanguageOf(locale), code) << locale;
}

} // namespace
} // namespace tidytest
