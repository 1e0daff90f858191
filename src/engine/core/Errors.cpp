/*
 * Holds one process-wide switch, started by the build type, that decides whether a bad name throws
 * or is only logged.
 */
#include "engine/core/Errors.h"

#include "engine/core/Trace.h"

namespace tb {
namespace {

#ifdef NDEBUG
bool strict = false;
#else
bool strict = true;
#endif

}  // namespace

bool strictNames() {
    return strict;
}

void setStrictNames(bool on) {
    strict = on;
}

void nameError(const std::string& message) {
    if (strict) throw ProgrammerError(message);
    log::verbose(message);
}

}  // namespace tb
