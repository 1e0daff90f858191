#pragma once
// Web addresses: the store host setting the game builds its store links with, and the window
// mode's opener, which hands an address to the platform's browser or store app through SDL.
#include <string>

#include "platform/Services.h"

namespace tb {

// The store host used when the player gives none.
inline constexpr const char* kDefaultStoreHost = "play.google.com";

// The host of the platform's app store ("play.google.com" unless changed with --store-host).
const std::string& storeHost();
// Sets the store host; false (and nothing changed) unless it is a plain host name, optionally
// with a port: letters, digits, dots and hyphens only, so it cannot change the rest of an address.
bool setStoreHost(const std::string& host);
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
