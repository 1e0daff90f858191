#pragma once
// The main menu: four family members to choose from, and the two store buttons. Choosing is the
// only way on: the character says hello, a burst marks the choice, the choice is stored (every
// level shows that character) and two seconds later the selection screen opens.
#include <vector>

#include "platform/Engine.h"
#include "shell/SoundManager.h"

class MAINMENU : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void start() override;

    // The click handler of the six buttons; reads which one was clicked.
    void onFunctionalbtn();
    // A burst at a world point, at the scene root so it outlives the menu.
    void showlevelparticle(tb::TemplateRef part, tb::Vec2 point);
    // Waits, then leaves for the selection screen.
    tb::Routine loadlevel();

    // "John", "Jennifer", "Jenny", "Malica", all children of one parent with an animation player.
    std::vector<tb::Ref<tb::GameObject>> character;
    tb::TemplateRef characterparticle = nullptr;

  private:
    void choose(size_t entry);
};

// A character's row of the choice: which cue, where the burst goes, which buttons go quiet,
// whether an interstitial is asked for.
struct CharacterChoice {
    const char* name;
    void (SoundManager::*cue)();
    float burstX;
    size_t disabled[3];  // the other `character` entries, in the order they are switched off
    bool adRequest;
};
extern const CharacterChoice kCharacterChoices[4];
