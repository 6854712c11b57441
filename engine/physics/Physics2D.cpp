/*
 * Works out where a collider's shape lies in the world and tests points and circles against it
 * with plain arithmetic. The component callbacks hand each collider to the runtime's PhysicsWorld,
 * which keeps a body for it and sets the collider's world_ and slot_ as the link. The static
 * queries go to that same world, and ShapeOf gives it each shape with the same scaling rules as
 * the exact tests here, so a change to one must be made in the other.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Counter-clockwise for positive degrees: {1, 0} turned by 90 gives about {0, 1}.
Vec2 Rotate(Vec2 v, float deg) {
    float rad = deg * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vec2 Scaled(Vec2 v, Vec3 scale) { return {v.x * scale.x, v.y * scale.y}; }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

} // namespace

// ---- colliders ------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Normally gone at OnDestroy; a collider that never got that step must not leave a body behind.
    if (world_) world_->Remove(*this);
}

// Runs at each switch-on; Enable tells a first one from a repeat by slot_, so the body and its
// place in the result order survive being switched off.
void Collider2D::OnEnable() { GetRuntime().Service<PhysicsWorld>().Enable(*this); }

void Collider2D::OnDisable() {
    if (world_) world_->Disable(*this);
}

// Remove clears world_, so the destructor that comes later does not remove the body twice.
void Collider2D::OnDestroy() {
    if (world_) world_->Remove(*this);
}

// Scale first, then rotation, then position: offset {1, 0} with scale 2, rotation 90 and position
// {5, 5} ends at about {5, 7}.
Vec2 Collider2D::WorldCenter() const {
    const Transform& t = GetTransform();
    return t.Position().XY() + Rotate(Scaled(offset, t.LossyScale()), t.Rotation());
}

// A mirrored object has a negative scale; without abs the half extents would be negative and no
// point could pass the <= tests.
Vec2 BoxCollider2D::WorldHalfExtents() const {
    Vec2 s = Scaled(size, GetTransform().LossyScale());
    return {std::abs(s.x) / 2, std::abs(s.y) / 2};
}

bool BoxCollider2D::ContainsPoint(Vec2 world) const {
    // Turning the point back by the box's rotation lets the box be tested as if it were upright.
    // Points on the edge count as inside.
    Vec2 local = Rotate(world - WorldCenter(), -GetTransform().Rotation());
    Vec2 h = WorldHalfExtents();
    return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y;
}

bool BoxCollider2D::OverlapsCircle(Vec2 center, float r) const {
    Vec2 local = Rotate(center - WorldCenter(), -GetTransform().Rotation());
    Vec2 h = WorldHalfExtents();
    // The box's closest point to the centre. With half extents {1, 1} and a local centre of {4, 5}
    // it is {1, 1}, so d is {3, 4} and a radius of 5 just touches. A centre inside the box gives a
    // d of zero.
    Vec2 nearest{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y)};
    Vec2 d = local - nearest;
    // Squaring would turn a radius of -2 into 2, so negative ones become zero first.
    r = std::max(r, 0.0f);
    return Dot(d, d) <= r * r;
}

void BoxCollider2D::WorldBounds(Vec2& min, Vec2& max) const {
    Vec2 c = WorldCenter(), h = WorldHalfExtents();
    float rad = GetTransform().Rotation() * std::numbers::pi_v<float> / 180.0f;
    float cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    // Each axis takes its share of both half extents: {2, 1} turned by 90 degrees gives about {1,
    // 2}.
    Vec2 e{cs * h.x + sn * h.y, sn * h.x + cs * h.y};
    min = c - e;
    max = c + e;
}

float CircleCollider2D::WorldRadius() const {
    Vec3 s = GetTransform().LossyScale();
    // The shape stays a circle under uneven scale: radius 0.5 with scale {2, -3} gives 1.5.
    return std::abs(radius) * std::max(std::abs(s.x), std::abs(s.y));
}

bool CircleCollider2D::ContainsPoint(Vec2 world) const {
    Vec2 d = world - WorldCenter();
    float r = WorldRadius();
    return Dot(d, d) <= r * r;
}

bool CircleCollider2D::OverlapsCircle(Vec2 center, float r) const {
    Vec2 d = center - WorldCenter();
    float sum = WorldRadius() + std::max(r, 0.0f);
    return Dot(d, d) <= sum * sum;
}

void CircleCollider2D::WorldBounds(Vec2& min, Vec2& max) const {
    Vec2 c = WorldCenter();
    float r = WorldRadius();
    min = {c.x - r, c.y - r};
    max = {c.x + r, c.y + r};
}

// Rotation is left out because the body carries it. The casts rely on `circle` matching the
// collider's real class. The field of the other kind keeps its default, so it never makes two
// shapes differ.
PhysicsWorld::Shape ShapeOf(const Collider2D& collider, bool circle, Vec3 scale) {
    PhysicsWorld::Shape shape;
    shape.circle = circle;
    shape.center = Scaled(collider.offset, scale);
    if (circle) {
        shape.radius = std::abs(static_cast<const CircleCollider2D&>(collider).radius) *
                       std::max(std::abs(scale.x), std::abs(scale.y));
    } else {
        Vec2 s = Scaled(static_cast<const BoxCollider2D&>(collider).size, scale);
        shape.halfExtents = {std::abs(s.x) / 2, std::abs(s.y) / 2};
    }
    return shape;
}

// ---- queries --------------------------------------------------------------------------------

uint32_t LayerMask(std::initializer_list<std::string_view> names) {
    const Assets& assets = Runtime::Current().GetAssets();
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int index = assets.LayerIndex(name);
        // The mask has 32 bits, and a shift by any other index would be undefined. A bad name is
        // skipped while the rest still count: layers 3 and 5 give 8 + 32 = 40.
        if (index < 0 || index > 31) {
            Log::Error("unknown physics layer '" + std::string(name) + "' (add it to project.json)");
            continue;
        }
        mask |= 1u << index;
    }
    return mask;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    return Runtime::Current().Service<PhysicsWorld>().OverlapCircle(center, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    return Runtime::Current().Service<PhysicsWorld>().OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    auto hits = OverlapPointAll(point, layerMask);
    // The collider switched on first, not the nearest or the front-most.
    return hits.empty() ? nullptr : hits.front();
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Collider2D>("Collider2D")
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger);
    registry.Register<BoxCollider2D>("BoxCollider2D").Inherits<Collider2D>().Field("size", &BoxCollider2D::size);
    registry.Register<CircleCollider2D>("CircleCollider2D")
        .Inherits<Collider2D>()
        .Field("radius", &CircleCollider2D::radius);
}

} // namespace engine
