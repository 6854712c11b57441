// The physics world of a runtime (Runtime::Service<PhysicsWorld>()): one Box2D world in which each
// switched-on collider is a static body with one fixture. Bodies are brought up to date with
// their transforms before each query; the world is stepped (with no time) once a frame so that
// Box2D's buffer of moved proxies is emptied.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The collider was switched on: makes its body, or enables the one it has.
    void Enable(Collider2D& collider);
    // Switched off: the body stays but leaves the queries.
    void Disable(Collider2D& collider);
    // Destroyed: the body goes.
    void Remove(Collider2D& collider);

    // Moves and reshapes the bodies whose collider or transform changed since the last sync.
    void Sync();

    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, uint32_t layerMask);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t layerMask);

    size_t BodyCount() const { return bodies_.size(); }
    // Bodies taking part in queries.
    size_t EnabledBodyCount() const;

    void AfterLateUpdate(Runtime&) override;

    // What a body was last built from; a change means a move or a new fixture.
    struct Shape {
        bool circle = false;
        Vec2 center;      // in the body's frame
        Vec2 halfExtents; // box
        float radius = 0; // circle
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct Body {
        Collider2D* collider = nullptr;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        uint64_t serial = 0;   // order of first switch-on, for stable results
        uint32_t category = 0; // bit of the object's layer (Box2D's filter has only 16)
        Vec2 position;
        float rotation = 0; // degrees
        Shape shape;
        bool enabled = false;
        bool isTrigger = false;
    };

private:
    void Build(Body& b);
    void Update(Body& b);
    template <class Test>
    std::vector<Collider2D*> Query(Vec2 min, Vec2 max, uint32_t layerMask, const Test& test);

    Runtime& runtime_;
    std::unique_ptr<b2World> world_;
    std::vector<Body> bodies_;
    uint64_t nextSerial_ = 1;
};

// The collider's shape in its body's frame (the object's world position and rotation), given the
// object's lossy scale; `circle` says which of the two kinds it is.
PhysicsWorld::Shape ShapeOf(const Collider2D& collider, bool circle, Vec3 lossyScale);

} // namespace engine
