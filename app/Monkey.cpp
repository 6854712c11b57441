#include "app/Monkey.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsManager.h"
#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/state/GameData.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

Monkey::Monkey(engine::Runtime& runtime, uint64_t seed, int events, double skill)
    : runtime_(runtime), rng_(seed), events_(events), skill_(skill) {
    (void)runtime_.Service<engine::Input>();
    // The runtime calls this object from here on, until the destructor takes it out again, so the
    // runtime must outlive the monkey.
    runtime_.AddSystem(this);
    // Progress saved before the run counts too: with a stored LastLevel of 4, a file that later
    // says 3 is a failure.
    maxStoredLevel_ = runtime_.Settings().GetInt("LastLevel", 1);
}

Monkey::~Monkey() { runtime_.RemoveSystem(this); }

namespace {

// The longest stretch in which the tutorial takes no move: from the accepted tap through the
// hand's fade, the pause at the item and the whole drag demonstration (about 7.7 s); a little more.
constexpr double MaxSecondsWithoutMoves = 8.5;
// The longest a room may be paused or take no input with nothing on screen to say why: the longest
// of its own holds is the 3 s after a resume.
constexpr double MaxSecondsHeld = 8;

bool HasMenuAbove(const engine::Object& o) {
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (t->GetObject().GetComponent<game::Menu>()) return true;
    return false;
}

} // namespace

game::RoomScene* Monkey::Room() const {
    for (engine::Object* camera : runtime_.FindWithTag("MainCamera"))
        if (auto* room = camera->GetComponent<game::RoomScene>()) return room;
    return nullptr;
}

bool Monkey::RoomBlocked() const {
    engine::Object* block = runtime_.Find("Canvas/BlockAll");
    auto* group = block ? block->GetComponent<engine::CanvasGroup>() : nullptr;
    return group && group->blocksRaycasts;
}

// A pop-up, an advertisement or a hint on screen: what the player sees while the room waits.
bool Monkey::SomethingShown() const {
    if (!game::Menu::OpenMenus().empty()) return true;
    if (game::AdsManager* ads = game::AdsManager::Instance(runtime_); ads && ads->AdOnScreen()) return true;
    const game::RoomScene* room = Room();
    return room && room->bHintActivated;
}

// Whether the tutorial would take some move now: the move of its current step, when what it needs
// is there (outside the tutorial any move is taken).
bool Monkey::RoomTakesMoves() const {
    using game::Tutorial;
    using game::TutorialStep;
    if (!Tutorial::bTutorial || game::GameData::TutorialShown != 0) return true;
    const Tutorial* tut = Tutorial::Instance.Get();
    if (!tut) return false;
    switch (Tutorial::TutorialPhase) {
    case TutorialStep::ToolDrag: {
        engine::Transform* mask = tut->F1Start ? tut->F1Start->GetTransform().Find("Tool01Mask") : nullptr;
        return mask && mask->ChildCount() > 0;
    }
    case TutorialStep::TapWait: return Tutorial::ChildCount(tut->F2Start) > 0;
    case TutorialStep::DragWait: return Tutorial::ChildCount(tut->F3Start) == 1;
    case TutorialStep::HintWait: return tut->btnHints && tut->btnHints->IsInteractable();
    default: return false;
    }
}

void Monkey::CheckRoomTakesMoves() {
    const double now = runtime_.GetTime().Seconds();
    const bool shown = SomethingShown();
    const bool held = game::RoomScene::bPause || RoomBlocked();
    // Paused or blocked with nothing shown: a room that ignores the player and does not say why.
    if (shown || !held) {
        lastFree_ = now;
        heldReported_ = false;
    } else if (now - lastFree_ > MaxSecondsHeld && !heldReported_) {
        heldReported_ = true;
        Fail("room " + std::to_string(game::RoomScene::selectedRoom) + " has been " +
             (game::RoomScene::bPause ? "paused" : "blocked") + " for " +
             std::to_string(static_cast<int>(now - lastFree_)) + " s with no pop-up, advert or hint shown");
    }
    // The tutorial's own waits: a step must not wait for a move it cannot take.
    if (shown || held || RoomTakesMoves()) {
        lastTakingMoves_ = now;
        stallReported_ = false;
    } else if (now - lastTakingMoves_ > MaxSecondsWithoutMoves && !stallReported_) {
        stallReported_ = true;
        Fail("room " + std::to_string(game::RoomScene::selectedRoom) + " has taken no move for " +
             std::to_string(static_cast<int>(now - lastTakingMoves_)) + " s (tutorial step " +
             std::to_string(static_cast<int>(game::Tutorial::TutorialPhase)) + ")");
    }
}

