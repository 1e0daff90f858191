#include "engine/core/Handle.h"

namespace tb {
namespace {

struct Slot {
    Handled* target = nullptr;
    uint32_t generation = 1;
};

// One table for the process: ids stay unique across worlds, so a handle never points into a
// world that was made later.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Handled::Handled() {
    SlotTable& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[slot_];
    s.target = this;
    generation_ = s.generation;
}

Handled::~Handled() {
    SlotTable& t = table();
    Slot& s = t.slots[slot_];
    s.target = nullptr;
    // Generation 0 is reserved for "empty handle"; wrap past it.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
}

Handled* Handled::lookup(uint32_t slot, uint32_t generation) {
    SlotTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace tb
