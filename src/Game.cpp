#include "Game.h"

#include "platform/Register.h"
#include "shell/SoundManager.h"

void registerGameComponents() {
    tb::registerPlatformComponents();
    registerShellComponents();
}
