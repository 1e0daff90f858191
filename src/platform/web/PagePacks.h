#pragma once
// The page's asset packs as the engine sees them. The page's script (web/page.js) fetches the
// launch screen's pack before the game starts and every other pack after the first frame, the
// one a waiting screen needs first, and writes each pack's files into the assets folder as it
// arrives. This answers the engine's questions from the script's own list of packs, so the
// game never reads a file that is not there yet.
#include "engine/scene/Template.h"

namespace tb::web {

class PagePacks : public AssetDelivery {
  public:
    bool coming(const std::string& relativePath) const override;
    bool arrived(const std::string& templateFile) const override;
    void askFirst(const std::string& templateFile) override;

    // Whether a pack arrived since the last call (the page says so between frames).
    static bool takeArrivals();
};

}  // namespace tb::web
