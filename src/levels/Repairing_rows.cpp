#include "levels/Repairing_rows.h"

#include <array>

#include "levels/Repairing.h"
#include "shell/SoundManager.h"

namespace {

constexpr int kGroup = 2;

// The spots are the brush's obj children 0..3, in the order the scene lists them.
constexpr std::array<const char*, 4> kSpots = {"1", "2", "3", "4"};

void plankInPlace(ApplicatorListener& self, tb::GameObject& target) {
    target.getComponent<tb::Image>().setEnabled(true);
    self.gameObject().getComponent<tb::Image>().setEnabled(false);
    SoundManager::instance().PlayGoodJobSound();
    // The nailing popup and then the hammer come in on their own, so the child sees the plank
    // sitting in its place first.
    self.startRoutine(self.Wait2());
}

void paintSpot(ApplicatorListener& self, tb::GameObject& spot) {
    spot.setActive(false);
    // All four are looked up before the test: brush data with fewer spots must never end the
    // level early just because an earlier spot is still showing.
    tb::GameObject& spots = *self.obj;
    std::array<tb::GameObject*, kSpots.size()> each{};
    for (size_t i = 0; i < each.size(); ++i) each[i] = &spots.child(i);
    for (tb::GameObject* s : each)
        if (s->activeSelf()) return;
    SoundManager::instance().PlaydoneSound();
    Repairing::instance().finalPage();
}

}  // namespace

ToolGroup doghouseRows() {
    ToolGroup g;
    g.number = kGroup;
    g.contact.push_back({rows::name("plank"), rows::name("hutplank"), nullptr, plankInPlace});
    for (const char* spot : kSpots)
        g.contact.push_back({rows::name("brush"), rows::name(spot), nullptr, paintSpot});
    return g;
}

void registerRepairingRows() {
    ApplicatorListener::registerGroup(doghouseRows());
}
