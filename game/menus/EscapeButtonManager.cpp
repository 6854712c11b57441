/*
 * Turns a back press into a named call taken from a static stack of strings. SceneLoaded refills
 * the stack when a scene loads, AddEscapeButonFunction adds to it, and Update performs the top
 * entry unless the lock is on or an advertisement takes the key. bDisableEsc is the lock between
 * presses, and the DisableEsc routine opens it again.
 */
#include "game/menus/EscapeButtonManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "game/ads/AdsManager.h"
#include "game/scene/SceneObjects.h"

namespace game {

void EscapeButtonManager::Describe(engine::ComponentRegistry& registry) {
    registry.Register<EscapeButtonManager>("EscapeButtonManager")
        .Routine("DisableEsc", &EscapeButtonManager::DisableEsc);
}

// A parameter is joined to the name with a star: ClosePopUpMenuEsc with PopUpRate becomes
// ClosePopUpMenuEsc*PopUpRate. Update splits at the first star, so the name itself must not
// contain one.
void EscapeButtonManager::AddEscapeButonFunction(const std::string& functionName, const std::string& functionParam) {
    EscapeButonFunctionStack.push_back(functionParam.empty() ? functionName : functionName + "*" + functionParam);
}

void EscapeButtonManager::Awake() {
    // A second manager would handle every back press twice: only the first one stays.
    if (instance && instance.Get() != this) {
        Engine().Destroy(&GetObject());
        return;
    }
    instance = this;
    Engine().AddSceneLoadedListener(*this, [this](const std::string& scene) { SceneLoaded(scene); });
}

void EscapeButtonManager::Start() {
    if (instance.Get() == this) Engine().DontDestroyOnLoad(GetObject());
}

void EscapeButtonManager::SceneLoaded(const std::string& scene) {
    // The stack is static and outlives the scene, so entries left over would still be called in
    // the next one.
    EscapeButonFunctionStack.clear();
    bDisableEsc = false;
    if (scene == "Home") EscapeButonFunctionStack.push_back("ExitGame");
    else if (scene == "Map") EscapeButonFunctionStack.push_back("btnBackClick");
    else if (scene == "Room") EscapeButonFunctionStack.push_back("btnPauseClick");
}

void EscapeButtonManager::Update() {
    if (bDisableEsc || !Engine().Service<engine::Input>().GetKeyDown(engine::Key::Back)) return;
    // While an advertisement covers the game the key is the advertisement's.
    if (AdsManager* ads = AdsManager::Instance(Engine()); ads && ads->TakeBackKey()) {
        bDisableEsc = true;
        StartRoutine(&EscapeButtonManager::DisableEsc);
        return;
    }
    auto& stack = EscapeButonFunctionStack;
    if (!stack.empty()) {
        bDisableEsc = true;
        const std::string top = stack.back();
        if (size_t star = top.find('*'); star != std::string::npos) {
            const std::string method = top.substr(0, star), param = top.substr(star + 1);
            engine::Log::Info(method);
            if (method == "ClosePopUpMenuEsc") {
                // The entry is not removed here: ClosePopUpMenu takes it off by name when the call
                // arrives.
                if (engine::Object* canvas = Engine().Find(names::Canvas)) engine::SendMessage(*canvas, method, param);
            } else {
                SendToMainCamera(Engine(), method, param);
                // Searched for again from the top, since the call may have changed the stack; a
                // missing entry is no error.
                if (auto it = std::find(stack.rbegin(), stack.rend(), top); it != stack.rend())
                    stack.erase(std::next(it).base());
            }
        } else if (stack.size() == 1 && top == "btnPauseClick") {
            // The room's base entry stays, so the next back press finds it again.
            SendToMainCamera(Engine(), "btnPauseClick");
        } else {
            // Removed before the call, so that an entry pushed by the call is not the one popped.
            stack.pop_back();
            SendToMainCamera(Engine(), top);
        }
    }
    StartRoutine(&EscapeButtonManager::DisableEsc);
}

engine::Routine EscapeButtonManager::DisableEsc() {
    co_await engine::WaitForSeconds(2);
    bDisableEsc = false;
}

} // namespace game
