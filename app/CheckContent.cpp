/*
 * Checks the game's content without playing it: CheckContent starts a runtime on the asset folder,
 * loads the scenes, rooms, templates and tools in it, and writes a line for each problem it finds.
 * A Checker makes the passes over that one runtime, so what a pass sees is the scene loaded last;
 * Rooms loads the room scene itself before its own passes. Errors the engine logs are picked up by
 * noting the log's length before a step and reading what was added after it. Problems go through
 * one counter, which becomes the result, so the summary has to come after every pass.
 */
#include "app/CheckContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "app/CheckPictures.h"
#include "app/Startup.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/data/Strings.h"
#include "engine/input/InputDispatch.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Files.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/content/TableRules.h"
#include "engine/base/Math.h"
#include "engine/core/FieldCodec.h"
#include "game/Game.h"
#include "game/ads/SimulatedAdNetworks.h"
#include "game/content/ItemData.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"

namespace app {
namespace {

// Error lines logged since `mark`.
std::vector<std::string> ErrorsSince(size_t mark) {
    // `mark` is the log's length taken before a step, which makes it the index of the first line
    // that step can add. When nothing was logged since, the loop does not run and the list is
    // empty.
    std::vector<std::string> out;
    const auto& lines = engine::Log::Lines();
    for (size_t i = mark; i < lines.size(); ++i)
        if (lines[i].level == engine::LogLevel::Error) out.push_back(lines[i].text);
    return out;
}

// The smaller side of what catches the pointer on an object, in world units (0: nothing does).
float PickupSide(engine::Object& o) {
    // A box is preferred when an object has both shapes. The extents are halves, so they are
    // doubled: half extents of 0.3 by 0.5 give 0.6. The absolute values keep a mirrored object,
    // whose extents may be negative, from looking smaller than it is.
    if (auto* box = o.GetComponent<engine::BoxCollider2D>()) {
        engine::Vec2 half = box->WorldHalfExtents();
        return 2 * std::min(std::abs(half.x), std::abs(half.y));
    }
    if (auto* circle = o.GetComponent<engine::CircleCollider2D>()) return 2 * circle->WorldRadius();
    return 0;
}

// Runs the passes and keeps their counters. The passes share the runtime and its loaded scene, so
// a new pass must either load the scene it needs or be called while that scene is still in place.
class Checker {
public:
    Checker(engine::Runtime& rt, std::ostream& out) : rt_(rt), out_(out) {}

    // The one place where the problem count grows; lines written straight to `out_` are
    // information and leave the result alone. It returns nothing, which lets void checks leave
    // with `return Problem(...)`.
    void Problem(const std::string& line) {
        out_ << line << "\n";
        ++problems_;
    }
    int Problems() const { return problems_; }

    void Scenes() {
        // Starts from the game's own list, because the loop below visits just the scenes that
        // exist and so could not notice a missing one.
        for (const game::SceneLookups& flow : game::ObjectsLookedUp())
            if (!rt_.GetAssets().HasScene(flow.scene))
                Problem("there is no scene " + flow.scene + " (scenes/" + flow.scene + ".json)");
        for (const std::string& scene : rt_.GetAssets().SceneNames()) {
            // Taken before the load, so that errors logged while loading are reported under this
            // scene's name and earlier ones are not repeated.
            size_t mark = engine::Log::Lines().size();
            if (auto r = rt_.LoadSceneNow(scene); !r) Problem(r.Message());
            for (auto& e : ErrorsSince(mark)) Problem("scene " + scene + ": " + e);
            for (engine::Object* root : rt_.Roots()) SceneTexts(scene, *root);
            PlacedTexts(scene);
            // The lookups are listed by flow, and a scene may appear in several of them, so the
            // whole list is searched rather than stopping at the first match.
            for (const game::SceneLookups& flow : game::ObjectsLookedUp())
                if (flow.scene == scene)
                    for (const game::LookedUpObject& object : flow.objects)
                        if (Needed(object) && !SceneHolds(object.name))
                            Problem("scene " + scene + ": no object " + object.name + " (the game looks it up)");
            ++scenes_;
        }
    }

