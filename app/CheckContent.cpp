#include "app/CheckContent.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "app/CheckPictures.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/input/InputDispatch.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Files.h"
#include "engine/render/Sprite.h"
#include "game/content/TableRules.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"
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
    std::vector<std::string> out;
    const auto& lines = engine::Log::Lines();
    for (size_t i = mark; i < lines.size(); ++i)
        if (lines[i].level == engine::LogLevel::Error) out.push_back(lines[i].text);
    return out;
}

// The smaller side of what catches the pointer on an object, in world units (0: nothing does).
float PickupSide(engine::Object& o) {
    if (auto* box = o.GetComponent<engine::BoxCollider2D>()) {
        engine::Vec2 half = box->WorldHalfExtents();
        return 2 * std::min(std::abs(half.x), std::abs(half.y));
    }
    if (auto* circle = o.GetComponent<engine::CircleCollider2D>()) return 2 * circle->WorldRadius();
    return 0;
}

class Checker {
public:
    Checker(engine::Runtime& rt, std::ostream& out) : rt_(rt), out_(out) {}

    void Problem(const std::string& line) {
        out_ << line << "\n";
        ++problems_;
    }
    int Problems() const { return problems_; }

    void Scenes() {
        for (const auto& [scene, names] : FlowScenes())
            if (!rt_.GetAssets().HasScene(scene))
                Problem("there is no scene " + scene + " (scenes/" + scene + ".json)");
        for (const std::string& scene : rt_.GetAssets().SceneNames()) {
            size_t mark = engine::Log::Lines().size();
            if (auto r = rt_.LoadSceneNow(scene); !r) Problem(r.Message());
            for (auto& e : ErrorsSince(mark)) Problem("scene " + scene + ": " + e);
            if (auto flow = FlowScenes().find(scene); flow != FlowScenes().end())
                for (const std::string& name : flow->second)
                    if (!SceneHolds(name))
                        Problem("scene " + scene + ": no object " + name + " (the game looks it up)");
            ++scenes_;
        }
    }

    // The ads settings file: an object of texts and two networks' settings.
    void Ads() {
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
            if (key == "firstNetwork" || key == "secondNetwork") {
                if (auto parsed = game::SimulatedAdSettings::FromJson(value); !parsed)
                    Problem("ads.json: " + key + ": " + parsed.Message());
            } else if (key != "//" && !value.is_string()) {
                Problem("ads.json: " + key + ": expected a text, found " + engine::JsonKindName(value));
            }
        }
    }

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

    void Summary() const {
        if (smallPickups_ > 0)
            out_ << smallPickups_ << " things to pick up are smaller than " << engine::MinPickupSize
                 << " world unit across; a touch near them takes them, except near the " << crowdedPickups_
                 << " listed, whose neighbours are within reach\n";
        out_ << "content check: " << problems_ << (problems_ == 1 ? " problem" : " problems") << " in " << scenes_
             << " scenes, " << game::RoomCount << " rooms and " << templates_ << " templates\n";
    }

