#pragma once
// Generation-checked handles. Objects and components register in one slot table; a handle keeps
// (slot, generation), so a handle to something that was removed reads as empty instead of
// dangling.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

namespace tb {

// Base of everything a handle may point to.
class Handled {
public:
    Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled();
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // The object behind a (slot, generation) pair, or nullptr if it is gone.
    static Handled* lookup(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_;
    uint32_t generation_;
};

// A handle to a GameObject or a component. Empty when default-made or once its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) {  // NOLINT: implicit on purpose, handles are made from live pointers everywhere
        if (target) {
            slot_ = target->handleSlot();
            generation_ = target->handleGeneration();
        }
    }

    // The target, or nullptr when empty.
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Handled::lookup(slot_, generation_));
    }
    // The target; an empty handle throws MissingReference.
    T& operator*() const { return *require(); }
    T* operator->() const { return require(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    void reset() { slot_ = generation_ = 0; }

private:
    T* require() const {
        T* p = get();
        if (!p) throw MissingReference("empty reference");
        return p;
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace tb
