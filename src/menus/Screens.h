#pragma once

namespace menus {
// Registers the main menu and the selection screen (MAINMENU, SelectionScript) with their methods
// reachable by name and the scene contracts --check runs on them. Safe to call more than once.
void registerMenuScreens();

}  // namespace menus
