#pragma once
// The level selection screen: nine level buttons, each marked once its level has been finished.
// A tap plays the click cue, lights the button and opens the level two seconds later.
#include <array>
#include <vector>

#include "engine/Engine.h"

namespace menus {

class SelectionScript : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void start() override;
    void update() override;

    // Shows the mark of every finished level; runs every frame so a key written after the screen
    // was made (the home button writes it right after asking for this screen) shows at once.
    void onSuccess();
    // The click handler of the nine level buttons; reads which one was clicked.
    void onlevels();

    // One routine per level: wait, then open it.
    tb::Routine loadlevel();
    tb::Routine loadlevel1();
    tb::Routine loadlevel2();
    tb::Routine loadlevel3();
    tb::Routine loadlevel4();
    tb::Routine loadlevel5();
    tb::Routine loadlevel6();
    tb::Routine loadlevel7();
    tb::Routine loadlevel8();

    // The nine level buttons, each named by its level's completion key: child 0 its highlight,
    // child 1 its completion mark.
    std::vector<tb::Ref<tb::GameObject>> levels;

  private:
    tb::Routine open(size_t entry);
};

// The completion keys, which are also the buttons' names, in level order.
inline constexpr std::array<const char*, 9> kCompletionKeys = {
    "cookingfun",   "doghouseRepairing", "fridgeCleaning", "dinnerTime",    "plantingTime",
    "roomCleaning", "dogFeeding",        "toiletCleaning", "dishesCleanup",
};
// The routine each entry starts, by its name reachable from scene data.
inline constexpr std::array<const char*, 9> kLevelRoutines = {
    "loadlevel",  "loadlevel1", "loadlevel2", "loadlevel3", "loadlevel4",
    "loadlevel5", "loadlevel6", "loadlevel7", "loadlevel8",
};

}  // namespace menus