    // Every table has every text of the English one, and only those, in characters the font has.
    void Strings() {
        const engine::Strings& strings = rt_.Texts();
        for (const std::string& e : strings.Problems()) Problem(e);
        const engine::TextTable* english = strings.Table(engine::Strings::Fallback);
        if (!english) return Problem("there is no English strings table (strings/en.json)");
        for (const engine::TextTable& table : strings.Tables()) {
            const std::string file = "strings/" + table.code + ".json: ";
            // First direction: keys a translation lacks. An empty text counts as missing too, and
            // `contains` is asked first because `at` throws on an unknown key.
            for (const auto& [key, text] : english->texts)
                if (!table.texts.contains(key) || table.texts.at(key).empty()) Problem(file + "no text for " + key);
            // Second direction: keys the English table does not have, such as one left behind by a
            // rename. The English table goes through both loops as well, which is how its own
            // empty texts and missing characters are found.
            for (const auto& [key, text] : table.texts) {
                if (!english->texts.contains(key)) Problem(file + key + " is no key of the English table");
                // Both weights are tried for every text, whichever the scenes use, so a character
                // that only the bold face lacks is still reported, marked "(bold)".
                for (bool bold : {false, true})
                    for (const std::string& c : engine::MissingCharacters(text, bold, fonts_.get()))
                        Problem(file + key + ": the font has no '" + c + "'" + (bold ? " (bold)" : ""));
            }
        }
    }

    // The texts a scene shows are keys of the strings tables (or numbers and signs), and each one's
    // longest translation fits its box at every window size: no word wider than the box, no more
    // lines than it holds.
    void SceneTexts(const std::string& scene, engine::Object& o) {
        // Goes through all children without asking whether they are active, so panels that start
        // switched off are checked as well.
        for (auto& child : o.Children()) SceneTexts(scene, *child);
        auto* text = o.GetComponent<engine::Text>();
        // An object without a text, with an empty one or without a rectangle has nothing to
        // measure; texts filled in at run time are left to PlacedTexts.
        if (!text || text->text.empty() || !text->Rect()) return;
        const engine::Strings& strings = rt_.Texts();
        const std::string where = "scene " + scene + ": " + o.Path();
        if (!strings.IsKey(text->text)) {
            // Letters decide whether a text needs translating: "3/5" passes, "Level 3" is
            // reported. The lambda takes an unsigned char because `isalpha` is undefined for the
            // negative values that bytes of UTF-8 text can have as plain char.
            if (std::any_of(text->text.begin(), text->text.end(), [](unsigned char c) { return std::isalpha(c); }))
                Problem(where + " shows \"" + text->text + "\", which is no key of the strings tables");
            return;
        }
        Fits(where, *text, text->text);
    }

    // The texts the game puts into a scene's boxes as it runs, by their keys.
    void PlacedTexts(const std::string& scene) {
        struct Placed {
            const char* scene;
            const char* path;
            std::vector<const char*> keys;
        };
        namespace words = game::tutorial_words;
        // Each row names a scene, a box in it and the keys that may be shown there. When the game
        // starts writing another text into a scene's box, its key belongs here, since the scene
        // file cannot reveal it.
        const Placed placed[] = {
            {"Room", "Canvas/Tutorial/Caption/Words", {words::Tool, words::Tap, words::Drag, words::Hint, words::Over}},
            {"Room",
             "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage",
             {"video.unavailable"}},
        };
        for (const Placed& p : placed) {
            if (scene != p.scene) continue;
            engine::Object* o = nullptr; // switched off until the game shows it
            for (engine::Object* root : rt_.Roots())
                if (!o && root->Name() == "Canvas") {
                    // The search starts at the Canvas root itself, so the first 7 characters,
                    // "Canvas/", are cut off: "Canvas/Tutorial/Caption/Words" is looked up as
                    // "Tutorial/Caption/Words". With several roots of that name, the first one
                    // that holds the path wins.
                    engine::Transform* t = root->GetTransform().Find(std::string(p.path).substr(7));
                    o = t ? &t->GetObject() : nullptr;
                }
            auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
            if (!text || !text->Rect()) {
                Problem("scene " + scene + ": no text box " + p.path + " (the game writes into it)");
                continue;
            }
            for (const char* key : p.keys) {
                // An unknown key is reported by itself and not measured, as there would be no
                // translation to fit.
                if (!rt_.Texts().IsKey(key)) Problem(std::string("no strings table has the game's text ") + key);
                else Fits("scene " + scene + ": " + p.path, *text, key);
            }
        }
    }

