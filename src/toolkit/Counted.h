#pragma once
// A table of steps by count: "when the counter is 4, do this; from 12 on, that". The tools' rows
// use it with their counters (RowEffects.h: at, from, byCount), the level scripts with their own
// (the doghouse's nail steps by hammer stroke).
#include <cstdint>
#include <vector>

namespace kit {

template <class Step>
struct Counted {
    int32_t count = 0;
    bool orMore = false;  // also every later count
    std::vector<Step> steps = {};

    bool matches(int32_t value) const { return value == count || (orMore && value > count); }
};

// The first entry of the table that the value matches, or nullptr: at most one runs.
template <class Step>
const Counted<Step>* stepFor(const std::vector<Counted<Step>>& table, int32_t value) {
    for (const Counted<Step>& entry : table)
        if (entry.matches(value)) return &entry;
    return nullptr;
}

}  // namespace kit
