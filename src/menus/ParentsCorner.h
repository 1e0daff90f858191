#pragma once
// The parents' corner, behind the parental gate: music, sounds and the voice each switched on or
// off (kept in the save, so they hold on the next start too), starting the progress afresh for a
// younger child (after a second "yes"), and the game's version. The home button and the back key
// lead back to the main menu.
#include <vector>

#include "engine/Engine.h"

namespace menus {

class ParentsCorner : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void start() override;
    void update() override;

    // The switches' click handler: turns the tapped one's sound off or on.
    void onSwitch();
    // "Start afresh": asks again before anything is forgotten.
    void onStartAfresh();
    // The second "yes": forgets the finished levels and the chosen character.
    void onConfirmAfresh();
    // "Keep": the question goes, nothing is forgotten.
    void onKeepProgress();
    void onHome();

    // Whether the sound a switch stands for is on, as the save says now.
    bool switchedOn(size_t entry) const;

    // Music, sounds, voice, in that order; each a button with child 0 shown while its sound is
    // on and child 1 while it is off.
    std::vector<tb::Ref<tb::GameObject>> switches;
    // The question asked after "Start afresh" (starts hidden), and what is shown once the
    // progress has been started afresh (starts hidden).
    tb::Ref<tb::GameObject> confirmPanel;
    tb::Ref<tb::GameObject> afreshNote;
    // Shows "Version <the game's version>".
    tb::Ref<tb::GameObject> versionText;

  private:
    void showSwitches();
};

// Every key of the game's progress: the nine finished levels and the four characters.
std::vector<const char*> progressKeys();

// Registers the corner with its methods reachable by name and its scene contract.
void registerParentsCorner();

}  // namespace menus
