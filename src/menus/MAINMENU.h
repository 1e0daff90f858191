#pragma once
// The main menu: four family members to choose from, the two store buttons and the grown-ups'
// door. Choosing is the only way on for a child: the character says hello, a burst marks the
// choice, the choice is stored (every level shows that character) and two seconds later the
// selection screen opens. The store buttons and the grown-ups' door lead out of the game's play,
// so each of them first puts up the parental gate.
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "shell/SoundManager.h"

namespace menus {

class MAINMENU : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void start() override;

    // The click handler of the six buttons; reads which one was clicked.
    void onFunctionalbtn();
    // The grown-ups' door: the parents' corner, behind the parental gate.
    void onParentsButton();
    // A burst at a world point, at the scene root so it outlives the menu.
    void showlevelparticle(tb::TemplateRef part, tb::Vec2 point);
    // Waits, then leaves for the selection screen.
    tb::Routine loadlevel();

    // "John", "Jennifer", "Jenny", "Malica", all children of one parent with an animation player.
    std::vector<tb::Ref<tb::GameObject>> character;
    tb::TemplateRef characterparticle = nullptr;
    // The parental gate put up before a store page or the parents' corner opens.
    tb::TemplateRef parentalGate = nullptr;

  private:
    void choose(size_t entry);
    void openStorePage(std::string_view path, std::string_view query);
};

// A character's row of the choice: which cue, where the burst goes, which buttons go quiet,
// whether an interstitial is asked for.
struct CharacterChoice {
    const char* name;
    void (shell::SoundManager::*cue)();
    float burstX;
    size_t disabled[3];  // the other `character` entries, in the order they are switched off
    bool adRequest;
};
extern const CharacterChoice kCharacterChoices[4];

}  // namespace menus
