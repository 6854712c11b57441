/*
 * Runs the buttons and reads their bindings from JSON. A tap reaches Button::Click, which picks a
 * list by IsInteractable and invokes each binding as a call by name on its target. The readers
 * report what is wrong through the LoadContext and return false, and object arguments are filled
 * in later, once their paths can be resolved.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Screen.h"

namespace engine {

void Canvas::Awake() { GetRuntime().Service<Screen>().Fit(*this); }

bool ButtonBinding::Invoke() const {
    Object* o = target.Get();
    return o && SendMessage(*o, method, argument) > 0;
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the button's own object, so a group beside the button counts too.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* g = t->GetObject().GetComponent<CanvasGroup>()) {
            if (!g->interactable) return false;
            // Checked after the group's own flag: a group that ignores its parents can still block
            // the button itself, but nothing above it can.
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Button::Click() {
    if (!IsActiveAndEnabled()) return;
    // A binding may load a scene or destroy this button: take a copy first.
    std::vector<ButtonBinding> bindings = IsInteractable() ? onClick : onRefusedClick;
    for (auto& b : bindings) b.Invoke();
}

// The order of the tests matters: integers are tried before floats, so 3 becomes an int and 3.5 a
// float, and an integer that IsIntNumber refuses is still tried as a float.
bool ReadValue(const nlohmann::json& j, Value& out, LoadContext& ctx) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer() && IsIntNumber(j)) out = ToInt(j);
    else if (IsFloatNumber(j)) out = j.get<float>();
    else if (j.is_number()) return ctx.Error("the number " + j.dump() + " is out of range"), false;
    else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_array()) {
        Vec3 v;
        if (!FieldCodec<Vec3>::Read(j, v, ctx)) return false;
        out = v;
    } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
        // The callback writes through a reference to out, so the Value must stay at its address
        // until the reference is resolved; true here means only that the path was accepted.
        ctx.DeferReference(j["object"].get<std::string>(), [&out](Object* o, LoadContext&) {
            out = Ref<Object>(o);
            return true;
        });
    } else {
        ctx.Error("expected an argument: a boolean, number, text, [x, y, z] or {\"object\": path}");
        return false;
    }
    return true;
}

bool FieldCodec<ButtonBinding>::Read(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx) {
    // Only the method is required; without a target, Invoke finds no object and returns false.
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) {
        ctx.Error("a binding is {\"target\": path, \"method\": name, \"arg\": value}");
        return false;
    }
    out.method = j["method"].get<std::string>();
    bool ok = true;
    if (j.contains("target")) {
        LoadContext::Scope at(ctx, "target");
        ok = FieldCodec<Ref<Object>>::Read(j["target"], out.target, ctx);
    }
    if (j.contains("arg")) {
        LoadContext::Scope at(ctx, "arg");
        // ReadValue stands before ok so that a bad argument is reported even when the target has
        // already failed.
        ok = ReadValue(j["arg"], out.argument, ctx) && ok;
    }
    // Unknown keys fail the binding, so a misspelt "args" is reported rather than dropped.
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "method" && key != "arg") {
            LoadContext::Scope at(ctx, key);
            ctx.Error("unknown key '" + key + "' in a binding");
            ok = false;
        }
    return ok;
}

nlohmann::json FieldCodec<ButtonBinding>::Write(const ButtonBinding& b) {
    return {{"target", FieldCodec<Ref<Object>>::Write(b.target)}, {"method", b.method}, {"arg", ToString(b.argument)}};
}

} // namespace engine
