/*
 * Places box and circle colliders, asks the physics queries what lies at a point or within a
 * circle, and compares the names of the hits. Objects are moved, turned, scaled, relayered or
 * switched off between queries with no frame stepped, so a query has to see such changes at once.
 * The shapes' own exact tests are checked against the queries, and both against positions worked
 * out by hand.
 */
#include "tests/engine/EngineTest.h"

#include <algorithm>

#include "engine/data/Assets.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace tidytest {
namespace {

using engine::Physics2D;
using engine::Vec2;

class PhysicsTest : public EngineTest {
protected:
    // The size is set after the component was added, so every test using this also relies on a
    // later field change being taken up.
    engine::BoxCollider2D& Box(const std::string& name, Vec2 at, Vec2 size, engine::Object* parent = nullptr) {
        auto& o = Make(name, parent);
        o.GetTransform().SetLocalPosition({at.x, at.y, 0});
        auto* c = o.AddComponent<engine::BoxCollider2D>();
        c->size = size;
        return *c;
    }
    engine::CircleCollider2D& Circle(const std::string& name, Vec2 at, float radius) {
        auto& o = Make(name);
        o.GetTransform().SetLocalPosition({at.x, at.y, 0});
        auto* c = o.AddComponent<engine::CircleCollider2D>();
        c->radius = radius;
        return *c;
    }
    // Keeps the order of the hits and any repeats, so comparing names also checks the order and
    // that no collider is reported twice.
    static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& hits) {
        std::vector<std::string> out;
        for (auto* c : hits) out.push_back(c->GetObject().Name());
        return out;
    }
    static std::vector<std::string> CircleHits(Vec2 c, float r, uint32_t mask = engine::AllLayers) {
        return Names(Physics2D::OverlapCircleAll(c, r, mask));
    }
    static std::vector<std::string> PointHits(Vec2 p, uint32_t mask = engine::AllLayers) {
        return Names(Physics2D::OverlapPointAll(p, mask));
    }
    using Names_ = std::vector<std::string>;
};

// The corner cases turn on one distance: from (2.8, 0.8) to the box corner (2.5, 0.5) is about
// 0.424. A radius of 0.4 therefore misses and 0.45 touches, though the bounds overlap in both.
TEST_F(PhysicsTest, CircleOverlapFindsShapesItTouchesAndNotThoseOnlyNearIt) {
    auto& box = Box("Box", {2, 0}, {1, 1}); // x 1.5..2.5, y -0.5..0.5
    auto& circle = Circle("Round", {-2, 0}, 0.5f);
    struct Case {
        Vec2 center;
        float radius;
        bool box, circle;
        const char* why;
    } cases[] = {
        {{2.9f, 0}, 0.5f, true, false, "the centre is outside, the edge overlaps"},
        {{3.05f, 0}, 0.5f, false, false, "a gap of 0.05: inside Box2D's enlarged box, but apart"},
        {{2.8f, 0.8f}, 0.4f, false, false, "near the corner: the bounds overlap, the shapes do not"},
        {{2.8f, 0.8f}, 0.45f, true, false, "the corner is just inside"},
        {{2, 0}, 0.1f, true, false, "inside"},
        {{-1.2f, 0}, 0.35f, false, true, "0.8 apart, radii 0.85"},
        {{-1.2f, 0}, 0.25f, false, false, "0.8 apart, radii 0.75"},
        {{0, 0}, 1.6f, true, true, "both edges"},
    };
    // The box was made first, so it comes first in the expected names when both are hit.
    for (const Case& c : cases) {
        Names_ expected;
        if (c.box) expected.push_back("Box");
        if (c.circle) expected.push_back("Round");
        EXPECT_EQ(CircleHits(c.center, c.radius), expected) << c.why;
        EXPECT_EQ(box.OverlapsCircle(c.center, c.radius), c.box) << "exact test: " << c.why;
        EXPECT_EQ(circle.OverlapsCircle(c.center, c.radius), c.circle) << "exact test: " << c.why;
    }
}

