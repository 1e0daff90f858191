#include "Game.h"

#include <mutex>

#include "levels/Register.h"
#include "menus/Register.h"
#include "menus/Screens.h"
#include "platform/session/Register.h"
#include "shell/SoundManager.h"
#include "toolkit/Register.h"

void registerGameComponents() {
    // Once per process: every registration below is made exactly once, and a second one of any
    // name is a mistake that stops the program.
    static std::once_flag once;
    std::call_once(once, [] {
        tb::registerPlatformComponents();
        shell::registerShellComponents();
        kit::registerToolkitComponents();
        menus::registerMenuComponents();
        menus::registerMenuScreens();
        levels::registerLevelComponents();
    });
}
