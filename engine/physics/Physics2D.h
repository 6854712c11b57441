// 2D colliders and the queries the game makes of them: a point hit for the pointer and a circle
// overlap over a layer mask. Colliders follow their object's transform (position, rotation,
// scale) and sit on the object's physics layer; a switched-off collider (its component
// disabled, or its object inactive) is found by no query.
//
// Shapes in world space: the object's world position and rotation, its lossy scale applied to
// the offset and the size (a circle's radius takes the larger of |x| and |y|). Queries see the
// transforms as they are at the moment of the query.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

class Collider2D : public Component {
public:
    Vec2 offset{0, 0};
    bool isTrigger = false;

    ~Collider2D() override;

    // Exact tests against the collider's shape in world space.
    virtual bool ContainsPoint(Vec2 world) const = 0;
    virtual bool OverlapsCircle(Vec2 center, float radius) const = 0;
    // The shape's axis-aligned bounds in world space.
    virtual void WorldBounds(Vec2& min, Vec2& max) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The offset's place in world space, and the object's lossy scale and rotation.
    Vec2 WorldCenter() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1; // index of the body in the world's list
};

// A rectangle of `size` (object units) centred on `offset`.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    bool ContainsPoint(Vec2 world) const override;
    bool OverlapsCircle(Vec2 center, float radius) const override;
    void WorldBounds(Vec2& min, Vec2& max) const override;
    // Half the world size of the rectangle (before rotation).
    Vec2 WorldHalfExtents() const;
};

// A circle of `radius` (object units, scaled by the larger of x and y) centred on `offset`.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool ContainsPoint(Vec2 world) const override;
    bool OverlapsCircle(Vec2 center, float radius) const override;
    void WorldBounds(Vec2& min, Vec2& max) const override;
    float WorldRadius() const;
};

constexpr uint32_t AllLayers = 0xFFFFFFFFu;
// The mask of the named physics layers (unknown names are logged and left out).
uint32_t LayerMask(std::initializer_list<std::string_view> names);

// Queries on the current runtime's colliders. Results come in the order the colliders were
// first switched on.
struct Physics2D {
    // Every enabled collider on a layer of the mask that overlaps the circle (not only those that
    // contain its centre).
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = AllLayers);
};

} // namespace engine
