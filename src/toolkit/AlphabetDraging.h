#pragma once
// A letter (or anything) that only follows the finger: no change of size on grab, no return on
// release, no contact dispatch. It stays wherever it is let go.
#include "engine/Engine.h"

namespace kit {

class AlphabetDraging : public tb::Component, public tb::DragHandler {
  public:
    // Looks up layoutRect and records startPosition.
    void start() override;
    void onBeginDrag() override {}
    void onDrag() override;
    void onEndDrag() override {}

    // This object's own transform, which lives as long as this component.
    tb::Transform* layoutRect = nullptr;
    tb::Vec3 startPosition;
};

}  // namespace kit
