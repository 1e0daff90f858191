#include "levels/Repairing_rows.h"

#include <iterator>

#include "levels/Repairing.h"
#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

ToolGroup doghouseRows() {
    ToolGroup g;
    // The nailing popup and then the hammer come in on their own (Wait2), so the child sees the
    // plank sitting in its place first.
    g.contact.push_back(row(name("plank"), name("hutplank"),
                            {targetImage(true), ownImage(false),
                             cue(&shell::SoundManager::PlayGoodJobSound), start("Wait2")}));
    // All four spots are looked up before the test: brush data with fewer spots must never end
    // the level early just because an earlier spot is still showing.
    for (const char* spot : kSpots)
        g.contact.push_back(row(
            name("brush"), name(spot),
            {hideTarget(),
             onlyIf(
                 allChildrenHiddenOf(field::obj, std::size(kSpots), Lookup::EveryFirst),
                 {cue(&shell::SoundManager::PlaydoneSound), callScript(&Repairing::finalPage)})}));
    return g;
}

}  // namespace levels
