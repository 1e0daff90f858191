#pragma once
// How a tool looks by whether it can be used: a tool whose drag handler the rules have not
// enabled yet (or have disabled again) rests, dimmed; the one that can be picked up now shows
// in full colour and gently swells and settles, so a child sees which one is next. It reads the
// enabled state the rules set and writes only the tool's tint and, while it is ready and not
// held, its scale.
#include "engine/Engine.h"

namespace kit {

class ReadyLook : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void awake() override;
    void update() override;

    tb::Color resting{255, 255, 255, 110};  // the tint of a tool that cannot be used now
    float swell = 0.06f;                    // how much larger the ready tool grows at most
    float period = 1.4f;                    // seconds of one swell

    bool ready() const { return ready_; }

  private:
    tb::Color readyColor_;
    tb::Vec3 restScale_{1, 1, 1};
    bool ready_ = false;
    bool known_ = false;
    int64_t readySince_ = 0;
};

}  // namespace kit
