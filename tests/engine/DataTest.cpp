/*
 * Loads scenes and templates from content files into a headless runtime and checks what became of
 * their text: field values, resolved references and errors that name a place. The first three
 * tests read fixture content such as "Basic" and "Broken"; the last two look at the class registry
 * behind it, through calls by method name and through a direct lookup. Probe serves as the
 * witness, since its fields and its list of calls show what arrived.
 */
#include "tests/engine/EngineTest.h"

#include "engine/data/Assets.h"

namespace tidytest {
namespace {

using DataTest = EngineTest;

TEST_F(DataTest, SceneFileSetsFieldsAndResolvesReferences) {
    game.Load("Basic");
    auto& slot = game.Get("Board/Slot");
    auto* p = slot.GetComponent<Probe>();
    // Stops the test here when the component is absent, since the lines below dereference it.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->title, "slot");
    EXPECT_EQ(p->offset, (engine::Vec3{1, 2, 3}));
    // The alpha comes from an eight-bit channel: 128 of 255 is about 0.50196, so a comparison with
    // 0.5 would fail at this tolerance.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(p->tint.r, 1.0f);
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->mode, Mode::Fast);
    ASSERT_TRUE(p->partner) << "references reach inactive objects";
    EXPECT_EQ(p->partner->Name(), "Hidden");
    // The same kind of link, but typed as a component: the loader has to find the object and then
    // the Probe on it.
    ASSERT_TRUE(p->partnerProbe);
    EXPECT_EQ(p->partnerProbe->title, "hidden");
    EXPECT_EQ(slot.Tag(), "ANCHOR");
    EXPECT_NEAR(slot.GetTransform().Position().x, 3, 1e-5f);
    EXPECT_EQ(rt().ActiveSceneName(), "Basic");
}

TEST_F(DataTest, TemplatesBuildInPlaceWithOverridesAndTheirOwnReferences) {
    game.Load("Basic");
    auto& box = game.Get("Box1");
    EXPECT_EQ(box.GetTransform().Position().x, 5);
    auto* p = box.GetComponent<Probe>();
    ASSERT_TRUE(p && p->partner);
    EXPECT_EQ(p->partner->Path(), "Box1/Lid") << "paths in a template start at its root";

    // Instantiate gives back a pointer, and null is its answer to a path it cannot serve, so the
    // result is tested before use.
    auto* ten = rt().Instantiate("Things/Ten");
    ASSERT_NE(ten, nullptr) << "catalogue entries are templates too";
    EXPECT_EQ(ten->GetTransform().ChildCount(), 9u);
    EXPECT_EQ(rt().Instantiate("Things/Missing"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("cannot instantiate 'Things/Missing'"));
    EXPECT_EQ(rt().Instantiate("../secrets"), nullptr) << "paths stay inside the content folder";
}

TEST_F(DataTest, ContentErrorsNameTheFileAndThePlaceAndTheRestStillLoads) {
    game.Load("Broken");
    std::vector<std::string> errors;
    // Only lines at error level are kept, so a warning with the same words would not satisfy the
    // checks below.
    for (auto& l : engine::Log::Lines())
        if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    auto has = [&](const std::string& needle) {
        return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(needle) != std::string::npos; });
    };
    // The place reads as a path into the JSON with indexes from zero:
    // /objects/0/components/1/count is the count field of the first object's second component.
    EXPECT_TRUE(has("Broken.json: /objects/0/colour: unknown key 'colour'"));
    EXPECT_TRUE(has("Broken.json: /objects/0/components/0: unknown component 'NoSuchThing'"));
    EXPECT_TRUE(has("Broken.json: /objects/0/components/1/count: expected a whole number, found a text"));
    EXPECT_TRUE(has("/objects/0/components/1/nosuchfield: unknown field 'nosuchfield' of Probe"));
    EXPECT_TRUE(has("/objects/0/components/1/partner: no object at 'Missing/Path'"));
    EXPECT_TRUE(has("/objects/1/template: no resource 'Things/NotThere'"));
    EXPECT_TRUE(has("/objects/2/layer: unknown layer 'NoLayer'"));
    // Both objects exist in spite of the errors above, so a bad key or component costs only itself
    // and not the load.
    EXPECT_NE(game.Find("A"), nullptr);
    EXPECT_NE(game.Find("B"), nullptr);
}

TEST_F(DataTest, NamedCallsReachEveryComponentWithTheMethod) {
    auto& obj = Make("Target");
    auto* a = obj.AddComponent<Probe>();
    auto* b = obj.AddComponent<Probe>();
    obj.AddComponent<Recorder>();

    // The result counts the components that were called: two Probes here, while the Recorder adds
    // nothing.
    EXPECT_EQ(engine::SendMessage(obj, "SetCount", 7), 2);
    EXPECT_EQ(a->count, 7);
    EXPECT_EQ(b->count, 7);
    EXPECT_EQ(engine::SendMessage(obj, "NoOneHasThis"), 0) << "a missing receiver is not an error";
    engine::SendMessage(obj, "SetSpeed", 2) /* whole numbers serve as floats */;
    EXPECT_FLOAT_EQ(a->speed, 2);
    engine::SendMessage(obj, "SetTitle", std::string("hi"));
    engine::SendMessage(obj, "Move", engine::Vec3{1, 2, 0});
    engine::SendMessage(obj, "Flag", true);
    engine::SendMessage(obj, "Ping", true); // no parameter: the argument is ignored
    // The list holds one entry for each call in order, and the unanswered "NoOneHasThis" left
    // none. It is compared before the wrong-kind call below.
    EXPECT_EQ(a->calls,
              (std::vector<std::string>{"SetCount 7", "SetSpeed", "SetTitle hi", "Move", "Flag true", "Ping"}));
    EXPECT_EQ(engine::SendMessage(obj, "SetCount", std::string("x")), 0) << "wrong kind: not called";
}

TEST_F(DataTest, RegistryListsMethodsRoutinesAndFields) {
    const engine::ClassInfo* info = rt().Registry().Find("Probe");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->methods.contains("SetCount"));
    EXPECT_EQ(info->methods.at("SetCount").argKind, "int");
    EXPECT_TRUE(info->routines.contains("Countdown"));
    EXPECT_EQ(info->fields.at("partner").kind, "reference");
    // Fields are looked up by name, while their order is kept in a list of its own.
    EXPECT_EQ(info->fieldOrder.front(), "count");
}

} // namespace
} // namespace tidytest
