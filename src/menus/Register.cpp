#include "menus/Register.h"

#include "menus/animation.h"

namespace menus {

void registerMenuComponents() {
    tb::Registry& r = tb::Registry::global();
    r.add<animation>("animation");
    r.addContract("animation", [](const tb::Component& c, const auto& report) {
        const auto& a = static_cast<const animation&>(c);
        if (!a.title) report("\"title\" is not set: no title to move");
        if (!a.titleEndpoint) report("\"titleEndpoint\" is not set: the title has nowhere to go");
        if (!a.btn) report("\"btn\" is not set: no button to grow");
    });
}

}  // namespace menus
