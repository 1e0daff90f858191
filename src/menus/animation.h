#pragma once
// The title animation a screen carries: when it starts, the title glides to its end point and the
// button grows to twice its size, both over 2 seconds. It plays once per screen copy; the tweens
// end with their objects if the screen goes away sooner.
#include "engine/Engine.h"
#include "toolkit/Tweens.h"

namespace menus {

class animation : public tb::Component,
                  public kit::MoveShortcut,
                  public kit::RotateShortcut,
                  public kit::TitleShortcuts {
  public:
    void fields(tb::Fields& f) override;
    void start() override;

    tb::Ref<tb::GameObject> title;
    // A marker: its world position is read when the component starts.
    tb::Ref<tb::GameObject> titleEndpoint;
    tb::Ref<tb::GameObject> btn;
};

}  // namespace menus