    // A text's every translation fits the text's box at every window size.
    void Fits(const std::string& where, const engine::Text& text, const std::string& key) {
        // Measures the text as it would be drawn at each window size, for each language. The box
        // must belong to the loaded scene, because its size is read from the live rectangle.
        const engine::Strings& strings = rt_.Texts();
        const engine::Rect box = text.Rect()->LocalRect();
        // A button's caption stays on one line.
        engine::Transform* parent = text.GetObject().GetTransform().Parent();
        // A caption is recognised by the Button on the text's direct parent; a text nested deeper
        // in a button is treated as ordinary wrapped text.
        const bool caption = parent && parent->GetObject().GetComponent<engine::Button>();
        for (const engine::TextTable& table : strings.Tables())
            for (const WindowSize& window : WindowSizes) {
                const std::string& shown = strings.TextIn(table.code, key);
                // Boxes are laid out for 1920 x 1080, and the tighter side sets the scale. At 844
                // x 390 the ratios are 0.440 and 0.361, so 0.361 is used and a box 300 wide
                // becomes 108 pixels.
                const float scale = std::min(window.width / 1920.0f, window.height / 1080.0f);
                const int wrap = static_cast<int>(std::lround(box.width * scale));
                // The letter size is rounded to whole pixels, so a text does not shrink exactly
                // with its box: size 40 becomes 14 at 844 x 390 and 27 at 1280 x 720. It can
                // therefore fit at one window size and overflow at another, which is why each is
                // measured.
                auto extent = engine::MeasureWrapped(shown, static_cast<int>(std::lround(text.fontSize * scale)),
                                                     text.bold, wrap, fonts_.get());
                // Leaves the whole check, not just this size, because a font that does not open
                // would fail for every other language and size too.
                if (!extent) return Problem("texts cannot be measured: the font does not open");
                const std::string at = " (" + table.code + ", at " + std::to_string(window.width) + " x " +
                                       std::to_string(window.height) + ")";
                // One pixel of slack absorbs the rounding of the wrap width. The `break` ends only
                // the window sizes, so a text gives at most one line per language and the next
                // language is still measured.
                if (extent->widestWord > wrap + 1) {
                    Problem(where + ": \"" + shown + "\" overflows: a word is wider than its box" + at);
                    break;
                }
                // One and a half line heights separates one line from two without depending on
                // exact heights: with lines of 20 pixels the limit is 30, which one line stays
                // under and two lines, at 40, exceed.
                if (caption && extent->width > 0 && extent->height > extent->lineHeight * 1.5f) {
                    Problem(where + ": \"" + shown + "\" takes two lines on its button" + at);
                    break;
                }
                if (extent->height > box.height * scale + 1) {
                    Problem(where + ": \"" + shown + "\" is clipped: its lines are taller than its box" + at);
                    break;
                }
            }
    }

    struct WindowSize {
        int width, height;
    };
    // The phone's page, a small laptop and full HD; bigger screens scale full HD's letters evenly.
    static constexpr WindowSize WindowSizes[] = {{844, 390}, {1280, 720}, {1920, 1080}};

    // The ads settings file: an object of texts and two networks' settings.
    void Ads() {
        // A file that is missing or cannot be parsed gives one problem with the reader's message
        // and ends this pass alone; the passes after it still run.
        auto json = rt_.GetAssets().ReadJson("ads.json");
        if (!json) {
            Problem(json.Message());
            return;
        }
        const nlohmann::json& j = *json.Value();
        if (!j.is_object()) {
            Problem("ads.json: expected an object of settings, found " + engine::JsonKindName(j));
            return;
        }
        for (auto& [key, value] : j.items()) {
            // The two network entries are parsed by the game's own reader, so what passes here is
            // what the game accepts. Any other key must hold a text, except "//", which may hold
            // anything and serves as a comment.
            if (key == "firstNetwork" || key == "secondNetwork") {
                if (auto parsed = game::SimulatedAdSettings::FromJson(value); !parsed)
                    Problem("ads.json: " + key + ": " + parsed.Message());
            } else if (key != "//" && !value.is_string()) {
                Problem("ads.json: " + key + ": expected a text, found " + engine::JsonKindName(value));
            }
        }
    }

    // The order matters: the markers, the tables' anchors and the tools are checked against one
    // load of the room scene, while Pickups loads it afresh for each room and so comes last.
    // Without a room scene none of this can be checked, hence the early return.
    void Rooms() {
        if (!rt_.GetAssets().HasScene("Room")) {
            Problem("there is no room scene (scenes/Room.json)");
            return;
        }
        (void)rt_.LoadSceneNow("Room");
        TutorialMarkers();
        for (int room = 1; room <= game::RoomCount; ++room) Room(room);
        Tools();
        for (int room = 1; room <= game::RoomCount; ++room) Pickups(room);
    }