private:
    // The scenes the game goes through and the objects it finds in each by name.
    static const std::map<std::string, std::vector<std::string>>& FlowScenes() {
        static const std::map<std::string, std::vector<std::string>> scenes = [] {
            std::map<std::string, std::vector<std::string>> s = {
                {game::StartupScene, {}},
                {"Splash", {}},
                {"Home", {"Canvas", "Canvas/BlockAll", "PopUps/PopUpRate"}},
                {"Map", {"Canvas", "Canvas/BlockAll"}},
                {"Room", {"Canvas", "ActiveTool", "GLOW", "TopLeftBorder", "Tool01Mask", "Tool02Mask", "Tool03Mask"}},
            };
            for (int room = 1; room <= game::RoomCount; ++room)
                s["Map"].push_back("ButtonPlayRoom" + std::to_string(room));
            return s;
        }();
        return scenes;
    }

    // Whether an object with this name or path ending is in the scene, active or not.
    bool SceneHolds(const std::string& name) const {
        const std::vector<engine::Object*> roots = rt_.Roots();
        std::vector<const engine::Object*> open(roots.begin(), roots.end());
        while (!open.empty()) {
            const engine::Object* o = open.back();
            open.pop_back();
            std::string path = "/" + o->Path();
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
        const float radius = game::Item().SnapItemOffset;
        std::set<std::pair<std::string, std::string>> reported;
        for (const auto& [key, d] : table) {
            if (d.ACTION != game::ItemActionType::move && d.ACTION != game::ItemActionType::moveAndChangeSprite)
                continue;
            std::vector<std::string> names = game::SplitDropEmpty(d.END_POS_ANCHOR2);
            if (!d.END_POS_ANCHOR.empty()) names.insert(names.begin(), d.END_POS_ANCHOR);
            for (size_t i = 0; i < names.size(); ++i)
                for (size_t k = i + 1; k < names.size(); ++k) {
                    engine::Transform* a = anchors.GetTransform().Find(names[i]);
                    engine::Transform* b = anchors.GetTransform().Find(names[k]);
                    if (!a || !b || names[i] == names[k]) continue;
                    float apart = engine::Distance(a->Position(), b->Position());
                    if (apart >= radius || !reported.insert(std::minmax(names[i], names[k])).second) continue;
                    std::ostringstream line;
                    line << roomName << ": anchors " << names[i] << " and " << names[k] << " are " << std::fixed
                         << std::setprecision(2) << apart << " apart, within the drop radius " << radius;
                    Problem(line.str());
                }
        }
    }

    void Room(int room) {
        game::ItemsData::Init(room);
        const game::RoomTable& table = *game::ItemsData::ActiveRoom;
        for (auto& p : game::CheckTableRules(room, table)) Problem(p);
        const std::string roomName = "Room" + std::to_string(room);
        const game::RoomNeeds needs = game::NeedsOf(room, table);
        for (const std::string& path : needs.templates) Template(roomName, path);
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
        if (tut->F1Start && !tut->F1Start->GetTransform().Find("Tool01Mask"))
            Problem("tutorial: F1Start has no child Tool01Mask");
        if (tut->animPointer && !tut->animPointer->GetTransform().Parent())
            Problem("tutorial: the hand has no overlay above it");
    }

    engine::Object* Template(const std::string& roomName, const std::string& path) {
        ++templates_;
        size_t mark = engine::Log::Lines().size();
        engine::Object* o = rt_.Instantiate(path);
        auto errors = ErrorsSince(mark);
        if (!o) Problem(roomName + ": no template " + path);
        else
            for (auto& e : errors) Problem(roomName + ": template " + path + ": " + e);
        if (o) rt_.Destroy(o);
        rt_.RunFrames(0);
        return o;
    }

    void Tools() {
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
        game::RoomScene::selectedRoom = room;
        size_t mark = engine::Log::Lines().size();
        if (!rt_.LoadSceneNow("Room")) return;
        rt_.RunFrames(2);
        for (auto& e : ErrorsSince(mark)) Problem("Room" + std::to_string(room) + ": " + e);
        for (engine::Object* root : rt_.Roots()) SmallPickups("Room" + std::to_string(room), *root);
    }

    static bool Pickable(const engine::Object& o) {
        return o.GetComponent<game::Item>() || o.GetComponent<game::CleaningTool>();
    }

    void SmallPickups(const std::string& roomName, engine::Object& o) {
        if (!o.ActiveSelf()) return;
        for (auto& child : o.Children()) SmallPickups(roomName, *child);
        float side = PickupSide(o);
        auto* collider = o.GetComponent<engine::Collider2D>();
        if (!Pickable(o) || !collider || !collider->Enabled() || side <= 0 || side >= engine::MinPickupSize) return;
        engine::Vec2 min, max;
        collider->WorldBounds(min, max);
        std::string crowding;
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll((min + max) * 0.5f, engine::MinPickupSize / 2))
            if (&c->GetObject() != &o && Pickable(c->GetObject())) crowding += " " + c->GetObject().Name();
        ++smallPickups_;
        if (crowding.empty()) return;
        out_ << roomName << ": " << o.Path() << ": pick-up area " << side << " world units across, under "
             << engine::MinPickupSize << ", with within reach:" << crowding << "\n";
        ++crowdedPickups_;
    }

    engine::Runtime& rt_;
    std::ostream& out_;
    int smallPickups_ = 0, crowdedPickups_ = 0;
    int problems_ = 0;
    int scenes_ = 0;
    int templates_ = 0;
};

} // namespace

int CheckContent(const std::filesystem::path& assets, std::ostream& out) {
    // A store of its own, in a folder nobody else can have prepared: checking never touches the
    // player's settings.
    auto scratch = engine::ScratchFolder::Make("tidyrooms-check");
    if (!scratch) {
        out << "content check: " << scratch.Message() << "\n";
        return 1;
    }
    engine::Log::SetConsoleEnabled(false);
    int problems = 0;
    {
        engine::RuntimeOptions ro;
        ro.assetsDir = assets;
        ro.saveDir = scratch.Value()->Path();
        ro.seed = 1;
        engine::Runtime rt(ro, MakeRegistry());
        ResetGameState();
        Checker check(rt, out);
        for (auto& e : rt.GetAssets().ProjectErrors()) check.Problem(e);
        check.Scenes();
        check.Ads();
        check.Rooms();
        for (const std::string& problem : PictureProblems(rt)) check.Problem(problem);
        check.Summary();
        problems = check.Problems();
    }
    engine::Log::SetConsoleEnabled(true);
    return problems;
}

} // namespace app
