// Scene objects and their transforms.
//
// Rules: an object owns its children and components; the scene owns its root objects (they hang
// under a hidden scene root). Destroy is deferred to the end of the update phase. Deactivating an
// object hides it and its subtree from lookups and input and stops its components' routines.
// Child lookups through a known transform see inactive children too.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace engine {

class Component;
class Object;
class Scene;
class Runtime;

class Transform {
public:
    Object& GetObject() const { return *object_; }

    // Null for a root object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    // A child by name or a relative path ("Body/Text"); inactive children too.
    Transform* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& other) const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float deg) { localRotation_ = deg; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDeg);
    // Turns about the screen axis, relative to the current rotation.
    void Rotate(float deg) { localRotation_ += deg; }
    Vec3 LossyScale() const;

    Affine2 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class Object;
    explicit Transform(Object* owner) : object_(owner) {}
    float WorldZ() const;

    Object* object_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

class Object : public Tracked {
public:
    ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // The object's path from its root, "ImageBG/Room1/A18".
    std::string Path() const;
    bool IsPendingDestroy() const { return pendingDestroy_; }
    bool IsPersistent() const;

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    // The runtime this object lives in (a program may run more than one).
    Runtime& GetRuntime() const { return runtime_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class SceneBuilder;
    friend class Component;
    Object(Runtime& runtime, std::string name);

    std::unique_ptr<Object> Detach();
    void Attach(std::unique_ptr<Object> child, size_t index);

    Runtime& runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool live_ = false;   // creation steps have run (or will, once active)
    bool hidden_ = false; // a scene root: not part of the visible hierarchy
    Transform transform_{this};
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
