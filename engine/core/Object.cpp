/*
 * Keeps the object tree, converts between local and world placement, and tells the runtime when
 * objects start or stop being active. World values are not stored: each call works them out by
 * walking up the parents, so nothing needs refreshing after a change. Ownership moves through
 * Detach and Attach, which keep the child list and the parent pointer in step. Only live objects
 * reach the runtime's activation steps; for the others just the flags and links change.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

// ---- Transform ------------------------------------------------------------------------------

Transform* Transform::Parent() const {
    // A hidden scene root counts as no parent, so the local values of a root object are its world
    // values.
    Object* p = object_->parent_;
    return (p && !p->hidden_) ? &p->transform_ : nullptr;
}

size_t Transform::ChildCount() const { return object_->children_.size(); }

Transform* Transform::GetChild(size_t index) const {
    auto& kids = object_->children_;
    return index < kids.size() ? &kids[index]->transform_ : nullptr;
}

// Goes down one name at a time: "Body/Text" picks the first child called "Body", then looks for
// "Text" in it. There is no going back, so a second "Body" among the siblings is not searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : at->object_->children_)
            if (child->name_ == part) {
                next = &child->transform_;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform, and that counts as not found.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

size_t Transform::SiblingIndex() const {
    Object* p = object_->parent_;
    if (!p) return 0;
    auto& kids = p->children_;
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i].get() == object_) return i;
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    Object* p = object_->parent_;
    if (!p) return;
    // Detached first, so the index counts the siblings without this one: moving A to 1 in A, B, C
    // gives B, A, C. An index past the end puts it last.
    auto owned = object_->Detach();
    p->Attach(std::move(owned), std::min(index, p->children_.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at the object itself, so a transform counts as its own child; SetParent
    // relies on this to refuse an object as its own parent.
    for (const Object* o = object_; o; o = o->parent_)
        if (o == other.object_) return true;
    return false;
}

Affine2 Transform::LocalToWorld() const {
    Affine2 local = Affine2::TRS(localPosition_.XY(), localRotation_, localScale_.XY());
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

float Transform::WorldZ() const {
    const Transform* parent = Parent();
    if (!parent) return localPosition_.z;
    // Depth is kept apart from the 2D matrix: a parent at depth 10 with z scale 2 puts a child
    // with local z 3 at 10 + 3 * 2 = 16.
    return parent->WorldZ() + localPosition_.z * parent->LossyScale().z;
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) return localPosition_;
    // The local position is given in the parent's space, so the parent's matrix applies, not this
    // transform's own.
    Vec2 p = parent->LocalToWorld().Apply(localPosition_.XY());
    return {p.x, p.y, WorldZ()};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = Parent();
    if (!parent) {
        localPosition_ = world;
        return;
    }
    Vec2 p = parent->LocalToWorld().Inverse().Apply(world.XY());
    float sz = parent->LossyScale().z;
    // Undoes WorldZ: (16 - 10) / 2 = 3. A parent flattened to z scale 0 has no inverse, so the
    // local depth becomes 0.
    float z = sz != 0 ? (world.z - parent->WorldZ()) / sz : 0.0f;
    localPosition_ = {p.x, p.y, z};
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDeg) {
    const Transform* parent = Parent();
    localRotation_ = parent ? worldDeg - parent->Rotation() : worldDeg;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) return localScale_;
    // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale
    // the result is only an approximation.
    Vec3 ps = parent->LossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = LocalToWorld().Apply(local.XY());
    return {p.x, p.y, WorldZ() + local.z * LossyScale().z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = LocalToWorld().Inverse().Apply(world.XY());
    float sz = LossyScale().z;
    return {p.x, p.y, sz != 0 ? (world.z - WorldZ()) / sz : 0.0f};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object& me = *object_;
    // No new parent means the scene root, also for an object that was under the persistent root.
    Object* target = newParent ? newParent->object_ : me.runtime_.sceneRoot_.get();
    if (target == me.parent_ || !me.parent_) return;
    assert((!newParent || !newParent->IsChildOf(*this)) && "cannot parent an object to its own descendant");
    // With asserts compiled out this still refuses the move; a cycle would make the walks up the
    // parents endless.
    if (newParent && newParent->IsChildOf(*this)) return;

    // World values and activity are read before the move, as they depend on the old parents.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool wasActive = me.ActiveInHierarchy();

    auto owned = me.Detach();
    target->Attach(std::move(owned), target->children_.size());

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = Parent() ? Parent()->LossyScale() : Vec3{1, 1, 1};
        // A world scale of 4 under a parent scale of 2 gives a local 2; under a parent scale of 0
        // the world scale is taken over as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new parents may be inactive where the old ones were not, or the other way round, so a
    // move alone can switch the object on or off.
    bool nowActive = me.ActiveInHierarchy();
    if (me.live_ && wasActive != nowActive) {
        if (nowActive) me.runtime_.Activate(me);
        else me.runtime_.Deactivate(me);
    }
}

// ---- Object ---------------------------------------------------------------------------------

Object::Object(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

Object::~Object() {
    // Children first, then components, so that handles to them read as none from here on.
    children_.clear();
    components_.clear();
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

bool Object::IsPersistent() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o == runtime_.persistentRoot_.get();
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The effective state is compared before and after: under an inactive ancestor only the flag
    // changes, and the runtime is not called.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (!live_ || was == now) return;
    if (now) runtime_.Activate(*this);
    else runtime_.Deactivate(*this);
}

std::string Object::Path() const {
    std::string path = name_;
    for (const Object* o = parent_; o && !o->hidden_; o = o->parent_) path = o->name_ + "/" + path;
    return path;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    runtime_.RegisterComponent(*c);
    // On an object that is not live or not active, the component is only registered here and its
    // first steps are not run.
    if (live_ && ActiveInHierarchy()) {
        runtime_.CallAwake(*c);
        // Awake may disable the component or mark it for destruction, so both are checked again
        // before it is enabled.
        if (c->enabled_ && !c->pendingDestroy_) runtime_.CallOnEnable(*c);
    }
    return c;
}

std::unique_ptr<Object> Object::Detach() {
    assert(parent_);
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    assert(it != siblings.end());
    // Ownership is taken out before the erase, which would otherwise destroy this object. A caller
    // that drops the result destroys it too.
    std::unique_ptr<Object> owned = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return owned;
}

void Object::Attach(std::unique_ptr<Object> child, size_t index) {
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                     std::move(child));
}

} // namespace engine