Vec2 Monkey::Screen(Vec3 world) const {
    engine::Camera* cam = engine::Camera::Main();
    Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3{};
    return {s.x, s.y};
}

Vec3 Monkey::RandomWorldPoint() {
    std::uniform_real_distribution<float> x(-9.6f, 9.6f), y(-5.4f, 5.4f);
    return {x(rng_), y(rng_), 0};
}

void Monkey::Fail(const std::string& what) {
    // A rule that stays broken fails again at each check, so the list stops at 50 entries. The
    // number is that of gestures begun so far, which during a drag includes the drag itself.
    if (failures_.size() < 50) failures_.push_back("after event " + std::to_string(sent_) + ": " + what);
}

void Monkey::CheckPopUps() {
    std::vector<game::Menu*> open = game::Menu::OpenMenus();
    std::vector<std::string> names;
    for (game::Menu* m : open) names.push_back(m->GetObject().Name());
    if (open.size() > 1) {
        std::string all;
        for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
        Fail("two pop-ups open at once: " + all);
    }
    auto isOpen = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // A level's end holds the room for good: nothing plays, and no time is given, under it.
    if (runtime_.ActiveSceneName() == "Room" && !endReported_)
        for (std::string_view end : {"PopUpLevelCompleted", "PopUpWIN", "PopUpLevelFailed"}) {
            const bool timeGiven = end == "PopUpLevelFailed" && game::GameData::TimeLeft > 0;
            if (!isOpen(std::string(end)) || (game::RoomScene::bPause && !timeGiven)) continue;
            endReported_ = true;
            Fail(std::string(end) + " is open with the room " + (game::RoomScene::bPause ? "paused" : "playing") +
                 " and " + std::to_string(game::GameData::TimeLeft) + " s left");
        }
    for (const std::string& entry : game::EscapeButtonManager::EscapeButonFunctionStack) {
        const std::string popUp = entry.starts_with("ClosePopUpMenuEsc*") ? entry.substr(entry.find('*') + 1)
                                  : entry == "btnCloseMoreAppsClick"      ? "PopUpCrossPromotion"
                                                                          : "";
        if (!popUp.empty() && !isOpen(popUp)) Fail("the back key holds \"" + entry + "\" for a closed pop-up");
    }
}

// Held over a whole frame, the room's clock must not have moved in it.
void Monkey::CheckClock() {
    auto* ads = game::AdsManager::Instance(runtime_);
    const bool held = !game::Menu::OpenMenus().empty() || (ads && ads->AdOnScreen()) || game::Tutorial::bTutorial;
    const int left = game::GameData::TimeLeft;
    // Both this check and the one before must have found the room held, since the clock may
    // rightly count in a frame where the hold begins or ends. Held twice, 90 to 89 fails. In a
    // fresh level lastTimeLeft_ may still belong to the previous room.
    if (!freshLevel_ && roomHeld_ && held && left < lastTimeLeft_)
        Fail("the clock counted from " + std::to_string(lastTimeLeft_) + " to " + std::to_string(left) +
             " while the room was held");
    roomHeld_ = held;
    lastTimeLeft_ = left;
}

