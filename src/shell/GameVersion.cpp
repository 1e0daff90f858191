#include "shell/GameVersion.h"

#ifndef TB_VERSION
#define TB_VERSION "unknown"
#endif

const char* gameVersion() {
    return TB_VERSION;
}
