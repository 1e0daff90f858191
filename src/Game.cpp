#include "Game.h"

#include "levels/Register.h"
#include "menus/Register.h"
#include "menus/Screens.h"
#include "platform/Register.h"
#include "shell/SoundManager.h"
#include "toolkit/Register.h"

void registerGameComponents() {
    tb::registerPlatformComponents();
    registerShellComponents();
    registerToolkitComponents();
    registerMenuComponents();
    registerMenuScreens();
    registerLevelComponents();
}