    // Prints the totals gathered so far, so it must be called after the last pass. Small things to
    // pick up get a sentence of their own and are not part of the problem count.
    void Summary() const {
        if (smallPickups_ > 0)
            out_ << smallPickups_ << " things to pick up are smaller than " << engine::MinPickupSize
                 << " world unit across; a touch near them takes them, except near the " << crowdedPickups_
                 << " listed, whose neighbours are within reach\n";
        out_ << "content check: " << problems_ << (problems_ == 1 ? " problem" : " problems") << " in " << scenes_
             << " scenes, " << game::RoomCount << " rooms and " << templates_ << " templates\n";
    }

private:
    // A lookup is needed unless the scene sets the field it stands in for ("RoomScene.BlockAll").
    bool Needed(const game::LookedUpObject& object) const {
        // "RoomScene.BlockAll" is split at the dot into the class "RoomScene" and the field
        // "BlockAll". The field counts as set when its JSON form is not null on at least one
        // component of that class in the loaded scene.
        if (object.unlessSet.empty()) return true;
        const size_t dot = object.unlessSet.find('.');
        const std::string cls = object.unlessSet.substr(0, dot), field = object.unlessSet.substr(dot + 1);
        const engine::ClassInfo* info = rt_.Registry().Find(cls);
        // An unknown class or field cannot stand in for the object, so a misspelt name here leaves
        // the lookup needed rather than silently excusing it.
        if (!info || !info->fields.contains(field)) return true;
        std::vector<engine::Component*> components;
        for (engine::Object* root : rt_.Roots()) root->GetComponentsInChildren(components, true);
        for (engine::Component* c : components)
            if (rt_.Registry().For(*c) == info && !info->fields.at(field).write(*c).is_null()) return false;
        return true;
    }

