#pragma once
// The fridge level's share of the draggable tools' dispatch: garbage into the bin, the soap
// foaming the dirt spots, the sponge wiping the foam off, and each food into its own place.
#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/SoundManager.h"
#include "toolkit/ApplicatorListener.h"

namespace levels {

// The dirt spots inside the fridge: children 0..13 of the script's `dirt`, each tagged "dirt".
inline constexpr size_t kDirtSpots = 14;
inline constexpr const char* kDirtTag = "dirt";
// The garbage tools and the bin markers they show: children 0..7 of their shared obj1.
inline constexpr size_t kGarbage = 8;
inline constexpr const char* kGarbageTag = "garbage";

// One food tool, the place it goes to on the fridge's shelves and the sounds it lands with.
struct FoodPlace {
    using Cue = void (shell::SoundManager::*)();
    const char* food;
    const char* place;
    // Played in this order; the second may be empty.
    std::array<Cue, 2> cues;
    // Whether the row also shows the tool's obj there; the brinjal's row does not.
    bool showsObj;
};
inline constexpr FoodPlace::Cue kBump = &shell::SoundManager::PlayCollisionSound;
inline constexpr FoodPlace::Cue kClink = &shell::SoundManager::PlayBottlePlacingSound;
inline constexpr FoodPlace::Cue kGoodJob = &shell::SoundManager::PlayGoodJobSound;
// In the order of the rows, which is also the order of the script's `material` children.
inline constexpr std::array<FoodPlace, 9> kFoods = {{
    {"apple", "f1", {kBump, nullptr}, true},
    {"banana", "f2", {kBump, nullptr}, true},
    {"bottle", "f3", {kClink, nullptr}, true},
    {"bread", "f4", {kBump, kGoodJob}, true},
    {"brinjal", "f5", {kBump, kGoodJob}, false},
    {"milk", "f6", {kBump, kGoodJob}, true},
    {"soda", "f7", {kBump, nullptr}, true},
    {"tomato", "f8", {kBump, nullptr}, true},
    {"wine", "f9", {kClink, kGoodJob}, true},
}};
// The food tools: the script's `material` children, one for each food.
inline constexpr size_t kFoodTools = kFoods.size();

// What a spot looks like after the sponge's n-th wipe: the alpha byte its image is given. The
// first wipe leaves the colour alone; from the fourteenth on the spot is invisible.
struct WipeFade {
    int32_t wipes;
    uint8_t alpha;
};
inline constexpr std::array<WipeFade, 12> kWipeFades = {{
    {2, 240},
    {3, 240},
    {4, 220},
    {5, 200},
    {6, 180},
    {7, 160},
    {8, 140},
    {9, 120},
    {10, 100},
    {11, 80},
    {12, 60},
    {13, 20},
}};
// Every wipe from this one on makes the spot fully transparent.
inline constexpr WipeFade kLastFade = {14, 0};

// The fridge's rows, in dispatch order.
kit::ToolGroup fridgeRows();

}  // namespace levels
