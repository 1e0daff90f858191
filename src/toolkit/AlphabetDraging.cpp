#include "toolkit/AlphabetDraging.h"

#include "toolkit/ApplicatorListener.h"

namespace kit {

void AlphabetDraging::start() {
    layoutRect = &gameObject().transform();
    startPosition = layoutRect->localPosition;
}

void AlphabetDraging::onDrag() {
    if (!isActiveAndEnabled()) return;
    followPointer(gameObject());
}

}  // namespace kit
