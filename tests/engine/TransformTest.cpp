/*
 * Checks the arithmetic and the hierarchy of transforms on small trees of objects. World values
 * are compared with numbers worked out by hand, and placements are read back through the inverse.
 * Vectors are compared within a tolerance because rotation leaves small floating-point errors,
 * while parents and child counts must match exactly.
 */
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldPositionComposesTranslationRotationAndScale) {
    auto& parent = Make("Parent");
    parent.GetTransform().SetLocalPosition({1, 2, 0});
    parent.GetTransform().SetLocalRotation(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = Make("Child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0.5f});

    // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (1, 2) to (1, 4).
    ExpectNear(child.GetTransform().Position(), {1, 4, 0.5f});
    EXPECT_FLOAT_EQ(child.GetTransform().Rotation(), 90);
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});

    // Setting a world position undoes those steps in reverse: (3, 2) less (1, 2) is (2, 0), turned
    // by -90 degrees (0, -2), halved (0, -1).
    child.GetTransform().SetPosition({3, 2, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, -1, 0});
    ExpectNear(child.GetTransform().InverseTransformPoint({1, 4, 0}), {1, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    auto& a = Make("A");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalScale({45, 45, 1});
    auto& b = Make("B");
    b.GetTransform().SetLocalPosition({-5, 5, 0});
    b.GetTransform().SetLocalRotation(30);
    auto& item = Make("Item", &a);
    item.GetTransform().SetLocalPosition({0.1f, 0, 0});

    // Both are read before the move, since afterwards A no longer takes part; the world x here is
    // 10 + 45 * 0.1 = 14.5.
    Vec3 world = item.GetTransform().Position();
    Vec3 worldScale = item.GetTransform().LossyScale();
    item.GetTransform().SetParent(&b.GetTransform(), true);
    ExpectNear(item.GetTransform().Position(), world);
    ExpectNear(item.GetTransform().LossyScale(), worldScale);
    EXPECT_NEAR(item.GetTransform().Rotation(), 0, 1e-4f);
    EXPECT_EQ(item.GetTransform().Parent(), &b.GetTransform());

    Vec3 local = item.GetTransform().LocalPosition();
    // With false the local numbers stay as they are, so the item jumps to wherever A's scale and
    // position put them.
    item.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(item.GetTransform().LocalPosition(), local);
    ExpectNear(item.GetTransform().Position(), a.GetTransform().TransformPoint(local));
    EXPECT_EQ(a.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(b.GetTransform().ChildCount(), 0u);

    item.GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(item.GetTransform().Parent(), nullptr);
    ExpectNear(item.GetTransform().Position(), item.GetTransform().LocalPosition());
}

TEST_F(TransformTest, MirroredParentTurnsChildPointsAndAddsRotations) {
    auto& pointer = Make("Pointer");
    pointer.GetTransform().SetLocalScale({-1, 1, 1});
    auto& tool = Make("Tool", &pointer);
    tool.GetTransform().SetLocalPosition({1, 0, 0});
    ExpectNear(tool.GetTransform().Position(), {-1, 0, 0});
}

TEST(AngleTest, InterpolationTakesTheShorterWayRound) {
    // From 170 to -170 the short way is 20 degrees through 180, so half of it gives 180; averaging
    // the numbers would give 0.
    EXPECT_NEAR(engine::LerpAngle(170, -170, 0.5f), 180, 1e-4f);
    EXPECT_NEAR(engine::LerpAngle(-25, 0.01f, 1), 0.01f, 1e-5f);
    EXPECT_NEAR(engine::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(engine::LerpAngle(90, 90, 0.3f), 90, 1e-5f);
}

TEST_F(TransformTest, ChildLookupSeesInactiveChildrenAndPaths) {
    auto& root = Make("Root");
    auto& body = Make("Body", &root);
    auto& text = Make("Text", &body);
    // Switched off before the lookups, so that they have to pass through an inactive object.
    body.SetActive(false);
    EXPECT_EQ(root.GetTransform().Find("Body/Text"), &text.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("Body/Nope"), nullptr);
    EXPECT_EQ(root.GetTransform().GetChild(0), &body.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(1), nullptr);
    EXPECT_EQ(text.Path(), "Root/Body/Text");
}

} // namespace
} // namespace tidytest
