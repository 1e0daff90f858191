#pragma once
// Idle actions: a component the scene data puts on things that should catch a child's eye (a tool
// waiting to be used, a character's eyes). When it starts it launches one endless tween on its
// own object, chosen by `actionType`. The blink cycles keep their state in the object's local
// scale (0 hidden, 1 shown) and time themselves with target-less scale requests, so pausing or
// stopping the object's tweens pauses or ends them like any other tween.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/motion/Tween.h"

namespace kit {

enum class TweenActionType : int32_t {
    SCALE = 0,           // pulse to a small size
    ROTATE = 1,          // wobble about z
    BLINKEYE = 2,        // eye blink: visible for 0.1 s every 2 or 3 s
    ROTATE360 = 3,       // endless tumble about all three axes
    ROTATE360FLIPY = 4,  // endless flip about y
    SHAKE = 5,
    PUNCH = 6,      // repeated punch
    BLINK = 7,      // on/off every 0.2 s
    SCALESIZE = 8,  // pulse to 0.8 size
};

inline constexpr tb::EnumName kTweenActionTypeNames[] = {
    {"SCALE", 0}, {"ROTATE", 1}, {"BLINKEYE", 2}, {"ROTATE360", 3}, {"ROTATE360FLIPY", 4},
    {"SHAKE", 5}, {"PUNCH", 6},  {"BLINK", 7},    {"SCALESIZE", 8},
};

class ActionManager : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    // Launches the idle action of `actionType`; a value outside the table launches nothing.
    void start() override;

    TweenActionType actionType = TweenActionType::SCALE;

    void TweenScaleAction();
    void TweenRotateAction();
    // Calls BlinkEye after `time` seconds, through a timer request on this object.
    void TweenBlinkEyeAction(float time);
    void TweenRotate360Action();
    void TweenRotate360FlipYAction();
    void TweenShakeAction();
    void TweenPunchAction();
    // Calls Blink after `time` seconds, through a timer request on this object.
    void TweenBlinkAction(float time);
    void TweenScaleActionDifferentSize();
    // One step of the eye blink: shown for 0.1 s, then hidden for 2 or 3 s.
    void BlinkEye();
    // One step of the on/off blink: toggles, then again in 0.2 s.
    void Blink();

    // Pause, resume or stop every tween of `object` and of all its descendants.
    static void PauseAllInScene(tb::GameObject& object);
    static void ResumeAllInScene(tb::GameObject& object);
    static void StopAllInScene(tb::GameObject& object);
};

}  // namespace kit
