// The runtime: one running game. Owns the scene, the services (registry, assets, settings,
// clock, random, time, routines) and runs the frame loop.
//
// Frame order of Step():
//   1 input events   2 Start steps due   3 Update   4 routines and repeating invocations
//   5 LateUpdate     6 deferred destroys 7 drawing  8 end-of-frame routines
//   9 a requested scene load; the settings store's changes reach the disk.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/OutsideEvents.h"
#include "engine/base/Random.h"
#include "engine/base/Result.h"
#include "engine/core/Routine.h"
#include "engine/base/Time.h"

namespace engine {

class Assets;
class Clock;
class Component;
class ComponentRegistry;
class SettingsStore;
class Strings;

// Engine modules hooked into the frame (front ends, physics, audio, input).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // First thing in a step, before the frame's time moves on: still between two frames.
    virtual void BeforeFrame(Runtime&) {}
    virtual void DispatchInput(Runtime&) {}
    virtual void AfterLateUpdate(Runtime&) {}
    virtual void Draw(Runtime&) {}
    virtual void BeforeSceneUnload(Runtime&) {}
    // Last thing in a step: the frame is over, its scene load done.
    virtual void AfterFrame(Runtime&) {}
};

struct RuntimeOptions {
    std::filesystem::path assetsDir;
    // Folder of the settings file; empty: the user's preference folder.
    std::filesystem::path saveDir;
    std::optional<uint64_t> seed;
    // Frame step used by RunFrames/RunSeconds (headless).
    int64_t fixedStepMicros = 16'667;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options, std::unique_ptr<ComponentRegistry> registry);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Services.
    ComponentRegistry& Registry() { return *registry_; }
    Assets& GetAssets() { return *assets_; }
    SettingsStore& Settings() { return *settings_; }
    // The texts a player reads, in the current language.
    Strings& Texts() { return *strings_; }
    const Strings& Texts() const { return *strings_; }
    Clock& GetClock() { return *clock_; }
    // Returns the clock it replaces.
    std::unique_ptr<Clock> SetClock(std::unique_ptr<Clock> clock);
    Random& GetRandom() { return random_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scheduler& Routines() { return scheduler_; }
    const RuntimeOptions& Options() const { return options_; }
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // Engine modules' own state (sprite library, physics world, input, audio), made on first use
    // and owned by the runtime. T is default-constructible or takes the runtime.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Runtime&>) made = std::make_unique<T>(*this);
        else made = std::make_unique<T>();
        T& service = *made;
        serviceOrder_.reserve(serviceOrder_.size() + 1); // nothing below throws once the service is in
        std::unique_ptr<void, void (*)(void*)> owned(made.get(), [](void* p) { delete static_cast<T*>(p); });
        made.release();
        services_.emplace(std::type_index(typeid(T)), std::move(owned));
        serviceOrder_.push_back(std::type_index(typeid(T)));
        return service;
    }

    // Objects.
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // Instantiates a template by resource path; null (and an error in the log) when it cannot.
    Object* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    void Destroy(Object* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(Object& object);

    // Lookups see active objects only. A plain name matches anywhere (first in creation order);
    // "a/b" matches an object b whose parent is a; a leading "/" anchors the path at a root.
    Object* Find(std::string_view nameOrPath) const;
    std::vector<Object*> FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Object* root : Roots())
            if (auto t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    // Root objects: the scene's, then the ones that survive loads.
    std::vector<Object*> Roots() const;

    // Scenes.
    const std::string& ActiveSceneName() const { return sceneName_; }
    // Requests a load at the end of this frame; fails at once when there is no such scene.
    Result<void> LoadScene(std::string_view name);
    // Loads now (start-up, tests). Errors in the file are logged; returns false when it is missing.
    Result<void> LoadSceneNow(std::string_view name);
    bool IsSceneLoadPending() const { return pendingScene_.has_value(); }
    using SceneLoadedListener = std::function<void(const std::string&)>;
    void AddSceneLoadedListener(Component& owner, SceneLoadedListener listener);

    // Frames.
    void Step(int64_t dtMicros);
    void RunFrames(int frames);
    void RunSeconds(double seconds);
    // A quit asked for between frames (the window closed) is an outside event; one asked for by
    // the game while a frame runs is not.
    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }
    // The application went to the background (window unfocused or minimised, browser tab hidden)
    // or came back. Components hear OnApplicationPause only when the state changes.
    void SendApplicationPause(bool paused);
    bool ApplicationPaused() const { return applicationPaused_; }
    void SendApplicationQuit();

    // Components in creation order (for the frame loop and tools).
    size_t ComponentCount() const;

    // Who hears what comes from outside (a replay's recorder); none by default. Input reports
    // its events here as it dispatches them.
    void SetOutsideEventTap(OutsideEventTap* tap) { outsideTap_ = tap; }
    void HearOutside(OutsideEvent::Kind kind, Vec2 at = {});
    // Inside Step (between its first and last phase).
    bool Stepping() const { return stepping_; }

private:
    friend class Object;
    friend class Component;
    friend class Transform;

    void RegisterComponent(Component& c);
    void Awaken(Object& root);
    void Activate(Object& object);
    void Deactivate(Object& object);
    static std::vector<Ref<Object>> ChildRefs(const Object& object);
    void CallAwake(Component& c);
    void CallOnEnable(Component& c);
    void CallOnDisable(Component& c);
    void RunStarts();
    void FlushDestroys();
    void DestroyComponentNow(Component& c);
    void TearDownSubtree(Object& object);
    void ReplaceScene(const std::string& name);

    RuntimeOptions options_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Strings> strings_;
    std::unique_ptr<Clock> clock_;
    Random random_;
    Time time_;
    Scheduler scheduler_;
    std::vector<EngineSystem*> systems_;
    std::unordered_map<std::type_index, std::unique_ptr<void, void (*)(void*)>> services_;
    std::vector<std::type_index> serviceOrder_;

    std::unique_ptr<Object> sceneRoot_;
    std::unique_ptr<Object> persistentRoot_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    struct Listener {
        Ref<Component> owner;
        SceneLoadedListener fn;
    };
    std::vector<Listener> sceneLoadedListeners_;

    std::vector<Component*> components_; // creation order; null where destroyed
    uint64_t nextComponentSerial_ = 1;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool applicationPaused_ = false;
    bool stepping_ = false;
    OutsideEventTap* outsideTap_ = nullptr;
};

// The newest runtime, for tests and tools that run one; a component has its own Engine().
inline Runtime& Engine() { return Runtime::Current(); }

} // namespace engine
