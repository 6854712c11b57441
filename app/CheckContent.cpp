#include "app/CheckContent.h"

#include <ostream>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "game/content/TableRules.h"
#include "game/room/CleaningTool.h"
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

class Checker {
public:
    Checker(engine::Runtime& rt, std::ostream& out) : rt_(rt), out_(out) {}

    void Problem(const std::string& line) {
        out_ << line << "\n";
        ++problems_;
    }
    int Problems() const { return problems_; }

    void Scenes() {
        for (const std::string& scene : rt_.GetAssets().SceneNames()) {
            size_t mark = engine::Log::Lines().size();
            if (auto r = rt_.LoadSceneNow(scene); !r) Problem(r.Message());
            for (auto& e : ErrorsSince(mark)) Problem("scene " + scene + ": " + e);
            ++scenes_;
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
    }

    void Summary() const {
        out_ << "content check: " << problems_ << (problems_ == 1 ? " problem" : " problems") << " in " << scenes_
             << " scenes, " << game::RoomCount << " rooms and " << templates_ << " templates\n";
    }

private:
    void Room(int room) {
        game::ItemsData::Init(room);
        const game::RoomTable& table = *game::ItemsData::ActiveRoom;
        for (auto& p : game::CheckTableRules(room, table)) Problem(p);
        const std::string roomName = "Room" + std::to_string(room);
        const game::RoomNeeds needs = game::NeedsOf(room, table);
        for (const std::string& path : needs.templates) Template(roomName, path);
        for (auto [group, names] : {std::pair{"ImageBG", &needs.anchors}, std::pair{"HelpImageBG", &needs.helpAnchors}}) {
            engine::Object* parent = rt_.Find(std::string(group) + "/" + roomName);
            if (!parent) {
                Problem(roomName + ": no object " + group + "/" + roomName + " in the room scene");
                continue;
            }
            for (const std::string& anchor : *names)
                if (!parent->GetTransform().Find(anchor))
                    Problem(roomName + ": no anchor " + std::string(group) + "/" + roomName + "/" + anchor);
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
        const std::pair<const char*, bool> refs[] = {
            {"animPointer", bool(tut->animPointer)}, {"btnHints", bool(tut->btnHints)}, {"F1Start", bool(tut->F1Start)},
            {"F1End", bool(tut->F1End)},             {"F2Start", bool(tut->F2Start)},   {"F3Start", bool(tut->F3Start)},
            {"F3End", bool(tut->F3End)},             {"F4Start", bool(tut->F4Start)}};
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

    engine::Runtime& rt_;
    std::ostream& out_;
    int problems_ = 0;
    int scenes_ = 0;
    int templates_ = 0;
};

} // namespace

int CheckContent(const std::filesystem::path& assets, std::ostream& out) {
    // A store of its own: checking never touches the player's settings.
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("tidyrooms-check-" + std::to_string(::getpid()));
    engine::Log::SetConsoleEnabled(false);
    int problems = 0;
    {
        engine::RuntimeOptions ro;
        ro.assetsDir = assets;
        ro.saveDir = scratch;
        ro.seed = 1;
        engine::Runtime rt(ro, MakeRegistry());
        ResetGameState();
        Checker check(rt, out);
        for (auto& e : rt.GetAssets().ProjectErrors()) check.Problem(e);
        check.Scenes();
        check.Rooms();
        check.Summary();
        problems = check.Problems();
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    engine::Log::SetConsoleEnabled(true);
    return problems;
}

} // namespace app
