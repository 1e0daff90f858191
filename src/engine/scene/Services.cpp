/*
 * Records each address asked for as a "url" trace event.
 */
#include "engine/scene/Services.h"

#include "engine/core/Trace.h"

namespace tb {

void UrlOpener::open(const std::string& address) { Trace::global().event("url", address); }

}  // namespace tb
