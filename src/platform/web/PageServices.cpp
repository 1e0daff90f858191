#include "platform/web/PageServices.h"

#include "engine/core/Trace.h"
#include "platform/links/Links.h"
#include "platform/web/Bridge.h"

namespace tb::web {

void PageDisplay::setSleepTimeout(int timeout) {
    DisplayService::setSleepTimeout(timeout);
    bridge::keepAwake(timeout < 0);
}

void PageLinks::open(const std::string& address) {
    UrlOpener::open(address);
    if (!openableAddress(address)) {
        log::warning("not opening \"" + address + "\": only plain web addresses are opened");
        return;
    }
    bridge::openInNewTab(address);
}

}  // namespace tb::web
