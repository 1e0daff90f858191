#include "menus/StoreLinks.h"

#include "platform/links/Links.h"

std::string storeHost() {
    return tb::storeHost();
}

std::string storeAddress(std::string_view path, std::string_view query) {
    std::string host = storeHost();
    if (!tb::validHostName(host)) host = tb::kDefaultStoreHost;
    std::string address = "https://";
    address += host;
    address += path;
    address += '?';
    address += query;
    return address;
}