    // Whether an object with this name or path ending is in the scene, active or not.
    bool SceneHolds(const std::string& name) const {
        // A depth-first walk with its own stack instead of recursion; it stops at the first match.
        const std::vector<engine::Object*> roots = rt_.Roots();
        std::vector<const engine::Object*> open(roots.begin(), roots.end());
        while (!open.empty()) {
            const engine::Object* o = open.back();
            open.pop_back();
            std::string path = "/" + o->Path();
            // The leading slash on both sides makes the match start at a whole name: "Body" fits
            // "/Canvas/Body", where the compare starts at 12 - 4 - 1 = 7, but not
            // "/Canvas/TextBody". The length test comes first because the subtraction is unsigned
            // and would wrap round for a short path.
            if (path.size() >= name.size() + 1 &&
                path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
                return true;
            for (auto& child : o->Children()) open.push_back(child.get());
        }
        return false;
    }

    // Two places one item may be dropped on must lie apart by more than its drop radius, or a
    // drop right on one of them may land on the other.
    void DropAnchors(int room, const game::RoomTable& table, engine::Object& anchors) {
        const std::string roomName = "Room" + std::to_string(room);
        // Read from a default Item, so the check follows the game when its drop radius is changed.
        const float radius = game::Item().SnapItemOffset;
        // Shared by all items of the room: several items may use the same two anchors, and the
        // pair should be listed once.
        std::set<std::pair<std::string, std::string>> reported;
        for (const auto& [key, d] : table) {
            if (!game::KindOf(d.ACTION).placed) continue;
            // Collects every place this one item may end, the main anchor first and then the
            // alternatives. Only places of the same item are compared with each other; those of
            // different items are the concern of Spots.
            std::vector<std::string> names = game::SplitDropEmpty(d.END_POS_ANCHOR2);
            if (!d.END_POS_ANCHOR.empty()) names.insert(names.begin(), d.END_POS_ANCHOR);
            for (size_t i = 0; i < names.size(); ++i)
                for (size_t k = i + 1; k < names.size(); ++k) {
                    engine::Transform* a = anchors.GetTransform().Find(names[i]);
                    engine::Transform* b = anchors.GetTransform().Find(names[k]);
                    // Anchors that are not found are skipped here because Room reports them, and a
                    // name listed twice is one place, not two that are too close.
                    if (!a || !b || names[i] == names[k]) continue;
                    float apart = engine::Distance(a->Position(), b->Position());
                    // The insert runs only for pairs that are too close, and its `.second` is
                    // false when the pair is already there. `minmax` puts the two names in a fixed
                    // order, so A with B and B with A count as the same pair.
                    if (apart >= radius || !reported.insert(std::minmax(names[i], names[k])).second) continue;
                    std::ostringstream line;
                    line << roomName << ": anchors " << names[i] << " and " << names[k] << " are " << std::fixed
                         << std::setprecision(2) << apart << " apart, within the drop radius " << radius;
                    Problem(line.str());
                }
        }
    }

    // Checks one room's table and what it refers to. Init must run first, because it makes this
    // room's table the active one that the next line reads. The room scene must already be loaded
    // for the anchor lookups.
    void Room(int room) {
        game::ItemsData::Init(room);
        const game::RoomTable& table = *game::ItemsData::ActiveRoom;
        for (auto& p : game::CheckTableRules(room, table)) Problem(p);
        const std::string roomName = "Room" + std::to_string(room);
        const game::RoomNeeds needs = game::NeedsOf(room, table);
        for (const std::string& path : needs.templates) Template(roomName, path);
        // The same steps serve the room's own anchors and those of the help picture. A missing
        // parent is reported once and its anchors skipped, instead of one problem for each of
        // them.
        for (auto [group, names] :
             {std::pair{"ImageBG", &needs.anchors}, std::pair{"HelpImageBG", &needs.helpAnchors}}) {
            engine::Object* parent = rt_.Find(std::string(group) + "/" + roomName);
            if (!parent) {
                Problem(roomName + ": no object " + group + "/" + roomName + " in the room scene");
                continue;
            }
            for (const std::string& anchor : *names)
                if (!parent->GetTransform().Find(anchor))
                    Problem(roomName + ": no anchor " + std::string(group) + "/" + roomName + "/" + anchor);
            // The drop distances are checked for the room's own anchors and not for those of the
            // help picture.
            if (std::string(group) == "ImageBG") DropAnchors(room, table, *parent);
        }
        const std::string bg = "BGCompressed/" + roomName;
        if (auto s = rt_.Service<engine::SpriteLibrary>().TryLoad(bg); !s) Problem(roomName + ": " + s.Message());
    }

    // The tutorial needs every marker, the hand and the hint button, and the first tool's slot.
    void TutorialMarkers() {
        engine::Object* camera = rt_.Find("Main Camera");
        auto* tut = camera ? camera->GetComponent<game::Tutorial>() : nullptr;
        if (!tut) {
            Problem("the room scene's main camera has no Tutorial");
            return;
        }
        // Each reference is turned into a plain yes or no next to its name, so that all unset ones
        // are reported in one run. A new reference the tutorial depends on needs a row here.
        const std::pair<const char*, bool> refs[] = {{"animPointer", bool(tut->animPointer)},
                                                     {"btnHints", bool(tut->btnHints)},
                                                     {"F1Start", bool(tut->F1Start)},
                                                     {"F1End", bool(tut->F1End)},
                                                     {"F2Start", bool(tut->F2Start)},
                                                     {"F3Start", bool(tut->F3Start)},
                                                     {"F3End", bool(tut->F3End)},
                                                     {"F4Start", bool(tut->F4Start)}};
        for (auto [name, set] : refs)
            if (!set) Problem(std::string("tutorial: ") + name + " is not set in the room scene");
        // The two checks below look inside a reference, so they run only when it is set; an unset
        // one has been reported just above.
        if (tut->F1Start && !tut->F1Start->GetTransform().Find("Tool01Mask"))
            Problem("tutorial: F1Start has no child Tool01Mask");
        if (tut->animPointer && !tut->animPointer->GetTransform().Parent())
            Problem("tutorial: the hand has no overlay above it");
    }

    engine::Object* Template(const std::string& roomName, const std::string& path) {
        // Counted before the attempt, so the total in the summary includes templates that turn out
        // to be missing.
        ++templates_;
        size_t mark = engine::Log::Lines().size();
        engine::Object* o = rt_.Instantiate(path);
        auto errors = ErrorsSince(mark);
        // When nothing was created, this one line replaces whatever was logged on the way; errors
        // are listed one by one only for a template that exists.
        if (!o) Problem(roomName + ": no template " + path);
        else
            for (auto& e : errors) Problem(roomName + ": template " + path + ": " + e);
        if (o) rt_.Destroy(o);
        rt_.RunFrames(0);
        return o;
    }

    void Tools() {
        // Pairs each tool's template with the type it must carry, because a template with the
        // wrong `toolType` would load without any error.
        const std::pair<const char*, game::ToolType> tools[] = {{"Prefabs/Tools/Duster", game::ToolType::duster},
                                                                {"Prefabs/Tools/Brush", game::ToolType::brush},
                                                                {"Prefabs/Tools/Sponge", game::ToolType::sponge}};
        for (auto [path, type] : tools) {
            ++templates_;
            size_t mark = engine::Log::Lines().size();
            engine::Object* o = rt_.Instantiate(path);
            for (auto& e : ErrorsSince(mark)) Problem(std::string("tool ") + path + ": " + e);
            if (!o) continue;
            auto* tool = o->GetComponent<game::CleaningTool>();
            if (!tool) Problem(std::string("tool ") + path + ": no CleaningTool");
            else if (tool->toolType != type)
                Problem(std::string("tool ") + path + ": toolType is " + game::ToString(tool->toolType) + ", not " +
                        game::ToString(type));
            rt_.Destroy(o);
        }
    }

    // Fingers are broad: the room as it opens, with every thing and tool in its place. A thing under
    // the touch minimum is still taken by a touch near it (the pointer's reach) unless another thing
    // to pick up is within that reach too: those are reported (not counted as problems).
    void Pickups(int room) {
        // Must be set before the load, so that the scene opens with this room.
        game::RoomScene::selectedRoom = room;
        size_t mark = engine::Log::Lines().size();
        if (!rt_.LoadSceneNow("Room")) return;
        // The frames let the room set itself up; the measures below need the things and tools
        // where the player first finds them.
        rt_.RunFrames(2);
        for (auto& e : ErrorsSince(mark)) Problem("Room" + std::to_string(room) + ": " + e);
        for (engine::Object* root : rt_.Roots()) SmallPickups("Room" + std::to_string(room), *root);
        if (engine::Object* anchors = rt_.Find("ImageBG/Room" + std::to_string(room))) Spots(room, *anchors);
        for (engine::Object* root : rt_.Roots()) Labels("Room" + std::to_string(room), *root, false);
    }

    // Where each thing that is placed belongs shows it: an end anchor of a thing that stays where
    // it is put draws the outline of what may end there (its sprite "<looks>.outline", the looks
    // joined by "+"); what goes into a holder lies inside the holder's picture. Two spots within a
    // finger's reach that take different things never show the same outline.
    void Spots(int room, engine::Object& anchors) {
        // Works in three steps: gather from the table what may end at each anchor, compare each
        // anchor's outline with that, then compare the spots with one another. Things that go into
        // a holder take no part in this and are checked by InsideHolder.
        const std::string roomName = "Room" + std::to_string(room);
        const game::RoomTable& table = *game::ItemsData::TableOf(room);
        std::map<std::string, std::set<std::string>> looks, takers; // per end anchor
        for (const auto& [key, d] : table) {
            if (!Placed(d) || InHolder(d)) continue;
            const std::vector<std::string> alts = game::SplitDropEmpty(d.END_POS_ANCHOR2);
            const std::vector<std::string> temps = game::SplitDropEmpty(d.TEMPLATE2);
            const std::string name = game::TemplateName(key);
            const bool changes = game::KindOf(d.ACTION).changesLook;
            // A thing whose look changes is outlined as it looks when finished, not as it starts.
            looks[d.END_POS_ANCHOR].insert(changes ? game::FinishedName(name) : name);
            takers[d.END_POS_ANCHOR].insert(key);
            for (size_t i = 0; i < alts.size(); ++i) {
                // The alternative anchors and TEMPLATE2 are parallel lists, the first template
                // belonging to the first anchor. When there are fewer templates than anchors, the
                // remaining ones fall back to the thing's own name.
                looks[alts[i]].insert(changes && i < temps.size() ? temps[i] : name);
                takers[alts[i]].insert(key);
            }
        }
        for (const auto& [key, d] : table)
            if (Placed(d) && InHolder(d)) InsideHolder(roomName, key, d, anchors);
        struct Spot {
            std::string anchor;
            const engine::SpriteRenderer* outline;
        };
        std::vector<Spot> spots;
        for (const auto& [anchor, names] : looks) {
            engine::Transform* at = anchors.GetTransform().Find(anchor);
            if (!at) continue; // reported with the anchors
            auto* outline = at->GetObject().GetComponent<engine::SpriteRenderer>();
            if (!outline || !outline->sprite) {
                Problem(roomName + ": " + *takers[anchor].begin() + " has no drawn spot: its end anchor " + anchor +
                        " shows no outline");
                continue;
            }
            std::string expected;
            // The set is sorted, so the joined name does not depend on the table's order: "mug"
            // and "cup" at one anchor always give "cup+mug.outline". The drawing's file has to be
            // named in that same order.
            for (const std::string& n : names) expected += (expected.empty() ? "" : "+") + n;
            expected += ".outline";
            const std::string& path = outline->sprite->path;
            // Compares the last part of the path only. For a path without a slash `rfind` gives
            // `npos`, and adding 1 wraps to 0, so the whole path is compared.
            if (path.substr(path.rfind('/') + 1) != expected)
                Problem(roomName + ": end anchor " + anchor + " shows " + path + ", not the outline " + expected);
            // A spot with a wrongly named outline is kept as well, since it may still be mistaken
            // for a neighbour.
            spots.push_back({anchor, outline});
        }
        for (size_t i = 0; i < spots.size(); ++i)
            for (size_t k = i + 1; k < spots.size(); ++k) {
                const Spot &a = spots[i], &b = spots[k];
                float apart =
                    engine::Distance(a.outline->GetTransform().Position(), b.outline->GetTransform().Position());
                // Two near spots with the same look do no harm when they take exactly the same
                // things, as either is then right for the player. The comparison of the drawings
                // comes last, being the costliest of the three.
                if (apart >= FingerReach || takers[a.anchor] == takers[b.anchor] || !SameLook(*a.outline, *b.outline))
                    continue;
                std::ostringstream line;
                line << roomName << ": end anchors " << a.anchor << " and " << b.anchor << ", " << std::fixed
                     << std::setprecision(2) << apart << " apart, take different things and show the same outline "
                     << a.outline->sprite->path;
                Problem(line.str());
            }
    }

    static constexpr float FingerReach = 2.5f; // world units: a neighbour a player may take for the spot

    static bool Placed(const game::ItemData& d) { return game::KindOf(d.ACTION).placed; }
    // Goes away with its holder or vanishes into it: its spot is the holder's picture.
    static bool InHolder(const game::ItemData& d) {
        return !d.ITEM_HOLDER.empty() && (d.DESTROY_WITH_I_H || d.END_SCALE_FACTOR < 0.01f);
    }
    static bool SameLook(const engine::SpriteRenderer& a, const engine::SpriteRenderer& b) {
        // Drawings are compared by content, so two files with the same art count as one look even
        // though they are separate sprites.
        return a.sprite == b.sprite ||
               (a.sprite->drawing && b.sprite->drawing && *a.sprite->drawing == *b.sprite->drawing);
    }

    void InsideHolder(const std::string& roomName, const std::string& key, const game::ItemData& d,
                      engine::Object& anchors) {
        engine::Transform* end = anchors.GetTransform().Find(d.END_POS_ANCHOR);
        engine::Object* holder = nullptr;
        // Holders are searched among the direct children of the anchors, where things stand once
        // the room has opened, so this needs the scene that Pickups loaded. The Item test passes
        // over mere decoration with the same name.
        for (auto& anchor : anchors.Children())
            for (auto& child : anchor->Children())
                if (child->Name() == d.ITEM_HOLDER && child->GetComponent<game::Item>()) holder = child.get();
        auto* picture = holder ? holder->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!end || !picture || !picture->sprite) return; // reported with the anchors and templates
        engine::Vec2 size = picture->sprite->SizeInUnits(), pivot = picture->sprite->pivot;
        // The end point is brought into the holder's own space, which lets a plain rectangle test
        // work however the holder is turned or scaled.
        engine::Vec3 local = holder->GetTransform().InverseTransformPoint(end->Position());
        // The pivot is a fraction of the picture, measured from its lower left corner: a picture 2
        // by 1 with its pivot at 0.5, 0.5 reaches from -1 to 1 and from -0.5 to 0.5. A point
        // exactly on the edge counts as inside.
        const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
        if (local.x < left || local.x > left + size.x || local.y < bottom || local.y > bottom + size.y)
            Problem(roomName + ": " + key + " goes into " + d.ITEM_HOLDER + " but its end anchor " + d.END_POS_ANCHOR +
                    " lies outside the holder's picture");
    }

