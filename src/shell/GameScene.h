#pragma once
// The screens the navigator can show. The value also picks the screen template.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/Fields.h"

namespace shell {

enum class GameScene : int32_t {
    MAINMENU = 0,
    SELECTION = 1,
    LEVEL0 = 2,
    LEVEL1 = 3,
    LEVEL2 = 4,
    LEVEL3 = 5,
    LEVEL4 = 6,
    LEVEL5 = 7,
    LEVEL6 = 8,
    LEVEL7 = 9,
    LEVEL8 = 10,
    // The parents' corner: the grown-ups' switches, behind the parental gate of the main menu.
    PARENTS = 11,
};

// The names, for scene data ("launchScene": "MAINMENU") and for the trace.
inline constexpr tb::EnumName kGameSceneNames[] = {
    {"MAINMENU", 0}, {"SELECTION", 1}, {"LEVEL0", 2},  {"LEVEL1", 3},
    {"LEVEL2", 4},   {"LEVEL3", 5},    {"LEVEL4", 6},  {"LEVEL5", 7},
    {"LEVEL6", 8},   {"LEVEL7", 9},    {"LEVEL8", 10}, {"PARENTS", 11},
};

inline std::string_view gameSceneName(GameScene s) {
    for (const auto& n : kGameSceneNames)
        if (n.value == static_cast<int>(s)) return n.name;
    return "?";
}

inline std::optional<GameScene> gameSceneFromName(std::string_view name) {
    for (const auto& n : kGameSceneNames)
        if (name == n.name) return static_cast<GameScene>(n.value);
    return std::nullopt;
}

inline bool isLevel(GameScene s) { return s >= GameScene::LEVEL0 && s <= GameScene::LEVEL8; }

}  // namespace shell
