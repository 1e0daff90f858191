#include "toolkit/Register.h"

#include "toolkit/ActionManager.h"
#include "toolkit/AlphabetDraging.h"
#include "toolkit/ApplicatorListener.h"

void registerToolkitComponents() {
    tb::Registry& r = tb::Registry::global();
    const bool first = r.find("ApplicatorListener") == nullptr;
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
    r.add<ApplicatorListener>("ApplicatorListener").routine("Wait2", &ApplicatorListener::Wait2);
    r.add<AlphabetDraging>("AlphabetDraging");
    if (first) {
        // A tool with no collider can be dragged but can never touch a target.
        r.addContract("ApplicatorListener", [](const tb::Component& c, const auto& report) {
            const tb::GameObject& o = c.gameObject();
            if (!o.findComponent("BoxCollider2D") && !o.findComponent("CircleCollider2D"))
                report(
                    "the tool has no BoxCollider2D or CircleCollider2D, so it can never touch a "
                    "target");
        });
    }
}