    // A label is drawn level under its thing: in every language its tag fits its picture, and where
    // a thing starts its capitals stand at least MinLabelCap reference pixels high.
    void Labels(const std::string& roomName, engine::Object& o, bool help) {
        // Once true it is handed down to all descendants, so everything under the help picture is
        // freed from the minimum letter height, though not from the clipping test.
        help = help || o.Name() == "HelpImageBG";
        for (auto& child : o.Children()) Labels(roomName, *child, help);
        auto* label = o.GetComponent<engine::SpriteRenderer>();
        if (!label || !label->upright || !label->sprite || !label->sprite->drawing) return;
        const nlohmann::json& art = *label->sprite->drawing;
        if (!art.contains("shapes") || !art["shapes"].is_array()) return;
        const engine::Affine2 m = o.GetTransform().LocalToWorld();
        auto* camera = engine::Camera::Main(rt_);
        // The root of the determinant is the length scale of the transform and is not disturbed by
        // rotation. At scale 0.5, with 100 pixels per unit in the sprite and 50 on screen, one
        // drawing pixel shows as 0.25, so capitals 60 high appear as 15 and pass, while 50 gives
        // 12.5 and is reported. Without a camera, 100 pixels per unit are assumed.
        const float shown = std::sqrt(std::abs(m.a * m.d - m.b * m.c)) / label->sprite->pixelsPerUnit *
                            (camera ? camera->PixelsPerUnit() : 100);
        const engine::Strings& strings = rt_.Texts();
        for (const nlohmann::json& shape : art["shapes"]) {
            if (!shape.is_object() || !shape.contains("tag") || !shape["tag"].is_string()) continue;
            const std::string key = shape["tag"];
            const std::string of = " of " + o.GetTransform().Parent()->GetObject().Path();
            if (!strings.IsKey(key))
                Problem(roomName + ": the label" + of + " names " + key + ", which no strings table has");
            for (const engine::TextTable& table : strings.Tables()) {
                auto laid = engine::LayOutTag(shape, strings.TextIn(table.code, key), fonts_.get());
                if (!laid) {
                    Problem(roomName + ": the label" + of + ": " + laid.Message());
                    return;
                }
                const engine::TagLayout& t = laid.Value();
                const std::string what = roomName + ": the label '" + t.text + "' (" + table.code + ")" + of;
                // Half a pixel of slack on every side keeps rounding in the layout from being
                // reported as clipping.
                if (t.plate.x < -0.5f || t.plate.y < -0.5f || t.plate.x + t.plate.width > label->sprite->width + 0.5f ||
                    t.plate.y + t.plate.height > label->sprite->height + 0.5f)
                    Problem(what + " is clipped: its tag is bigger than its picture");
                const float cap = t.extent.capHeight * shown;
                // Height is judged on the English text alone, so a label with low capitals is
                // listed once and not again for each language; clipping is judged in all of them.
                if (!help && cap < MinLabelCap && table.code == engine::Strings::Fallback) {
                    std::ostringstream line;
                    line << what << " has capitals " << std::fixed << std::setprecision(1) << cap
                         << " px high at 1920 x 1080, under " << MinLabelCap;
                    Problem(line.str());
                }
            }
        }
    }

