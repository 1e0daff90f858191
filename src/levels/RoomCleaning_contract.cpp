// What the playroom's script expects of its scene beyond the frame and its rows: the lock and the
// dust shown, eight pieces of litter each showing its own picture in the one bag, and the cloth
// waiting hidden in the cleaner.
#include <set>
#include <string>

#include "levels/RoomCleaning.h"
#include "levels/RoomCleaning_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

// The litter: eight tools named "dirt", all filling one bag (their shared obj1), each showing its
// own one of the bag's first eight pictures. Two pieces on one picture, or a picture shown from
// the start, would close the bag with litter still on the floor or never close it at all.
void checkLitter(ScreenContract& expect) {
    const auto litter = toolsNamed(expect, "dirt");
    if (litter.size() != kLitter) {
        expect.fail("the screen has " + std::to_string(litter.size()) +
                    " tools named \"dirt\", needs " + std::to_string(kLitter));
        if (litter.empty()) return;
    }
    const tb::GameObject* bag = litter.front()->obj1.get();
    if (!bag) return;  // the rows' own check reports the empty field
    std::set<const tb::GameObject*> used;
    int n = 0;
    for (const ApplicatorListener* t : litter) {
        // The pieces share a name: say which one, in the order the screen lists them.
        const std::string piece =
            "dirt #" + std::to_string(++n) + " (" + expect.where(t->gameObject()) + ")";
        if (t->obj1.get() != bag) {
            expect.fail(piece + " fills " +
                        (t->obj1 ? expect.where(*t->obj1) : std::string("nothing")) +
                        ", not the bag the other pieces fill (" + expect.where(*bag) + ")");
            continue;
        }
        const tb::GameObject* shows = t->obj.get();
        if (!shows) continue;  // reported by the rows' check
        bool among = false;
        for (size_t i = 0; i < kLitter && i < bag->childCount(); ++i)
            among = among || &bag->child(i) == shows;
        if (!among)
            expect.fail(piece + ".obj names " + expect.where(*shows) + ", not one of the first " +
                        std::to_string(kLitter) + " children of " + expect.where(*bag));
        else if (!used.insert(shows).second)
            expect.fail(piece + ".obj names " + expect.where(*shows) +
                        ", which another piece shows already");
    }
    for (size_t i = 0; i < kLitter && i < bag->childCount(); ++i)
        expect.startsInactive(bag->child(i), expect.where(*bag) + " child " + std::to_string(i));
}

}  // namespace

void checkRoomCleaning(const RoomCleaning& level, ScreenContract& expect) {
    expect.activeAtStart("Lock", level.Lock);
    // Dust that starts hidden would finish the level on its first frame.
    if (tb::GameObject* d = expect.activeAtStart("dust", level.dust)) {
        // The cloth's rows compare the name; the script watches the field.
        expect.namedAs("dust", *d, "dust");
    }
    checkLitter(expect);
    // The cloth (or whatever the towel brings) waits hidden in the cleaner until then.
    if (tb::GameObject* cleaner = expect.named("cleaner"))
        if (tb::GameObject* next = expect.child(*cleaner, 0, "cleaner"))
            expect.startsInactive(*next, "cleaner child 0");
}

}  // namespace levels
