// Builds object trees from scene and template descriptions.
//
// An object description: {"name", "tag", "layer", "active", "position", "rotation", "scale",
// "components": [{"type": "SpriteRenderer", "enabled": true, ...fields}], "children": [...]}.
// "template": "Prefabs/Tools/Duster" builds that template in its place; the other keys then
// override it (components of a class the template has get their fields set, others are added).
// Built trees are dormant: the caller wakes them (creation steps) once references are resolved.
// One build makes at most MaxObjects objects, templates included, and a template that includes
// itself, at any depth, is an error: content cannot make a build grow without bound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

class Object;
class Runtime;

class SceneBuilder {
public:
    explicit SceneBuilder(Runtime& runtime) : runtime_(runtime) {}

    // Far more than any scene holds (a room has about 350 objects).
    static constexpr int MaxObjects = 10'000;

    // The objects of a scene file, built under the scene's root. Returns the errors found.
    std::vector<std::string> BuildScene(const nlohmann::json& scene, const std::string& file, Object& sceneRoot);
    // A template by resource path, built under parent. Null when it cannot be built at all;
    // errors inside it are appended to `errors` and the rest is built.
    Object* BuildTemplate(std::string_view path, Object& parent, std::vector<std::string>& errors);

private:
    Object* BuildObject(const nlohmann::json& desc, Object& parent, LoadContext& ctx, int depth);
    void BuildComponents(const nlohmann::json& list, Object& obj, LoadContext& ctx);
    Object* BuildTemplateAt(std::string_view path, Object& parent, LoadContext& outer, int depth);

    static void NotifyLoaded(Object& root);
    Runtime& runtime_;
    int nesting_ = 0;                    // objects being built inside each other
    int built_ = 0;                      // objects made by this builder
    std::vector<std::string> templates_; // the templates being built, outermost first
};

} // namespace engine
