// Reading and writing component fields from scene and template files (JSON).
// A codec reports errors through the load context, which names the file and the place in it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Handle.h"
#include "engine/base/JsonText.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Object;
class Runtime;

// The state of one load, handed to each codec. Errors pile up here instead of stopping the load,
// so one pass can report several.
class LoadContext {
public:
    LoadContext(Runtime& runtime, std::string file) : runtime_(runtime), file_(std::move(file)) {}

    Runtime& GetRuntime() const { return runtime_; }
    const std::string& File() const { return file_; }
    const std::string& Place() const { return place_; }
    void Error(const std::string& message);
    const std::vector<std::string>& Errors() const { return errors_; }

    // Scoped place in the file: a JSON pointer, "/objects/2/components/0/sprite".
    class Scope {
    public:
        // Only the old length is kept, so scopes must nest and end in reverse order. From
        // "/objects" (8 characters) a scope for 2 makes "/objects/2", and its end cuts the text
        // back to 8.
        Scope(LoadContext& ctx, std::string_view part) : ctx_(ctx), saved_(ctx.place_.size()) {
            ctx.place_ += '/';
            ctx.place_ += part;
        }
        Scope(LoadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.place_.resize(saved_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
        size_t saved_; // the place is cut back to this length
    };

    // Object references resolve once the whole tree is built, against the file's root:
    // a scene's root objects ("Canvas/PopUps/PopUpPause") or a template's root object
    // ("" is the root itself, "Body/Image" a path below it).
    void SetRoot(Object* root, bool sceneRoot) {
        // The root is not owned. The flag changes only what an empty path or "." means; longer
        // paths are searched below the root in both cases.
        root_ = root;
        rootIsScene_ = sceneRoot;
    }
    // The callback runs only when the path finds an object, so its target is never null. Its
    // result is not looked at, so it has to report its own errors.
    void DeferReference(std::string path, std::function<bool(Object*, LoadContext&)> resolve);
    void ResolveReferences();
    Object* ResolvePath(std::string_view path) const;

private:
    // The place is copied because the scopes that built it have ended by the time the path is
    // resolved.
    struct Pending {
        std::string path;
        std::string place;
        std::function<bool(Object*, LoadContext&)> resolve;
    };
    Runtime& runtime_;
    std::string file_;
    std::string place_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
    Object* root_ = nullptr;
    bool rootIsScene_ = false;
};

// Enumerations readable by name: specialise EnumNames<T>::names (in value order).
template <class T>
struct EnumNames;

// Declared without a body, so a field whose type has no codec fails to compile. The second
// parameter exists for specialisations that match by a condition, as the one for enumerations
// does.
template <class T, class = void>
struct FieldCodec;

std::string JsonKindName(const nlohmann::json& j);

template <>
struct FieldCodec<bool> {
    static const char* Kind() { return "bool"; }
    static bool Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
        // The comma operator reports the error and then yields false as the result; the other
        // codecs use the same form.
        if (!j.is_boolean()) return ctx.Error("expected true or false, found " + JsonKindName(j)), false;
        out = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static const char* Kind() { return "int"; }
    static bool Read(const nlohmann::json& j, int& out, LoadContext& ctx) {
        // A number written as 3.0 is stored as a float in JSON and is refused here, even though
        // its value is whole.
        if (!j.is_number_integer()) return ctx.Error("expected a whole number, found " + JsonKindName(j)), false;
        // Being whole is not enough: the range is checked before the conversion, and the message
        // quotes the number as it was parsed.
        if (!IsIntNumber(j)) return ctx.Error("the number " + j.dump() + " is out of range"), false;
        out = ToInt(j);
        return true;
    }
    static nlohmann::json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static const char* Kind() { return "float"; }
    static bool Read(const nlohmann::json& j, float& out, LoadContext& ctx) {
        // Whole numbers are welcome here, so 1 reads as 1.0.
        if (!j.is_number()) return ctx.Error("expected a number, found " + JsonKindName(j)), false;
        if (!IsFloatNumber(j)) return ctx.Error("the number " + j.dump() + " is out of range"), false;
        out = j.get<float>();
        return true;
    }
    static nlohmann::json Write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* Kind() { return "text"; }
    static bool Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a text, found " + JsonKindName(j)), false;
        out = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

// Writes one float per element, so out needs room for maxCount; slots past the end of a shorter
// list keep what the caller put there.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what);
// A scale of at most MaxScale each way; otherwise false and the error says so.
bool CheckScale(Vec3 scale, LoadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static const char* Kind() { return "vector2"; }
    static bool Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
        float f[2] = {0, 0};
        // Reading goes through a local array, so a list that fails halfway leaves out unchanged.
        if (!ReadFloats(j, f, 2, 2, ctx, "[x, y]")) return false;
        out = {f[0], f[1]};
        return true;
    }
    static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
    static const char* Kind() { return "vector"; }
    static bool Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
        // The zeros matter: a list of two numbers leaves the third slot alone, so [3, 4] becomes
        // (3, 4, 0).
        float f[3] = {0, 0, 0};
        if (!ReadFloats(j, f, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

// Colours: [r, g, b] or [r, g, b, a] on a 0..1 scale, or "#rrggbb" / "#rrggbbaa".
// ParseColor reads one outside a scene file (drawings); false, with the reason, when it is none.
bool ParseColor(const nlohmann::json& j, Color& out, std::string& error);
template <>
struct FieldCodec<Color> {
    static const char* Kind() { return "colour"; }
    static bool Read(const nlohmann::json& j, Color& out, LoadContext& ctx);
    static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

// An enumeration is stored by name, and the index of the name is its value. The enumerators must
// therefore count up from 0 without gaps, in the same order as EnumNames<E>::names; reordering one
// without the other changes what files mean.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Kind() { return "name"; }
    static bool Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a name, found " + JsonKindName(j)), false;
        const auto& names = EnumNames<E>::names;
        std::string s = j.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                // With names "Left" and "Right", the text "Right" matches at index 1 and gives the
                // enumerator of value 1. The match is exact, including case.
                out = static_cast<E>(i);
                return true;
            }
        std::string known;
        for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        ctx.Error("unknown value '" + s + "' (one of: " + known + ")");
        return false;
    }
    static nlohmann::json Write(E v) {
        // A value beyond the names is written as its number instead of indexing past the end. A
        // negative value turns into a huge size_t and takes the same way out.
        auto i = static_cast<size_t>(v);
        const auto& names = EnumNames<E>::names;
        return i < names.size() ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<int>(i));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* Kind() { return "list"; }
    static bool Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list, found " + JsonKindName(j)), false;
        // The file's list replaces the old contents and is not appended to them.
        out.clear();
        out.reserve(j.size()); // references keep pointers to the elements: no reallocation after this
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(ctx, i);
            // The element is created in its final slot before it is read, because a reference
            // codec keeps the address it is given until the references are resolved.
            out.emplace_back();
            // Read stands before "&& ok", so elements after a failed one are still read and report
            // their own errors. A failed element stays in the list, which keeps the indexes equal
            // to those in the file.
            ok = FieldCodec<T>::Read(j[i], out.back(), ctx) && ok;
        }
        return ok;
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static const char* Kind() { return "list"; }
    static bool Read(const nlohmann::json& j, std::array<T, N>& out, LoadContext& ctx) {
        // The count must match exactly; a list of another length is refused before any slot is
        // touched.
        if (!j.is_array() || j.size() != N)
            return ctx.Error("expected a list of " + std::to_string(N) + ", found " + JsonKindName(j)), false;
        bool ok = true;
        for (size_t i = 0; i < N; ++i) {
            LoadContext::Scope at(ctx, i);
            ok = FieldCodec<T>::Read(j[i], out[i], ctx) && ok;
        }
        return ok;
    }
    static nlohmann::json Write(const std::array<T, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

// References to objects and to components, written as a path (see LoadContext).
template <class T>
struct FieldCodec<Ref<T>> {
    static const char* Kind() { return "reference"; }
    // True means only that the value was accepted, not that the object exists; a missing object is
    // reported later, by ResolveReferences.
    static bool Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        // Null clears the reference at once and nothing is queued.
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) return ctx.Error("expected an object path, found " + JsonKindName(j)), false;
        // The callback holds out by reference, so the field must stay alive and at the same
        // address until ResolveReferences has run. Moving or destroying the component before then
        // would leave the callback writing to dead memory.
        ctx.DeferReference(j.get<std::string>(), [&out](Object* target, LoadContext& c) {
            if constexpr (std::is_same_v<T, Object>) {
                out = target;
                return true;
            } else {
                // Takes the first component that casts to T, so T may also be a base class. When
                // there is none, the reference keeps its earlier value.
                T* comp = target->template GetComponent<T>();
                if (!comp) {
                    c.Error("the object has no component of the expected kind");
                    return false;
                }
                out = comp;
                return true;
            }
        });
        return true;
    }
    static nlohmann::json Write(const Ref<T>& r);
};

std::string PathOf(const Object* o);

// A component is written as the path of its object, since Read finds the component again by its
// type. An empty reference becomes null, which Read turns back into an empty one.
template <class T>
nlohmann::json FieldCodec<Ref<T>>::Write(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, Object>) {
        return r ? nlohmann::json(PathOf(r.Get())) : nlohmann::json(nullptr);
    } else {
        return r ? nlohmann::json(PathOf(&r->GetObject())) : nlohmann::json(nullptr);
    }
}

} // namespace engine
