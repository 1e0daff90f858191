#include "toolkit/Register.h"

#include "toolkit/ActionManager.h"
#include "toolkit/AlphabetDraging.h"
#include "toolkit/ApplicatorListener.h"
#include "toolkit/ScreenContract.h"
#include "toolkit/ToolRoutines.h"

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
    registerSharedToolRoutines();
    // A tool with no collider can be dragged but can never touch a target.
    r.addContract("ApplicatorListener", [](const tb::Component& c, const auto& report) {
        if (!hasCollider(c.gameObject()))
            report(
                "the tool has no BoxCollider2D or CircleCollider2D, so it can never touch a "
                "target");
    });
    r.addScreenCheck(checkTouchSizes);
}
