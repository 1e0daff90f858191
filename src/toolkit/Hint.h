#pragma once
// A hint hand that shows a child what to touch next, once the child has paused. The hand is the
// object's own picture (the hint hand, its fingertip at its top left); the component moves it and
// switches the picture on and off, and changes nothing else in the scene.
//
// `touch` and `to` are read side by side: pair i says "touch touch[i]" (a tap on a button) or,
// with to[i] set, "drag touch[i] to to[i]". The hand shows the first pair a child could do now:
// a tap at the middle of touch[i] would really reach its enabled button or drag handler (it is
// shown, its picture is on and nothing lies over it), and to[i], if set, is shown and still takes
// contacts and is what one of the tool's rows acts on. So the hand follows the state the rules
// set: a tool that is not enabled yet, a button switched off, a place already filled, or an
// overlay over everything shows no hint. A group stands for its children: a `touch` that cannot
// be touched now means the first of its children that can, a `to` with no collider the first
// child that the tool could go to (the next free place at the table, the next spot to paint, the
// shelf place of the food in hand).
//
// The picture shows only while the pointer is up and after `delay` seconds without any pointer
// event (counted from when the hint itself was shown), only once one of `once` is shown (when
// given), never while one of `unless` is shown, and never while another hand with the same
// picture shows on the same screen (one the scene shows itself, or an earlier hint), so a screen
// shows one hand at a time.
#include <vector>

#include "engine/Engine.h"

namespace kit {

class Hint : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    std::vector<tb::Ref<tb::GameObject>> touch;
    std::vector<tb::Ref<tb::GameObject>> to;
    std::vector<tb::Ref<tb::GameObject>> once;
    std::vector<tb::Ref<tb::GameObject>> unless;
    float delay = 2;

    // Whether the hand is drawn now.
    bool showing() const;
    // The pair the hand would show now: its index into `touch` (-1 when there is none to show),
    // what is touched and, for a drag, where it goes.
    struct Pair {
        int index = -1;
        const tb::GameObject* from = nullptr;
        const tb::GameObject* to = nullptr;
    };
    Pair pairNow() const;

  private:
    void show(bool on);
    void place(const Pair& pair);
    int64_t shownSince_ = 0;  // the frame this component was shown, or its hand last appeared
    int64_t enabledAt_ = 0;
    int64_t onceSince_ = 0;
    bool onceWas_ = false;
    int pair_ = -1;
};

// Whether a tap at the middle of `o` would reach its own enabled button or drag handler now.
bool canBeTouchedNow(const tb::GameObject& o);
// Whether `o` is shown and has an enabled 2D collider, so a tool can still touch it.
bool takesContacts(const tb::GameObject& o);

}  // namespace kit
