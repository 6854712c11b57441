/*
 * Turns parsed scene and template JSON into object trees in a fixed order: BuildObject makes
 * objects depth first and sets their fields, references are resolved on the finished tree, then
 * NotifyLoaded calls OnLoaded. BuildObject and BuildTemplateAt call each other, so templates can
 * hold templates. Errors gather in a LoadContext while building goes on past a bad value or
 * object. The nesting count and template stack unwind as calls return, but built_ keeps growing,
 * so a reused builder starts with part of its object budget spent.
 */
#include "engine/core/SceneBuilder.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// Compared with depth, which grows by one per template and not per child. Both entry points start
// at 0 and 16 still passes, so a chain of 17 templates builds and the next is refused.
constexpr int MaxTemplateDepth = 16;
// Objects inside objects, templates included: far deeper than any scene, well inside the stack.
constexpr int MaxObjectNesting = 40;

// Includes components, children and template so that the key loop in BuildObject accepts them,
// though they are handled outside it.
const char* const ObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                  "scale", "components", "children", "template", "//"};

bool IsObjectKey(const std::string& key) {
    return std::find(std::begin(ObjectKeys), std::end(ObjectKeys), key) != std::end(ObjectKeys);
}

} // namespace

std::vector<std::string> SceneBuilder::BuildScene(const nlohmann::json& scene, const std::string& file,
                                                  Object& sceneRoot) {
    LoadContext ctx(runtime_, file);
    ctx.SetRoot(&sceneRoot, true);
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        ctx.Error("a scene file holds {\"objects\": [...]}");
        return ctx.Errors();
    }
    for (auto& [key, value] : scene.items())
        if (key != "objects" && key != "//") {
            LoadContext::Scope at(ctx, key);
            ctx.Error("unknown key '" + key + "'");
        }
    LoadContext::Scope objects(ctx, "objects");
    const auto& list = scene["objects"];
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        BuildObject(list[i], sceneRoot, ctx, 0);
    }
    // Waits for the whole list, so a reference can point at an object further down the file, and
    // precedes OnLoaded, so components hear that with references resolved.
    ctx.ResolveReferences();
    NotifyLoaded(sceneRoot);
    return ctx.Errors();
}

// Indexes and re-reads the size on each pass, so a component or child appended by OnLoaded does
// not break the walk and is visited too.
void SceneBuilder::NotifyLoaded(Object& root) {
    for (size_t i = 0; i < root.Components().size(); ++i) root.Components()[i]->OnLoaded();
    for (size_t i = 0; i < root.Children().size(); ++i) NotifyLoaded(*root.Children()[i]);
}

// OnLoaded is sent here for the whole tree. BuildTemplateAt sends none, or components of nested
// templates would hear it twice.
Object* SceneBuilder::BuildTemplate(std::string_view path, Object& parent, std::vector<std::string>& errors) {
    LoadContext outer(runtime_, "");
    Object* obj = BuildTemplateAt(path, parent, outer, 0);
    if (obj) NotifyLoaded(*obj);
    errors.insert(errors.end(), outer.Errors().begin(), outer.Errors().end());
    return obj;
}

Object* SceneBuilder::BuildTemplateAt(std::string_view path, Object& parent, LoadContext& outer, int depth) {
    if (depth > MaxTemplateDepth) {
        outer.Error("templates nested too deeply at '" + std::string(path) + "' (a template that uses itself?)");
        return nullptr;
    }
    // The stack holds just the templates still open, so using one twice side by side is fine. If A
    // holds B and B asks for A, the message reads "A > B > A".
    if (std::find(templates_.begin(), templates_.end(), path) != templates_.end()) {
        std::string chain;
        for (const std::string& t : templates_) chain += t + " > ";
        outer.Error("template '" + std::string(path) + "' includes itself (" + chain + std::string(path) + ")");
        return nullptr;
    }
    auto entry = runtime_.GetAssets().FindResource(path, "");
    if (!entry) {
        outer.Error(entry.Message());
        return nullptr;
    }
    LoadContext ctx(runtime_, entry.Value().file);
    templates_.emplace_back(path);
    Object* obj = BuildObject(*entry.Value().json, parent, ctx, depth + 1);
    templates_.pop_back();
    if (obj) {
        // The root is known only once BuildObject returns. This template's references are resolved
        // in its own context, before the outer description's keys override anything on the object.
        ctx.SetRoot(obj, false);
        ctx.ResolveReferences();
    }
    for (auto& e : ctx.Errors()) outer.Error(e);
    return obj;
}