    static constexpr float MinLabelCap = 14;

    static bool Pickable(const engine::Object& o) {
        return o.GetComponent<game::Item>() || o.GetComponent<game::CleaningTool>();
    }

    void SmallPickups(const std::string& roomName, engine::Object& o) {
        // An inactive object ends the walk for its whole branch, since nothing below it can be
        // touched. This differs from the text and label checks, which look at switched-off objects
        // too.
        if (!o.ActiveSelf()) return;
        for (auto& child : o.Children()) SmallPickups(roomName, *child);
        float side = PickupSide(o);
        auto* collider = o.GetComponent<engine::Collider2D>();
        // A side of 0 means PickupSide found neither a box nor a circle, so there is no size to
        // judge. Things at or above the minimum are left out as well.
        if (!Pickable(o) || !collider || !collider->Enabled() || side <= 0 || side >= engine::MinPickupSize) return;
        engine::Vec2 min, max;
        collider->WorldBounds(min, max);
        std::string crowding;
        // The circle has the minimum pick-up size as its diameter and stands at the middle of the
        // thing's bounds. Neighbours count only when they can be picked up themselves; the thing's
        // own collider is skipped.
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll((min + max) * 0.5f, engine::MinPickupSize / 2))
            if (&c->GetObject() != &o && Pickable(c->GetObject())) crowding += " " + c->GetObject().Name();
        // Counted before the look at the neighbours, so the crowded things in the summary are a
        // part of this number and not an addition to it.
        ++smallPickups_;
        if (crowding.empty()) return;
        out_ << roomName << ": " << o.Path() << ": pick-up area " << side << " world units across, under "
             << engine::MinPickupSize << ", with within reach:" << crowding << "\n";
        ++crowdedPickups_;
    }

