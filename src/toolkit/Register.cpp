#include "toolkit/Register.h"

#include "toolkit/ActionManager.h"
#include "toolkit/AlphabetDraging.h"
#include "toolkit/ApplicatorListener.h"
#include "toolkit/Hint.h"
#include "toolkit/ReadyLook.h"
#include "toolkit/ScreenContract.h"
#include "toolkit/ToolRoutines.h"

namespace kit {

void registerToolkitComponents() {
    tb::Registry& r = tb::Registry::global();
    r.add<ActionManager>("ActionManager")
        .method("BlinkEye", &ActionManager::BlinkEye)
        .method("Blink", &ActionManager::Blink)
        .method("TweenScaleAction", &ActionManager::TweenScaleAction)
        .method("TweenRotateAction", &ActionManager::TweenRotateAction)
        .method("TweenRotate360Action", &ActionManager::TweenRotate360Action)
        .method("TweenRotate360FlipYAction", &ActionManager::TweenRotate360FlipYAction)
        .method("TweenShakeAction", &ActionManager::TweenShakeAction)
        .method("TweenPunchAction", &ActionManager::TweenPunchAction)
        .method("TweenScaleActionDifferentSize", &ActionManager::TweenScaleActionDifferentSize);
    r.add<ApplicatorListener>("ApplicatorListener");
    r.add<AlphabetDraging>("AlphabetDraging");
    r.add<Hint>("Hint");
    r.add<ReadyLook>("ReadyLook");
    registerSharedToolRoutines();
    // A tool with no collider can be dragged but can never touch a target.
    r.addContract("ApplicatorListener", [](const tb::Component& c, const auto& report) {
        if (!hasCollider(c.gameObject()))
            report(
                "the tool has no BoxCollider2D or CircleCollider2D, so it can never touch a "
                "target");
    });
    // A hint is its own hand picture and points at something; a pair's target is optional.
    r.addContract("Hint", [](const tb::Component& c, const auto& report) {
        const auto& hint = static_cast<const Hint&>(c);
        if (!c.gameObject().findComponent<tb::Image>())
            report("the hint has no Image: its own picture is the hand it shows");
        if (hint.touch.empty()) report("the hint's field \"touch\" names nothing to point at");
        for (size_t i = 0; i < hint.touch.size(); ++i)
            if (!hint.touch[i].get())
                report("the hint's field \"touch\" item " + std::to_string(i) + " names no object");
        if (hint.to.size() > hint.touch.size())
            report("the hint's field \"to\" has more items than \"touch\"");
    });
    r.addContract("ReadyLook", [](const tb::Component& c, const auto& report) {
        if (!c.gameObject().findComponent<tb::Image>()) report("the tool has no Image to tint");
    });
    r.addScreenCheck(checkTouchSizes);
}

}  // namespace kit
