/*
 * Gives each Tracked object a slot in one shared table and turns an Id back into a pointer. The
 * constructor reuses a freed slot or appends one, and the destructor empties it. Resolve compares
 * generations to tell the present owner from an earlier one.
 */
#include "engine/base/Handle.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty: the null handle
    std::vector<uint32_t> freeList;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

} // namespace

Tracked::Tracked() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].target = this;
    id_ = {index, t.slots[index].generation};
}

Tracked::~Tracked() {
    SlotTable& t = Table();
    Slot& slot = t.slots[id_.index];
    assert(slot.target == this);
    slot.target = nullptr;
    // If slot 5 is freed at generation 1, its next owner gets {5, 2}, and an old {5, 1} resolves
    // to null.
    ++slot.generation;
    t.freeList.push_back(id_.index);
}

namespace detail {
Tracked* Resolve(Id id) {
    if (!id) return nullptr;
    const SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}
} // namespace detail

} // namespace engine