    engine::Runtime& rt_;
    std::ostream& out_;
    // One cache for the whole run, shared by the character, wrapping and label measures.
    std::shared_ptr<engine::FontCache> fonts_ = engine::MakeFontCache(); // for the texts' measures
    int smallPickups_ = 0, crowdedPickups_ = 0;
    int problems_ = 0;
    int scenes_ = 0;
    int templates_ = 0;
};

} // namespace

// Returns the number of problems, so 0 means the content passed. When the scratch folder cannot be
// made nothing is checked, and the result is 1 so that this does not look like a pass.
int CheckContent(const std::filesystem::path& assets, std::ostream& out) {
    // A store of its own, in a folder nobody else can have prepared: checking never touches the
    // player's settings.
    auto scratch = engine::ScratchFolder::Make("tidyrooms-check");
    if (!scratch) {
        out << "content check: " << scratch.Message() << "\n";
        return 1;
    }
    // Keeps the engine's log lines from mixing with the report. They are still collected in
    // `Log::Lines()`, which ErrorsSince depends on.
    engine::Log::SetConsoleEnabled(false);
    int problems = 0;
    {
        // The runtime lives in a block of its own: it is gone before the console log is switched
        // on again and before the scratch folder's owner, declared earlier, is released.
        engine::RuntimeOptions ro;
        ro.assetsDir = assets;
        ro.saveDir = scratch.Value()->Path();
        // A fixed seed makes anything random in a room come out the same on each run, so that
        // reports can be compared.
        ro.seed = 1;
        engine::Runtime rt(ro, MakeRegistry());
        ResetGameState();
        Checker check(rt, out);
        // Errors in the project files come first, as they may explain problems that follow.
        for (auto& e : rt.GetAssets().ProjectErrors()) check.Problem(e);
        check.Strings();
        check.Scenes();
        check.Ads();
        check.Rooms();
        for (const std::string& problem : PictureProblems(rt)) check.Problem(problem);
        check.Summary();
        // Copied out because the checker ends with this block.
        problems = check.Problems();
    }
    engine::Log::SetConsoleEnabled(true);
    return problems;
}

} // namespace app
