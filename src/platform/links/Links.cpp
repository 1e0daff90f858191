#include "platform/links/Links.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Trace.h"

// The build checks the setting with the same rule as --store-host (cmake/StoreHost.cmake).
#ifndef TB_STORE_HOST
#define TB_STORE_HOST ""
#endif

namespace tb {

const char* const kBuiltInStoreHost = TB_STORE_HOST;

namespace {
std::string& host() {
    static std::string h = kBuiltInStoreHost;
    return h;
}
}  // namespace

const std::string& storeHost() {
    return host();
}

bool validHostName(const std::string& h) {
    if (h.empty() || h.size() > 253) return false;
    const auto colon = h.find(':');
    const std::string name = h.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.back() == '.' || name.front() == '-')
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    if (colon != std::string::npos) {
        const std::string port = h.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (unsigned char c : port)
            if (!std::isdigit(c)) return false;
        if (std::stoi(port) == 0 || std::stoi(port) > 65535) return false;
    }
    return true;
}

bool setStoreHost(const std::string& h) {
    if (!validHostName(h)) return false;
    host() = h;
    return true;
}

void useBuiltInStoreHost() {
    host() = kBuiltInStoreHost;
}

bool openableAddress(const std::string& address) {
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!web) return false;
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void SdlUrlOpener::open(const std::string& address) {
    UrlOpener::open(address);
    if (!openableAddress(address)) {
        log::warning("not opening \"" + address + "\": only plain web addresses are opened");
        return;
    }
    // SDL starts the platform's opener directly (no shell), with the address as one argument.
    if (SDL_OpenURL(address.c_str()) != 0)
        log::warning(std::string("cannot open a web address: ") + SDL_GetError());
}

}  // namespace tb
