/*
 * Returns the version text compiled in, or "unknown" without a TB_VERSION definition.
 */
#include "shell/GameVersion.h"

#ifndef TB_VERSION
#define TB_VERSION "unknown"
#endif

namespace shell {

const char* gameVersion() {
    return TB_VERSION;
}

}  // namespace shell
