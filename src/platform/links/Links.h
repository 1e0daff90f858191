#pragma once
// Web addresses: the store host setting the game builds its store links with, and the window
// mode's opener, which hands an address to the platform's browser or store app through SDL.
#include <string>

#include "engine/scene/Services.h"

namespace tb {

// The store host this build was made with: whoever publishes the game fills it in when building
// (the TB_STORE_HOST build setting). Empty when they gave none; the store links then have
// nowhere to go, and the game says so instead of opening a page that does not exist.
extern const char* const kBuiltInStoreHost;

// The host of the store the game's links open: the built-in one unless changed with
// --store-host; empty when there is none.
const std::string& storeHost();
// Sets the store host; false (and nothing changed) unless it is a plain host name, optionally
// with a port: letters, digits, dots and hyphens only, so it cannot change the rest of an address.
bool setStoreHost(const std::string& host);
// Goes back to the host the build was made with.
void useBuiltInStoreHost();
bool validHostName(const std::string& host);

// Opens addresses for real (after recording them in the trace like the headless opener). Only
// http and https addresses with no spaces or control characters are passed on.
class SdlUrlOpener : public UrlOpener {
  public:
    void open(const std::string& address) override;
};

// Whether an address is one the opener will pass to the platform.
bool openableAddress(const std::string& address);

}  // namespace tb
