// Weak handles. Every scene object and component is registered in one slot table; a Ref holds
// the slot index and generation, so after its target is destroyed it reads as none.
// Index 0 is never used, so a zero Id is the null handle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(Id, Id) = default;
};

class Tracked {
public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    Id GetId() const { return id_; }

protected:
    Tracked();
    ~Tracked();

private:
    Id id_;
};

namespace detail {
Tracked* Resolve(Id id);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->GetId() : Id{}) {}

    T* Get() const { return static_cast<T*>(detail::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { id_ = {}; }
    Id GetId() const { return id_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

private:
    Id id_;
};

} // namespace engine