// The three boxes lie on the same spot, so the mask alone decides which are found. Layer 20 stands
// for bit 1 << 20, which a 16-bit mask could not hold.
TEST_F(PhysicsTest, LayerMaskFiltersOnTheObjectsLayerIncludingLayersPastSixteen) {
    auto& trash = Box("Trash", {0, 0}, {1, 1});
    trash.GetObject().SetLayer(rt().GetAssets().LayerIndex("Trash"));
    Box("Plain", {0, 0}, {1, 1});
    auto& high = Box("High", {0, 0}, {1, 1});
    high.GetObject().SetLayer(20);

    EXPECT_EQ(CircleHits({0, 0}, 0.5f, engine::LayerMask({"Trash"})), Names_{"Trash"});
    EXPECT_EQ(CircleHits({0, 0}, 0.5f, engine::LayerMask({"Trash", "Default"})), (Names_{"Trash", "Plain"}));
    EXPECT_EQ(PointHits({0, 0}, 1u << 20), Names_{"High"});
    EXPECT_EQ(PointHits({0, 0}), (Names_{"Trash", "Plain", "High"})) << "in the order they were switched on";

    // An unknown name adds no bit, so the mask is 0 and matches nothing; the mistake is told in
    // the log.
    EXPECT_EQ(engine::LayerMask({"NoSuchLayer"}), 0u);
    EXPECT_EQ(LogMentions("unknown physics layer 'NoSuchLayer'"), 1);

    // The layer changes after the collider has already been found under the old one, so a stored
    // copy of the layer would give a stale hit.
    trash.GetObject().SetLayer(0);
    EXPECT_TRUE(CircleHits({0, 0}, 0.5f, engine::LayerMask({"Trash"})).empty()) << "a layer change is seen";
}

// One box is switched off by its component and the other by its object; both ways must hide it
// from queries.
TEST_F(PhysicsTest, SwitchedOffCollidersAreFoundByNoQueryAndComeBackWhereTheyAreNow) {
    auto& a = Box("A", {0, 0}, {1, 1});
    auto& b = Box("B", {0, 0}, {1, 1});
    auto& world = rt().Service<engine::PhysicsWorld>();

    a.SetEnabled(false);
    b.GetObject().SetActive(false);
    EXPECT_TRUE(PointHits({0, 0}).empty());
    EXPECT_TRUE(CircleHits({0, 0}, 1).empty());
    EXPECT_EQ(world.EnabledBodyCount(), 0u);

    b.GetObject().GetTransform().SetLocalPosition({5, 0, 0});
    b.GetObject().SetActive(true);
    EXPECT_TRUE(PointHits({0, 0}).empty());
    EXPECT_EQ(PointHits({5, 0}), Names_{"B"}) << "moved while switched off";

    rt().Destroy(&b.GetObject());
    game.StepFrames(1);
    EXPECT_TRUE(PointHits({5, 0}).empty());
    // The body left is A's, which is still switched off: BodyCount includes disabled bodies, while
    // EnabledBodyCount above does not.
    EXPECT_EQ(world.BodyCount(), 1u) << "a destroyed collider's body goes";

    a.SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &a);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsPositionRotationAndScale) {
    auto& parent = Make("Parent");
    auto& bar = Box("Bar", {0, 0}, {2, 0.2f}, &parent);
    bar.offset = {0.5f, 0};
    EXPECT_EQ(PointHits({1.4f, 0}), Names_{"Bar"}) << "offset: x -0.5..1.5";
    EXPECT_TRUE(PointHits({-0.7f, 0}).empty());

    // Only the parent moves from here on. The bar's own local position stays at zero, so its place
    // comes wholly from the transform chain.
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    EXPECT_TRUE(PointHits({1.4f, 0}).empty());
    EXPECT_EQ(PointHits({11.4f, 0}), Names_{"Bar"});

    parent.GetTransform().SetLocalRotation(90);
    EXPECT_TRUE(PointHits({11.4f, 0}).empty());
    // The long side, x -0.5..1.5 before the turn, now runs along y at x 10, so 1.4 is just inside
    // its upper end.
    EXPECT_EQ(PointHits({10, 1.4f}), Names_{"Bar"}) << "turned a quarter: the offset turns too";

    parent.GetTransform().SetLocalScale({2, 3, 1}); // local x (now up) doubles, local y (now across) triples
    // Along y, -0.5..1.5 doubles to -1..3, and the thickness of 0.2 triples to 0.6, or x
    // 9.7..10.3. That puts 10.25 inside and 10.35 outside.
    EXPECT_EQ(PointHits({10, 2.9f}), Names_{"Bar"}) << "y -1..3";
    EXPECT_EQ(PointHits({10.25f, 0}), Names_{"Bar"}) << "width 0.6";
    EXPECT_TRUE(PointHits({10.35f, 0}).empty());

    Vec2 min, max;
    bar.WorldBounds(min, max);
    EXPECT_NEAR(min.x, 9.7f, 1e-4f);
    EXPECT_NEAR(max.x, 10.3f, 1e-4f);
    EXPECT_NEAR(min.y, -1, 1e-4f);
    EXPECT_NEAR(max.y, 3, 1e-4f);

    // Length 1 around the offset 0.5 is local x 0..1, doubled to y 0..2: 2.9 now misses and 1.9
    // hits.
    bar.size = {1, 0.2f};
    EXPECT_TRUE(PointHits({10, 2.9f}).empty()) << "a new size is seen";
    EXPECT_EQ(PointHits({10, 1.9f}), Names_{"Bar"});
}

