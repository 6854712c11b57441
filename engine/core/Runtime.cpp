/*
 * Owns the object tree and drives it frame by frame. Step takes each frame from the systems' input
 * through starts, updates, routines, late updates and drawing, and the component passes walk one
 * flat list kept in creation order. Handlers called on the way may create, move or destroy things,
 * so Destroy only queues and FlushDestroys does the work between passes; the list entry of a dead
 * component turns null and is squeezed out later. Objects hang under two hidden roots, one emptied
 * when the scene is replaced and one that outlives it. A new subtree is attached first and then
 * goes through Awaken and Activate, which run its creation steps.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Strings.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneBuilder.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"

namespace engine {
namespace {

// Live runtimes, newest last; the newest is the current one. They may end in any order.
std::vector<Runtime*>& Live() {
    // A function-local static is built on first use, so this works whatever order other globals
    // are initialised in.
    static std::vector<Runtime*> live;
    return live;
}

uint64_t SeedFrom(const std::optional<uint64_t>& seed) {
    // The optional is tested, not the number, so a seed of 0 counts as given.
    if (seed) return *seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::filesystem::path SettingsFile(const RuntimeOptions& options) {
    std::filesystem::path dir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    return dir / SettingsStore::FileName;
}

} // namespace

Runtime::Runtime(RuntimeOptions options, std::unique_ptr<ComponentRegistry> registry)
    : options_(std::move(options)), registry_(std::move(registry)), random_(SeedFrom(options_.seed)),
      scheduler_(time_) {
    Live().push_back(this);
    assets_ = std::make_unique<Assets>(options_.assetsDir);
    for (auto& e : assets_->ProjectErrors()) Log::Error(e);
    strings_ = std::make_unique<Strings>(*assets_);
    for (auto& e : strings_->Problems()) Log::Error(e);
    settings_ = std::make_unique<SettingsStore>(SettingsFile(options_));
    clock_ = std::make_unique<SystemClock>();
    // Object's constructor is private and open to Runtime as a friend, which make_unique is not,
    // hence the plain new. The hidden flag makes Destroy ignore the roots and ends the climb in
    // DontDestroyOnLoad.
    sceneRoot_.reset(new Object(*this, "<scene>"));
    sceneRoot_->hidden_ = true;
    sceneRoot_->live_ = true;
    persistentRoot_.reset(new Object(*this, "<persistent>"));
    persistentRoot_->hidden_ = true;
    persistentRoot_->live_ = true;
}

// Quit handlers run first, while the whole tree still exists. Both roots are then torn down before
// either is freed, so OnDestroy in one tree can still reach objects in the other. The runtime
// leaves the live list last, so lookups through it work during all of this.
Runtime::~Runtime() {
    SendApplicationQuit();
    for (auto& child : sceneRoot_->children_) TearDownSubtree(*child);
    for (auto& child : persistentRoot_->children_) TearDownSubtree(*child);
    sceneRoot_.reset();
    persistentRoot_.reset();
    // Services go last, newest first: the objects above may still have used them.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    settings_->FlushIfDirty();
    std::erase(Live(), this);
}

// Needs at least one live runtime; ask HasCurrent first where that is not certain.
Runtime& Runtime::Current() {
    assert(!Live().empty() && "no runtime is running");
    return *Live().back();
}

bool Runtime::HasCurrent() { return !Live().empty(); }

// Hands the previous clock back to the caller, who then owns it and can put it back later.
std::unique_ptr<Clock> Runtime::SetClock(std::unique_ptr<Clock> clock) {
    std::swap(clock_, clock);
    return clock;
}

// Systems are held as plain pointers and never deleted here, so one must be removed before it
// ends. Adding one twice makes its hooks run twice; removing it drops both entries.
void Runtime::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Runtime::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// ---- objects --------------------------------------------------------------------------------

void Runtime::RegisterComponent(Component& c) {
    // Serials grow with each append, so the list stays sorted by serial. DestroyComponentNow
    // searches by that order, so entries must not be reordered.
    c.creationSerial_ = nextComponentSerial_++;
    components_.push_back(&c);
}

// Counts non-null entries, because destroyed components leave nulls until the next compaction:
// five entries with one null give 4.
size_t Runtime::ComponentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

Object* Runtime::CreateObject(std::string name, Transform* parent) {
    Object* target = parent ? &parent->GetObject() : sceneRoot_.get();
    auto* obj = new Object(*this, std::move(name));
    // Attached before Awaken, so creation steps already see the parent, and an inactive ancestor
    // holds them back.
    target->Attach(std::unique_ptr<Object>(obj), target->children_.size());
    Awaken(*obj);
    return obj;
}

Object* Runtime::Instantiate(std::string_view templatePath, Transform* parent) {
    Object* target = parent ? &parent->GetObject() : sceneRoot_.get();
    std::vector<std::string> errors;
    Object* obj = SceneBuilder(*this).BuildTemplate(templatePath, *target, errors);
    // Build errors are logged even when an object came out; only a null object makes the call
    // fail.
    for (auto& e : errors) Log::Error(e);
    if (!obj) {
        Log::Error("cannot instantiate '" + std::string(templatePath) + "'");
        return nullptr;
    }
    Awaken(*obj);
    return obj;
}

void Runtime::Awaken(Object& root) {
    // Marks the subtree live; components of active objects get their creation steps now.
    struct Walk {
        static void MarkLive(Object& o) {
            o.live_ = true;
            for (auto& c : o.children_) MarkLive(*c);
        }
    };
    Walk::MarkLive(root);
    if (root.ActiveInHierarchy()) Activate(root);
}

void Runtime::CallAwake(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so that a nested activation from inside Awake does not run it a second
    // time.
    c.awoken_ = true;
    c.Awake();
}

// The flag pairs the two calls: no second OnEnable without an OnDisable between them, and no
// OnDisable for a component that was never enabled.
void Runtime::CallOnEnable(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    c.OnEnable();
}

void Runtime::CallOnDisable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.OnDisable();
}

void Runtime::Activate(Object& object) {
    Ref<Object> guard(&object);
    // Goes by index and rereads the size, since Awake may add components to this same object;
    // those are then reached by this loop too.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.pendingDestroy_) continue;
        CallAwake(c);
        if (!guard || !object.ActiveInHierarchy()) return; // the creation step switched it off again
        if (c.enabled_) CallOnEnable(c);
    }
    // A creation step may move a sibling away (DontDestroyOnLoad in Awake): walk a copy, so that
    // the ones after it are not skipped. Creation steps run once, so a second visit does nothing.
    for (auto& ref : ChildRefs(object)) {
        Object* child = ref.Get();
        // Checked at the moment of the visit: an earlier sibling's steps may have destroyed this
        // child, switched it off, or switched off an ancestor.
        if (child && child->activeSelf_ && child->ActiveInHierarchy()) Activate(*child);
    }
}

std::vector<Ref<Object>> Runtime::ChildRefs(const Object& object) {
    std::vector<Ref<Object>> children;
    children.reserve(object.children_.size());
    for (auto& child : object.children_) children.emplace_back(child.get());
    return children;
}

// Expects the object to be inactive already. Children that were off by themselves are skipped, as
// they had their OnDisable earlier, and so is a child that a handler has moved under an active
// parent. Only routines are stopped here; CancelInvoke is left to DestroyComponentNow.
void Runtime::Deactivate(Object& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        CallOnDisable(c);
        scheduler_.StopAll(c);
    }
    // An OnDisable may move or destroy a sibling: walk a copy, as activation does.
    for (auto& ref : ChildRefs(object)) {
        Object* child = ref.Get();
        if (child && child->activeSelf_ && !child->ActiveInHierarchy()) Deactivate(*child);
    }
}

// Only marks and queues; the object stays valid until FlushDestroys. Null, a repeated request and
// the hidden roots are ignored.
void Runtime::Destroy(Object* object) {
    if (!object || object->pendingDestroy_ || object->hidden_) return;
    object->pendingDestroy_ = true;
    pendingDestroys_.push_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    // From here on Activate, RunStarts and the update passes skip this component, though it is
    // still in memory.
    component->pendingDestroy_ = true;
    pendingComponentDestroys_.push_back(component);
}

// Moves the whole tree the object belongs to, since only roots can hang under the persistent root:
// called on C in A/B/C, it moves A. Nothing happens when that root is already persistent.
void Runtime::DontDestroyOnLoad(Object& object) {
    Object* root = &object;
    while (root->parent_ && !root->parent_->hidden_) root = root->parent_;
    if (root->parent_ == persistentRoot_.get()) return;
    auto owned = root->Detach();
    persistentRoot_->Attach(std::move(owned), persistentRoot_->children_.size());
}

// Runs the final steps, parents before children, but frees nothing; the caller drops the objects
// afterwards. The active state is read once up front, so a handler that changes it does not alter
// which components get OnDisable.
void Runtime::TearDownSubtree(Object& object) {
    bool active = object.ActiveInHierarchy();
    for (auto& c : object.components_) {
        if (active) CallOnDisable(*c);
        DestroyComponentNow(*c);
    }
    for (auto& child : object.children_) TearDownSubtree(*child);
}

void Runtime::DestroyComponentNow(Component& c) {
    scheduler_.StopAll(c);
    scheduler_.CancelInvoke(c, "");
    // A component that never had Awake gets no OnDestroy, and the flag keeps it to one call if
    // teardown reaches the component twice.
    if (c.awoken_ && !c.destroyCalled_) {
        c.destroyCalled_ = true;
        c.OnDestroy();
    }
    // The list stays in creation order (nulls are only erased), so the serial finds the entry.
    auto it = std::lower_bound(components_.begin(), components_.end(), c.creationSerial_,
                               [](const Component* e, uint64_t serial) { return e && e->creationSerial_ < serial; });
    while (it != components_.end() && *it != &c) ++it;
    // Nulls compare as not less, which can only push the search too far left, and the walk forward
    // makes up for it. With serials 1, 2, null, 4, 5 and 4 wanted, the search stops at the null
    // and one step finds the entry. It is nulled rather than erased so that the indexes of a pass
    // in progress stay right.
    if (it != components_.end()) *it = nullptr;
}

void Runtime::FlushDestroys() {
    // Destroy steps may destroy more: loop until nothing is pending.
    while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The batch is taken out first, so requests made by the handlers below land in the emptied
        // list and wait for the next round.
        std::vector<Ref<Component>> comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->object_->ActiveInHierarchy()) CallOnDisable(*c);
            DestroyComponentNow(*c);
            auto& list = c->object_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        std::vector<Ref<Object>> objects = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : objects) {
            Object* o = ref.Get();
            if (!o || !o->parent_) continue; // already gone with an ancestor
            TearDownSubtree(*o);
            // The handlers may have ended the object themselves, so the reference is checked again
            // before Detach.
            if (!ref) continue;
            std::unique_ptr<Object> owned = o->Detach();
            owned.reset();
        }
    }
    // Shifts indexes, so it has to stay outside the passes that walk the list.
    std::erase(components_, nullptr);
}

// ---- lookups --------------------------------------------------------------------------------

std::vector<Object*> Runtime::Roots() const {
    // Scene roots come before persistent ones, so Find prefers the scene's object when both match.
    std::vector<Object*> roots;
    for (auto& c : sceneRoot_->children_) roots.push_back(c.get());
    for (auto& c : persistentRoot_->children_) roots.push_back(c.get());
    return roots;
}

namespace {

// Compares from the last part upwards. Body/Text matches an object at Menu/Body/Text, but not when
// anchored, because Menu is still left above the match.
bool MatchesPath(const Object& o, const std::vector<std::string_view>& parts, bool anchored) {
    const Object* at = &o;
    for (size_t i = parts.size(); i-- > 0;) {
        if (!at || at->Name() != parts[i]) return false;
        const Transform* parent = at->GetTransform().Parent();
        at = parent ? &parent->GetObject() : nullptr;
    }
    return !anchored || at == nullptr;
}

Object* FindActive(Object& o, const std::vector<std::string_view>& parts, bool anchored) {
    // The search starts at the roots, so an object's own flag is enough: its ancestors were
    // checked on the way down.
    if (!o.ActiveSelf()) return nullptr;
    if (o.Name() == parts.back() && MatchesPath(o, parts, anchored)) return &o;
    for (auto& child : o.Children())
        if (Object* hit = FindActive(*child, parts, anchored)) return hit;
    return nullptr;
}

void CollectTagged(Object& o, std::string_view tag, std::vector<Object*>& out) {
    if (!o.ActiveSelf()) return;
    if (o.Tag() == tag) out.push_back(&o);
    for (auto& child : o.Children()) CollectTagged(*child, tag, out);
}

} // namespace

// A leading slash anchors the path at a root. The empty string and "/" give null, and a trailing
// slash changes nothing: "A/" yields the single part "A". The parts only view the caller's text,
// which outlives the search.
Object* Runtime::Find(std::string_view nameOrPath) const {
    bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (anchored) nameOrPath.remove_prefix(1);
    std::vector<std::string_view> parts;
    while (!nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        parts.push_back(nameOrPath.substr(0, slash));
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    if (parts.empty()) return nullptr;
    for (Object* root : Roots())
        if (Object* hit = FindActive(*root, parts, anchored)) return hit;
    return nullptr;
}

std::vector<Object*> Runtime::FindWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* root : Roots()) CollectTagged(*root, tag, out);
    return out;
}

// ---- scenes ---------------------------------------------------------------------------------

Result<void> Runtime::LoadScene(std::string_view name) {
    if (!assets_->HasScene(name))
        return Error{"Scene '" + std::string(name) + "' couldn't be loaded: there is no " +
                     assets_->ScenePath(name).string()};
    // Only notes the name; Step acts on it at the end of the frame, and a later request in the
    // same frame replaces this one.
    pendingScene_ = std::string(name);
    return {};
}

Result<void> Runtime::LoadSceneNow(std::string_view name) {
    if (!assets_->HasScene(name))
        return Error{"Scene '" + std::string(name) + "' couldn't be loaded: there is no " +
                     assets_->ScenePath(name).string()};
    ReplaceScene(std::string(name));
    return {};
}

void Runtime::AddSceneLoadedListener(Component& owner, SceneLoadedListener listener) {
    // Held through a Ref, so a listener goes quiet once its owner is gone and is dropped at the
    // next scene change.
    sceneLoadedListeners_.push_back({Ref<Component>(&owner), std::move(listener)});
}

void Runtime::ReplaceScene(const std::string& name) {
    pendingScene_.reset();
    for (EngineSystem* s : systems_) s->BeforeSceneUnload(*this);
    FlushDestroys();
    // The persistent root is left alone, which is what lets its objects survive.
    for (auto& child : sceneRoot_->children_) TearDownSubtree(*child);
    sceneRoot_->children_.clear();
    std::erase(components_, nullptr);

    sceneName_ = name;
    auto json = assets_->ReadJson(std::filesystem::path("scenes") / (name + ".json"));
    if (!json) {
        // The old scene is gone by now, so an unreadable file leaves an empty one, and the
        // listeners are still called.
        Log::Error(json.Message());
    } else {
        auto errors = SceneBuilder(*this).BuildScene(*json.Value(), assets_->ScenePath(name).string(), *sceneRoot_);
        for (auto& e : errors) Log::Error(e);
    }
    Awaken(*sceneRoot_);

    std::erase_if(sceneLoadedListeners_, [](const Listener& l) { return !l.owner; });
    // Walks a copy, so a listener may register more while it runs; those are first called at the
    // next scene change.
    auto listeners = sceneLoadedListeners_;
    for (auto& l : listeners)
        if (l.owner) l.fn(name);
}

// ---- frames ---------------------------------------------------------------------------------

void Runtime::RunStarts() {
    // Components created by a Start step get theirs in the same pass.
    bool startedAny = true;
    // Sweeps again until nothing was started, because a Start may make a component earlier in the
    // list ready.
    while (startedAny) {
        startedAny = false;
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c || c->started_ || !c->awoken_ || !c->enabled_ || c->pendingDestroy_) continue;
            if (!c->object_->ActiveInHierarchy()) continue;
            c->started_ = true;
            c->Start();
            startedAny = true;
        }
    }
}

void Runtime::Step(int64_t dtMicros) {
    // Still counts as between frames: an outside event heard here is given the number of the frame
    // about to begin.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeFrame(*this);
    time_.BeginFrame(dtMicros);
    stepping_ = true;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->DispatchInput(*this);
    RunStarts();
    // The length is fixed up front, so components added by an Update are not visited in this pass.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->pendingDestroy_ && c->object_->ActiveInHierarchy()) c->Update();
    }
    scheduler_.ResumeDue();
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->pendingDestroy_ && c->object_->ActiveInHierarchy()) c->LateUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate(*this);
    // Before drawing, so destroyed objects are not drawn. The second flush below handles what
    // end-of-frame routines destroyed.
    FlushDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw(*this);
    scheduler_.ResumeEndOfFrame();
    FlushDestroys();
    if (pendingScene_) ReplaceScene(*pendingScene_);
    stepping_ = false;
    settings_->FlushIfDirty(time_.UnscaledMicros());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFrame(*this);
}

void Runtime::RunFrames(int frames) {
    // Tested before each frame, so the frame in which a quit is requested still runs to its end.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(options_.fixedStepMicros);
}

void Runtime::RunSeconds(double seconds) {
    // Rounds up to whole frames. At a step of 20000 microseconds, 0.05 s is 2.5 steps and gives 3
    // frames. The small subtraction keeps a product like 2.0000000000000004 from turning 2 frames
    // into 3.
    auto frames = static_cast<int>(
        std::ceil(seconds * Time::MicrosPerSecond / static_cast<double>(options_.fixedStepMicros) - 1e-9));
    RunFrames(frames);
}

void Runtime::RequestQuit() {
    // The tap hears only the first request, and only from outside a step; a quit asked for by game
    // code during a frame is not an outside event.
    if (!stepping_ && !quitRequested_) HearOutside(OutsideEvent::Kind::Quit);
    quitRequested_ = true;
}

void Runtime::HearOutside(OutsideEvent::Kind kind, Vec2 at) {
    if (!outsideTap_) return;
    OutsideEvent e;
    e.kind = kind;
    e.betweenFrames = !stepping_;
    // With a frame count of 10, an event during the step is stamped 10 and one between frames 11.
    e.frame = time_.FrameCount() + (stepping_ ? 0 : 1);
    e.at = at;
    outsideTap_->Heard(e);
}

void Runtime::SendApplicationPause(bool paused) {
    // Repeating the current state is ignored, so pause and resume reach the tap and the components
    // strictly in turn.
    if (paused == applicationPaused_) return;
    HearOutside(paused ? OutsideEvent::Kind::Pause : OutsideEvent::Kind::Resume);
    applicationPaused_ = paused;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Enabled is not tested, so disabled components on active objects are told as well.
        if (c && c->awoken_ && c->object_->ActiveInHierarchy()) c->OnApplicationPause(paused);
    }
    settings_->FlushIfDirty();
}

void Runtime::SendApplicationQuit() {
    // The destructor calls this too, so an earlier explicit call must not make the handlers run
    // twice.
    if (quitSent_) return;
    quitSent_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && c->object_->ActiveInHierarchy()) c->OnApplicationQuit();
    }
    // Flushed after the handlers, so that settings they change are included.
    settings_->FlushIfDirty();
}

} // namespace engine
