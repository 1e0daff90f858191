/*
 * Passes a component's requests on to the world of its owner, so owner_, set when the component is
 * attached, must be in place before these calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace tb {

World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // Stored before the world is told, so enabled() already gives the new value during that call.
    enabled_ = on;
    owner_->world().componentEnabledChanged(*this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && owner_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) { owner_->world().startRoutine(*owner_, std::move(routine)); }

void Component::invoke(std::string method, double seconds) {
    owner_->world().invoke(*this, std::move(method), seconds);
}

}  // namespace tb