Object* SceneBuilder::BuildObject(const nlohmann::json& desc, Object& parent, LoadContext& ctx, int depth) {
    if (!desc.is_object()) {
        ctx.Error("an object description must be a JSON object, found " + JsonKindName(desc));
        return nullptr;
    }
    // Counts BuildObject calls in progress, not tree depth: an object that names a template uses
    // two levels, one for its own description and one for the template's root.
    if (nesting_ >= MaxObjectNesting) {
        ctx.Error("objects nested more than " + std::to_string(MaxObjectNesting) + " deep");
        return nullptr;
    }
    if (built_ >= MaxObjects) {
        // The first refusal moves built_ from 10000 to 10001, so the equality fails for later ones
        // and the message is not repeated.
        if (built_++ == MaxObjects) // said once; the rest of the build makes nothing more
            ctx.Error("more than " + std::to_string(MaxObjects) +
                      " objects in one scene or template; the rest are not built");
        return nullptr;
    }
    struct Nest {
        int& n;
        explicit Nest(int& count) : n(++count) {}
        ~Nest() { --n; }
    } nest(nesting_);
    Object* obj = nullptr;
    if (desc.contains("template")) {
        LoadContext::Scope at(ctx, "template");
        if (!desc["template"].is_string()) {
            ctx.Error("expected a resource path");
            return nullptr;
        }
        // Errors inside the template name its own file after this file and place.
        obj = BuildTemplateAt(desc["template"].get<std::string>(), parent, ctx, depth);
        if (!obj) return nullptr;
    } else {
        obj = new Object(runtime_, "Object");
        parent.Attach(std::unique_ptr<Object>(obj), parent.children_.size());
        // A template's root is not counted here, since the nested call that made it did so.
        ++built_;
    }

    // Values are read into locals and applied only when the read succeeds, so a bad one leaves the
    // default or the template's value in place.
    for (auto& [key, value] : desc.items()) {
        LoadContext::Scope at(ctx, key);
        if (!IsObjectKey(key)) {
            ctx.Error("unknown key '" + key + "'");
            continue;
        }
        if (key == "name") {
            std::string name;
            if (FieldCodec<std::string>::Read(value, name, ctx)) obj->SetName(std::move(name));
        } else if (key == "tag") {
            std::string tag;
            if (FieldCodec<std::string>::Read(value, tag, ctx)) {
                if (runtime_.GetAssets().IsKnownTag(tag)) obj->SetTag(std::move(tag));
                else ctx.Error("unknown tag '" + tag + "' (add it to project.json)");
            }
        } else if (key == "layer") {
            std::string layer;
            if (FieldCodec<std::string>::Read(value, layer, ctx)) {
                int index = runtime_.GetAssets().LayerIndex(layer);
                if (index >= 0) obj->SetLayer(index);
                else ctx.Error("unknown layer '" + layer + "' (add it to project.json)");
            }
        } else if (key == "active") {
            bool active = true;
            if (FieldCodec<bool>::Read(value, active, ctx)) obj->activeSelf_ = active;
        } else if (key == "position") {
            Vec3 p;
            if (FieldCodec<Vec3>::Read(value, p, ctx)) obj->GetTransform().SetLocalPosition(p);
        } else if (key == "rotation") {
            float r = 0;
            if (FieldCodec<float>::Read(value, r, ctx)) obj->GetTransform().SetLocalRotation(r);
        } else if (key == "scale") {
            Vec3 s{1, 1, 1};
            if (FieldCodec<Vec3>::Read(value, s, ctx)) {
                if (value.size() == 2) s.z = 1; // [sx, sy] keeps z at 1
                if (CheckScale(s, ctx)) obj->GetTransform().SetLocalScale(s);
            }
        }
    }
    // Left until after the key loop so that name, layer and transform are already set. The JSON
    // library iterates keys in sorted order, which would put components and children first.
    if (desc.contains("components")) {
        LoadContext::Scope at(ctx, "components");
        BuildComponents(desc["components"], *obj, ctx);
    }
    if (desc.contains("children")) {
        LoadContext::Scope at(ctx, "children");
        const auto& kids = desc["children"];
        if (!kids.is_array()) ctx.Error("expected a list of objects");
        else
            for (size_t i = 0; i < kids.size(); ++i) {
                LoadContext::Scope child(ctx, i);
                // Children are appended, not matched by name: a template with two children and a
                // description adding one give three. depth stays the same because no template is
                // entered.
                BuildObject(kids[i], *obj, ctx, depth);
            }
    }
    return obj;
}

void SceneBuilder::BuildComponents(const nlohmann::json& list, Object& obj, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.Error("expected a list of components");
        return;
    }
    ComponentRegistry& registry = runtime_.Registry();
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        const auto& desc = list[i];
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            ctx.Error("a component is {\"type\": \"Name\", ...fields}");
            continue;
        }
        std::string type = desc["type"].get<std::string>();
        const ClassInfo* info = registry.Find(type);
        if (!info || !info->create) {
            ctx.Error("unknown component '" + type + "'");
            continue;
        }
        Component* comp = nullptr;
        // Components added earlier from this same list match too, so two entries of one type end
        // up as one component, with the second entry's fields written over the first's.
        for (auto& existing : obj.Components()) // a template's component of the same class is overridden
            if (registry.For(*existing) == info) {
                comp = existing.get();
                break;
            }
        if (!comp) comp = obj.AddComponent(info->create());
        for (auto& [key, value] : desc.items()) {
            if (key == "type" || key == "//") continue;
            LoadContext::Scope field(ctx, key);
            if (key == "enabled") {
                bool enabled = true;
                if (FieldCodec<bool>::Read(value, enabled, ctx)) comp->enabled_ = enabled;
                continue;
            }
            auto f = info->fields.find(key);
            if (f == info->fields.end()) {
                std::string known;
                for (auto& name : info->fieldOrder) known += (known.empty() ? "" : ", ") + name;
                ctx.Error("unknown field '" + key + "' of " + type + (known.empty() ? "" : " (fields: " + known + ")"));
                continue;
            }
            f->second.read(*comp, value, ctx);
        }
    }
}

} // namespace engine
