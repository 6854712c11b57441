// The class-level fields of one class, listed once beside their declarations. The list keeps the
// values the fields hold at application start, so that every run of the game starts from them
// again (Reset), and it is what the state dump shows (ToJson).
//
//   static inline int HintsLeft = 3;
//   static inline const ClassState classState{"GameData", {{"HintsLeft", HintsLeft}}};
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ClassState {
public:
    // One field; the value it holds when the list is made is its start value.
    struct Field {
        // A field the dump shows under its name.
        template <class T>
        Field(const char* fieldName, T& value)
            : name(fieldName), reset(ResetTo(value)), dump([&value] { return nlohmann::json(value); }) {}

        std::string name;
        std::function<void()> reset;
        std::function<nlohmann::json()> dump; // empty: left out of the dump

    private:
        friend class ClassState;
        explicit Field(std::function<void()> r) : reset(std::move(r)) {}
    };

    // A field that starts afresh with every run but stays out of the dump: a link to a live
    // object, a hook, a cache.
    template <class T>
    static Field Unlisted(T& value) {
        return Field(ResetTo(value));
    }

    ClassState(std::string group, std::initializer_list<Field> fields) : group_(std::move(group)), fields_(fields) {}

    const std::string& Group() const { return group_; }
    void Reset() const;
    // The listed fields by name; null when the class lists none.
    nlohmann::json ToJson() const;

private:
    template <class T>
    static std::function<void()> ResetTo(T& value) {
        return [&value, start = value] { value = start; };
    }

    std::string group_;
    std::vector<Field> fields_;
};

} // namespace engine
