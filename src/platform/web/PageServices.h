#pragma once
// What the game asks of the device, answered by the page: the screen mode and sleep requests,
// and the store links.
#include "engine/scene/Services.h"

namespace tb::web {

// The page is the screen: it already fills the browser's window (and, installed to the home
// screen, the whole display, as the manifest asks), so a screen-mode request changes nothing.
// Never-sleep holds a wake lock while the page is shown.
class PageDisplay : public DisplayService {
  public:
    void setSleepTimeout(int timeout) override;
};

// Opens store links in a new tab, so the game stays where it was in its own tab.
class PageLinks : public UrlOpener {
  public:
    void open(const std::string& address) override;
};

}  // namespace tb::web
