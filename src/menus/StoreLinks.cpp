#include "menus/StoreLinks.h"

#include "platform/links/Links.h"

namespace menus {

std::string storeAddress(std::string_view path, std::string_view query) {
    // The setting only ever holds a plain host name (setStoreHost refuses anything else).
    if (tb::storeHost().empty()) return {};
    std::string address = "https://";
    address += tb::storeHost();
    address += path;
    address += '?';
    address += query;
    return address;
}

}  // namespace menus