// Puts the same points to the query and to each shape's own test, which must agree under rotation,
// uneven scale and a negative scale that mirrors the box's offset.
TEST_F(PhysicsTest, ExactShapeTestsAgreeWithTheQueriesOnATurnedScaledBoxAndCircle) {
    auto& box = Box("Box", {1, 1}, {2, 1});
    box.GetTransform().SetLocalRotation(30);
    box.GetTransform().SetLocalScale({1.5f, -0.5f, 1});
    box.offset = {0.2f, 0.4f};
    auto& circle = Circle("Round", {-1, 0}, 0.5f);
    circle.GetTransform().SetLocalScale({0.5f, 2, 1});
    circle.offset = {0, 0.25f};
    // Steps of 0.25 are exact in a float, so the loops reach their last values: 25 columns by 21
    // rows, 525 points.
    for (float x = -3; x <= 3; x += 0.25f)
        for (float y = -2; y <= 3; y += 0.25f) {
            Vec2 p{x + 0.013f, y + 0.007f}; // off the grid, so that no point sits on an edge
            auto hits = PointHits(p);
            bool inBox = std::find(hits.begin(), hits.end(), "Box") != hits.end();
            bool inCircle = std::find(hits.begin(), hits.end(), "Round") != hits.end();
            EXPECT_EQ(box.ContainsPoint(p), inBox) << p.x << ", " << p.y;
            EXPECT_EQ(circle.ContainsPoint(p), inCircle) << p.x << ", " << p.y;
        }
    // Against the transform itself: points just inside and outside the box's local corners.
    auto world = [&](float x, float y) { return box.GetTransform().TransformPoint({x, y, 0}).XY(); };
    // The box's half size is 1 by 0.5 around its offset (0.2, 0.4). Reaches of 0.98 and 0.48 stay
    // inside, while 1.02 and 0.52 fall outside. Going through the transform catches an error that
    // query and exact test might share.
    EXPECT_TRUE(box.ContainsPoint(world(0.2f + 0.98f, 0.4f + 0.48f)));
    EXPECT_TRUE(box.ContainsPoint(world(0.2f - 0.98f, 0.4f - 0.48f)));
    EXPECT_FALSE(box.ContainsPoint(world(0.2f + 1.02f, 0.4f)));
    EXPECT_FALSE(box.ContainsPoint(world(0.2f, 0.4f - 0.52f)));
    EXPECT_NEAR(circle.WorldRadius(), 1, 1e-6f) << "the larger scale";
    // The offset 0.25 times the y scale 2 puts the centre at (-1, 0.5); y 1.4 is 0.9 away, within
    // the radius of 1.
    EXPECT_TRUE(circle.ContainsPoint({-1, 1.4f})) << "centre at y 0.5 (offset scaled)";
}

TEST_F(PhysicsTest, SceneFilesSetColliderFields) {
    game.Load("Pointer");
    auto* box = game.Get("World/A").GetComponent<engine::BoxCollider2D>();
    auto* circle = game.Get("World/Ghost").GetComponent<engine::CircleCollider2D>();
    // Both pointers are read below, so a missing collider has to stop the test here.
    ASSERT_TRUE(box && circle);
    EXPECT_EQ(box->size, (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(circle->radius, 0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), game.Get("World/B").GetComponent<engine::Collider2D>());
}

} // namespace
} // namespace tidytest