void Monkey::Check() {
    using game::GameData;
    // A new scene (a replay loads the same one again) is a new level.
    engine::Object* camera =
        runtime_.FindWithTag("MainCamera").empty() ? nullptr : runtime_.FindWithTag("MainCamera").front();
    if (camera != sceneCamera_.Get() || runtime_.ActiveSceneName() != lastScene_) {
        sceneCamera_ = camera;
        freshLevel_ = true;
        lastScene_ = runtime_.ActiveSceneName();
        ++loads_;
        ended_ = false;
        lastTakingMoves_ = lastFree_ = runtime_.GetTime().Seconds();
        endReported_ = false;
        return; // the new room resets its counters in its first frame, after this check
    }
    const std::string& menu = game::MenuManager::activeMenu;
    if (!ended_ && (menu == "PopUpLevelCompleted" || menu == "PopUpWIN" || menu == "PopUpLevelFailed")) {
        ended_ = true;
        ++levelEnds_;
    }
    CheckPopUps();
    if (runtime_.ActiveSceneName() == "Room") {
        CheckClock();
        if (GameData::CompletedTasks > GameData::TotalTasks)
            Fail(std::to_string(GameData::CompletedTasks) + " tasks done of " + std::to_string(GameData::TotalTasks));
        if (GameData::CompletedTasks < lastCompleted_ && !freshLevel_) Fail("the task count went down");
        lastCompleted_ = GameData::CompletedTasks;
        freshLevel_ = false;
        CheckRoomTakesMoves();
        for (int left : game::RoomScene::ToolActionsLeft)
            if (left < 0) Fail("a tool's dirt count is below zero");

        std::vector<game::CleaningTool*> tools;
        std::vector<game::Item*> items;
        for (engine::Object* root : runtime_.Roots()) {
            root->GetComponentsInChildren(tools, false);
            root->GetComponentsInChildren(items, false);
        }
        int out = 0;
        for (auto* t : tools)
            if (t->StartParent && t->GetTransform().Parent() != &t->StartParent->GetTransform()) ++out;
        if (out > 1) Fail(std::to_string(out) + " tools out of their slots");
        for (auto* item : items) {
            if (!item->Enabled() || item->bDrag || item->bMovingBack || item->bTaskCompleted) continue;
            Vec3 p = item->GetTransform().Position();
            if (p.x < game::Item::LeftBorder - 0.01f || p.y > game::Item::TopBorder + 0.01f)
                Fail(item->GetObject().Path() + " rests outside the room at " + engine::ToString(p));
        }
    }
    // Read as the store reads it: a pipe put in its place must not hold the run.
    engine::FileRead read = engine::ReadPlainFile(runtime_.Settings().File(), engine::SettingsStore::MaxFileBytes);
    if (read.status != engine::FileRead::Status::Missing && read.status != engine::FileRead::Status::Unreadable) {
        auto parsed = engine::ParseJsonText(read.text);
        if (read.status != engine::FileRead::Status::Read || !parsed || !parsed.Value().is_object()) {
            Fail("the settings file cannot be read");
        } else {
            const nlohmann::json& j = parsed.Value();
            int stored =
                j.contains("LastLevel") && engine::IsIntNumber(j["LastLevel"]) ? engine::ToInt(j["LastLevel"]) : 1;
            // The map's "start over", once confirmed, locks the rooms again on purpose.
            const bool startedOver = stored == 1 && GameData::LastLevel == 1 && runtime_.ActiveSceneName() == "Map";
            if (startedOver) maxStoredLevel_ = 1;
            if (stored < maxStoredLevel_) Fail("the stored LastLevel went down to " + std::to_string(stored));
            maxStoredLevel_ = std::max(maxStoredLevel_, stored);
        }
    }
}

