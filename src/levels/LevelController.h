#pragma once
// The frame every level script shares: the opening routine (help cue, then the level's unlock
// step), the chosen character's figure every frame, the completion routine, the particle burst and
// the button handler with its home step. What differs between the nine levels is either a value in
// the table kLevels or one of the small virtual steps below; each level's own play lives in its
// own unit, registered through one entry (levels/LevelEntry.h) with its button table and rows.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "shell/GameScene.h"

namespace kit {
class ScreenContract;
}  // namespace kit

namespace levels {

// How a level's home step asks for the selection screen. Both do the same; the level keeps the
// call its scene data was written against.
enum class HomeCall { SetGameScene, ReplaceScene };

// The values that tell the nine levels apart in the frame.
struct LevelInfo {
    const char* script;         // the level script's class name
    shell::GameScene scene;     // the screen it runs on
    const char* completionKey;  // written as 1 by the home step, read by the selection screen
    HomeCall home;
    bool adAtStart;  // an interstitial from the fixed network before the opening routine
};

// One row of a level's button table: when the clicked object has this name, the effect runs.
struct LevelButton {
    std::string name;
    std::function<void(class LevelController&)> effect;
};
using ButtonTable = std::vector<LevelButton>;

// The nine levels, in the order of their screens (LEVEL0 first).
extern const std::array<LevelInfo, 9> kLevels;
// The entry of a level screen; LEVEL0..LEVEL8 only.
const LevelInfo& levelInfo(shell::GameScene scene);
// The level's place in the tools' dispatch: its position in kLevels, the first level's being 1.
int contactGroup(const LevelInfo& level);

// The character keys in the order the figures are stored; a later key wins when several are 1.
inline constexpr std::array<const char*, 4> kCharacterKeys = {"John", "Jennifer", "Jenny",
                                                              "Malica"};

class LevelController : public tb::Component {
  public:
    explicit LevelController(shell::GameScene scene);

    void start() override;
    void update() override;

    // The opening routine: 1 s, help cue, 3 s, the level's unlock step.
    tb::Routine waitforstart();
    // Shows the figure of the chosen character and hides the other three.
    void Character();
    // The completion routine: 2 s, then the completion panel.
    tb::Routine complete();
    // A burst at a world point, at the scene root so it outlives the level's screen.
    void showlevelparticle(tb::TemplateRef part, tb::Vec2 point);
    // The button handler every button of the level is bound to: every row of the level's button
    // table whose name is the clicked object's runs, in table order, then the "homeButton" row.
    void onbtn();

    const LevelInfo& info() const { return *info_; }
    // The button table of a level, set once by its registration entry.
    static void setButtons(shell::GameScene scene, ButtonTable table);

    // Fields every level script has (each level lists them in its own field order).
    std::vector<tb::Ref<tb::GameObject>> charater;
    tb::Ref<tb::GameObject> done;
    tb::TemplateRef particle = nullptr;

  protected:
    // The level's step at the end of the opening routine.
    virtual void unlock() {}
    // Seconds the opening routine waits after unlock() before afterUnlock(); 0 means no wait.
    virtual double unlockPause() const { return 0; }
    virtual void afterUnlock() {}
    // Work of the level that runs every frame after the figures are updated.
    virtual void everyFrame() {}

    // The "homeButton" row: the selection screen is asked for first, the key and the interstitial
    // follow in the same handler because the old screen lives until the end of the frame.
    void homeStep();

  private:
    const LevelInfo* info_;
};

// Registers LevelController's methods reachable by name, for the level classes to inherit.
void registerLevelFrame();

// What --check expects of every level screen; each level adds the checks of its unlock step.
void checkLevelFrame(const LevelController& level, kit::ScreenContract& expect);

}  // namespace levels
