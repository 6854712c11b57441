/*
 * Mirrors colliders as static Box2D bodies and answers overlap queries from Box2D's tree. Enable,
 * Disable and Remove keep bodies_, in which a collider's slot_ is the index of its own entry;
 * queries walk from fixture to collider to entry, so that link must hold after each change. A
 * query first syncs the enabled bodies with their transforms, then narrows the tree's candidates
 * by layer and exact shape, and sorts what is left by serial.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/box2d.h>

namespace engine {
namespace {

constexpr float RadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// Keeps Box2D's shapes valid for zero sizes or scales; far below anything the game can see.
constexpr float MinExtent = 1e-5f;

// A layer outside 0 to 31 gets no bit, so its colliders match no mask, not even AllLayers.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2Fixture* MakeFixture(b2Body& body, const PhysicsWorld::Shape& shape, bool isTrigger, uint32_t category,
                       Collider2D& collider) {
    // The shapes may live on the stack because CreateFixture makes its own copy of the one it is
    // given.
    b2FixtureDef def;
    b2PolygonShape box;
    b2CircleShape circle;
    if (shape.circle) {
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = std::max(shape.radius, MinExtent);
        def.shape = &circle;
    } else {
        box.SetAsBox(std::max(shape.halfExtents.x, MinExtent), std::max(shape.halfExtents.y, MinExtent),
                     b2Vec2(shape.center.x, shape.center.y), 0.0f);
        // No collision skin: b2TestOverlap would otherwise report circles up to 0.01 units away.
        box.m_radius = 0;
        def.shape = &box;
    }
    // The queries do not look at this flag, so triggers are found like other colliders.
    def.isSensor = isTrigger;
    // Static bodies never collide; queries filter on the full 32-bit category kept beside it.
    def.filter.categoryBits = static_cast<uint16>(category & 0xFFFFu);
    def.filter.maskBits = 0;
    // Query finds its way back through this pointer. It names the collider and not the Body,
    // because entries of bodies_ move when the vector grows or one is removed.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    return body.CreateFixture(&def);
}

} // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    runtime_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    runtime_.RemoveSystem(this);
    // Colliders may outlive the world; with the link cleared, their later OnDisable, OnDestroy and
    // destructor do nothing here.
    for (Body& b : bodies_) {
        b.collider->world_ = nullptr;
        b.collider->slot_ = -1;
    }
}

// Stores in b the values the body is made from, which Update later compares with the live ones.
void PhysicsWorld::Build(Body& b) {
    Collider2D& c = *b.collider;
    const Transform& t = c.GetTransform();
    b.position = t.Position().XY();
    b.rotation = t.Rotation();
    b.shape = ShapeOf(c, dynamic_cast<const CircleCollider2D*>(&c) != nullptr, t.LossyScale());
    b.isTrigger = c.isTrigger;
    b.category = LayerBit(c.GetObject().Layer());
    b2BodyDef def;
    def.type = b2_staticBody;
    // Only finite values may reach Box2D. Otherwise the body starts at the default place, and
    // Update moves it once finite values appear, since these differ from the recorded ones.
    if (Finite(b.position) && std::isfinite(b.rotation)) {
        def.position.Set(b.position.x, b.position.y);
        def.angle = b.rotation * RadiansPerDegree;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b.body = world_->CreateBody(&def);
    b.fixture = MakeFixture(*b.body, b.shape, b.isTrigger, b.category, c);
    b.enabled = true;
}

void PhysicsWorld::Update(Body& b) {
    Collider2D& c = *b.collider;
    const Transform& t = c.GetTransform();
    Vec2 position = t.Position().XY();
    float rotation = t.Rotation();
    // An unmoved collider costs no change to the tree. A transform that turns NaN or infinite
    // leaves the body at its last finite place.
    if ((position != b.position || rotation != b.rotation) && Finite(position) && std::isfinite(rotation)) {
        b.position = position;
        b.rotation = rotation;
        b.body->SetTransform(b2Vec2(position.x, position.y), rotation * RadiansPerDegree);
    }
    uint32_t category = LayerBit(c.GetObject().Layer());
    Shape shape = ShapeOf(c, b.shape.circle, t.LossyScale());
    // Shape, trigger flag and category are fixed when the fixture is made, so a change in any of
    // them replaces it. The body stays, and with it the serial.
    if (shape != b.shape || c.isTrigger != b.isTrigger || category != b.category) {
        // Returns before anything is recorded, so the difference is still there and is looked at
        // again on the next sync.
        if (!Finite(shape.center) || !Finite(shape.halfExtents) || !std::isfinite(shape.radius)) return;
        b.shape = shape;
        b.isTrigger = c.isTrigger;
        b.category = category;
        b.body->DestroyFixture(b.fixture);
        b.fixture = MakeFixture(*b.body, b.shape, b.isTrigger, b.category, c);
    }
}

void PhysicsWorld::Enable(Collider2D& collider) {
    if (collider.world_ == this && collider.slot_ >= 0) {
        Body& b = bodies_[static_cast<size_t>(collider.slot_)];
        if (b.enabled) return;
        b.enabled = true;
        Update(b); // while still disabled: the proxies are then made once, in the right place
        b.body->SetEnabled(true);
        return;
    }
    collider.world_ = this;
    // The size before push_back is the index the new entry will get.
    collider.slot_ = static_cast<int>(bodies_.size());
    Body b;
    b.collider = &collider;
    // Given once and kept while switched off, so switching a collider off and on does not change
    // its place in the results.
    b.serial = nextSerial_++;
    bodies_.push_back(b);
    // Build must work on the stored entry, because the body pointers it writes would be lost in
    // the local copy.
    Build(bodies_.back());
}

void PhysicsWorld::Disable(Collider2D& collider) {
    if (collider.world_ != this || collider.slot_ < 0) return;
    Body& b = bodies_[static_cast<size_t>(collider.slot_)];
    if (!b.enabled) return;
    b.enabled = false;
    // Takes the fixture out of the tree but keeps the body. Sync passes over it from now on;
    // Enable catches up with whatever changed meanwhile.
    b.body->SetEnabled(false);
}

void PhysicsWorld::Remove(Collider2D& collider) {
    if (collider.world_ != this || collider.slot_ < 0) return;
    auto slot = static_cast<size_t>(collider.slot_);
    world_->DestroyBody(bodies_[slot].body);
    // The last entry fills the gap, so nothing else shifts: removing slot 0 of three moves entry 2
    // there and sets its collider's slot_ to 0. This breaks the order of bodies_, which is why
    // results are sorted by serial.
    if (slot + 1 != bodies_.size()) {
        bodies_[slot] = bodies_.back();
        bodies_[slot].collider->slot_ = static_cast<int>(slot);
    }
    bodies_.pop_back();
    // With the link cleared, a second Remove or a late Disable returns at once.
    collider.world_ = nullptr;
    collider.slot_ = -1;
}

size_t PhysicsWorld::EnabledBodyCount() const {
    return static_cast<size_t>(std::count_if(bodies_.begin(), bodies_.end(), [](const Body& b) { return b.enabled; }));
}

void PhysicsWorld::Sync() {
    for (Body& b : bodies_)
        if (b.enabled) Update(b);
}

void PhysicsWorld::AfterLateUpdate(Runtime&) {
    // Moving static bodies buffers their proxies until a step looks for new pairs.
    world_->Step(0, 0, 0);
}

// The box from min to max must enclose all that `test` could accept, because fixtures outside it
// are not offered to the test.
template <class Test>
std::vector<Collider2D*> PhysicsWorld::Query(Vec2 min, Vec2 max, uint32_t layerMask, const Test& test) {
    Sync();
    struct Callback : b2QueryCallback {
        PhysicsWorld* self;
        uint32_t mask;
        const Test* test;
        // Pointers into bodies_ stay valid here, as nothing adds or removes entries between the
        // search and the copy to `out`.
        std::vector<const Body*> hits;
        bool ReportFixture(b2Fixture* fixture) override {
            auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
            const Body& b = self->bodies_[static_cast<size_t>(collider->slot_)];
            // Box2D reports by the enlarged boxes and ignores the filter: both are checked here.
            if ((b.category & mask) && (*test)(*fixture)) hits.push_back(&b);
            // True asks Box2D to go on; false would end the search at this fixture.
            return true;
        }
    } callback;
    callback.self = this;
    callback.mask = layerMask;
    callback.test = &test;
    b2AABB box;
    box.lowerBound.Set(min.x, min.y);
    box.upperBound.Set(max.x, max.y);
    world_->QueryAABB(&callback, box);
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const Body* a, const Body* b) { return a->serial < b->serial; });
    std::vector<Collider2D*> out;
    out.reserve(callback.hits.size());
    for (const Body* b : callback.hits) out.push_back(b->collider);
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    if (!Finite(center) || !std::isfinite(radius)) return {};
    // Also keeps the search box the right way round: radius -1 around x = 0 would give a lower
    // bound of 1 and an upper one of -1.
    radius = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    // The circle is already in world coordinates, so only the fixture needs its body's transform.
    b2Transform identity;
    identity.SetIdentity();
    return Query({center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}, layerMask,
                 [&](const b2Fixture& f) {
                     return b2TestOverlap(f.GetShape(), 0, &circle, 0, f.GetBody()->GetTransform(), identity);
                 });
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
    if (!Finite(point)) return {};
    b2Vec2 p(point.x, point.y);
    return Query(point, point, layerMask, [&](const b2Fixture& f) { return f.TestPoint(p); });
}

} // namespace engine