void Monkey::Next() {
    engine::Input& input = runtime_.Service<engine::Input>();
    if (away_) {
        runtime_.SendApplicationPause(false);
        away_ = false;
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<game::Item*> items;
    std::vector<game::CleaningTool*> tools;
    std::vector<engine::Button*> buttons;
    for (engine::Object* root : runtime_.Roots()) {
        root->GetComponentsInChildren(items, false);
        root->GetComponentsInChildren(tools, false);
        root->GetComponentsInChildren(buttons, false);
    }
    std::erase_if(items, [](game::Item* i) { return !i->Enabled(); });
    std::erase_if(buttons, [](engine::Button* b) { return !b->IsInteractable(); });

    auto startDrag = [&](Vec3 from, Vec3 to) {
        dragFrom_ = Screen(from);
        dragTo_ = Screen(to);
        input.PointerMove(dragFrom_);
        input.PointerDown(dragFrom_);
        dragging_ = true;
        dragFrame_ = 0;
        dragFrames_ = std::uniform_int_distribution<int>(2, 30)(rng_);
    };
    auto tap = [&](Vec3 at) {
        Vec2 s = Screen(at);
        input.PointerMove(s);
        input.PointerDown(s);
        input.PointerUp(s);
    };
    // Where a drag ends: near something that matters, or anywhere.
    auto target = [&]() -> Vec3 {
        double r = unit(rng_);
        if (r < 0.4 && !items.empty()) {
            game::Item* other = Pick(items);
            if (other->EndPosition) return other->EndPosition->GetTransform().Position();
            return other->GetTransform().Position();
        }
        if (r < 0.55)
            if (engine::Object* bin = runtime_.Find("Bin")) return bin->GetTransform().Position();
        return RandomWorldPoint();
    };

    // Now and then it gets things right: a thing to its place, rubbish to the bin, a tool to its dirt.
    auto rightPlace = [&](game::Item& item) -> Vec3 {
        if (item.itemActionType == game::ItemActionType::dispose)
            if (engine::Object* bin = runtime_.Find("Bin")) return bin->GetTransform().Position();
        if (item.EndPosition) return item.EndPosition->GetTransform().Position();
        return target();
    };
    auto dirtFor = [&](game::CleaningTool& tool) -> Vec3 {
        const std::string layer = "Tool" + std::to_string(tool.ToolNo) + "Interact";
        std::vector<game::Item*> dirt;
        for (auto* i : items)
            if (i->itemActionType == game::ItemActionType::clean &&
                runtime_.GetAssets().LayerName(i->GetObject().Layer()) == layer)
                dirt.push_back(i);
        return dirt.empty() ? target() : Pick(dirt)->GetTransform().Position();
    };

    // A burst: quick taps, as a person makes them, on whatever buttons are on screen now (those of
    // a pop-up first), the same one again or another.
    if (burst_ > 0) {
        std::vector<engine::Button*> onScreen, onPopUps;
        for (engine::Object* root : runtime_.Roots()) root->GetComponentsInChildren(onScreen, false);
        for (engine::Button* b : onScreen)
            if (HasMenuAbove(b->GetObject())) onPopUps.push_back(b);
        const auto& from = !onPopUps.empty() && unit(rng_) < 0.75 ? onPopUps : onScreen;
        if (engine::Button* b = Pick(from)) tap(b->GetTransform().Position());
        --burst_;
        ++sent_;
        nextAt_ = runtime_.GetTime().Seconds() + unit(rng_) * 0.2;
        return;
    }

    double r = unit(rng_);
    double pause = 0.05 + unit(rng_) * 0.6;
    if (r < 0.42 && !items.empty()) {
        game::Item* item = Pick(items);
        startDrag(item->GetTransform().Position(), unit(rng_) < skill_ ? rightPlace(*item) : target());
    } else if (r < 0.57 && !tools.empty()) {
        game::CleaningTool* tool = Pick(tools);
        startDrag(tool->GetTransform().Position(), unit(rng_) < skill_ ? dirtFor(*tool) : target());
    } else if (r < 0.72 && !items.empty()) tap(Pick(items)->GetTransform().Position());
    else if (r < 0.82 && !buttons.empty()) {
        tap(Pick(buttons)->GetTransform().Position());
        // Half of the button presses are the first of a quick burst of taps 0 to 0.2 s apart.
        if (unit(rng_) < 0.5) {
            burst_ = std::uniform_int_distribution<int>(1, 4)(rng_);
            pause = unit(rng_) * 0.2;
        }
    } else if (r < 0.87) input.KeyDown(engine::Key::Back);
    else if (r < 0.89) {
        runtime_.SendApplicationPause(true); // another app in front, until the next gesture
        away_ = true;
    } else if (r < 0.95) tap(RandomWorldPoint());
    else pause = 2 + unit(rng_) * 6; // a long look out of the window
    ++sent_;
    nextAt_ = runtime_.GetTime().Seconds() + pause;
}

void Monkey::DispatchInput(engine::Runtime&) {
    // Checked before any input goes out, so it sees the outcome of earlier gestures, and it goes
    // on after the last event has been sent.
    Check();
    if (dragging_) {
        engine::Input& input = runtime_.Service<engine::Input>();
        ++dragFrame_;
        // With dragFrames_ at 10, the third step lies 0.3 of the way along; the last step reaches
        // 1, so the release falls on dragTo_.
        float t = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames_);
        Vec2 at = dragFrom_ + (dragTo_ - dragFrom_) * std::min(1.0f, t);
        input.PointerMove(at);
        if (dragFrame_ >= dragFrames_) {
            input.PointerUp(at);
            dragging_ = false;
        }
        return;
    }
    // A drag under way is finished before Done is asked, so the last gesture is not cut off with
    // the pointer still down.
    if (Done() || runtime_.GetTime().Seconds() < nextAt_) return;
    Next();
}

} // namespace app
