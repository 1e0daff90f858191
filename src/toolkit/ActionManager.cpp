#include "toolkit/ActionManager.h"

namespace kit {

using tb::Ease;
using tb::LoopType;
using tb::TweenRequest;

void ActionManager::fields(tb::Fields& f) {
    f("actionType", actionType, kTweenActionTypeNames);
}

void ActionManager::start() {
    switch (actionType) {
        case TweenActionType::SCALE:
            TweenScaleAction();
            break;
        case TweenActionType::ROTATE:
            TweenRotateAction();
            break;
        case TweenActionType::BLINKEYE:
            TweenBlinkEyeAction(0.1f);
            break;
        case TweenActionType::ROTATE360:
            TweenRotate360Action();
            break;
        case TweenActionType::ROTATE360FLIPY:
            TweenRotate360FlipYAction();
            break;
        case TweenActionType::SHAKE:
            TweenShakeAction();
            break;
        case TweenActionType::PUNCH:
            TweenPunchAction();
            break;
        case TweenActionType::BLINK:
            TweenBlinkAction(0.5f);
            break;
        case TweenActionType::SCALESIZE:
            TweenScaleActionDifferentSize();
            break;
    }
}

void ActionManager::TweenScaleAction() {
    tb::tween(gameObject(),
              TweenRequest::scaleTo({0.1f, 0.1f, 0}, 0.5f, Ease::easeInBounce, LoopType::pingPong));
}

void ActionManager::TweenRotateAction() {
    tb::tween(gameObject(),
              TweenRequest::rotateBy({0, 0, 2}, 0.6f, Ease::easeInOutQuad, LoopType::pingPong));
}

void ActionManager::TweenBlinkEyeAction(float time) {
    tb::tween(gameObject(), TweenRequest::timer(time, gameObject(), "BlinkEye"));
}

void ActionManager::TweenRotate360Action() {
    tb::tween(gameObject(), TweenRequest::rotateBy({3, 3, -3}, 1.5f, Ease::linear, LoopType::loop));
}

void ActionManager::TweenRotate360FlipYAction() {
    tb::tween(gameObject(), TweenRequest::rotateBy({0, -1, 0}, 0.8f, Ease::linear, LoopType::loop));
}

void ActionManager::TweenShakeAction() {
    tb::tween(gameObject(),
              TweenRequest::shake({0.2f, 0.2f, 0.2f}, 1.0f, Ease::easeInCubic, LoopType::pingPong));
}

void ActionManager::TweenPunchAction() {
    tb::tween(gameObject(),
              TweenRequest::punch({0.25f, 0.25f, 0}, 1.0f, Ease::easeInOutQuad, LoopType::loop));
}

void ActionManager::TweenBlinkAction(float time) {
    tb::tween(gameObject(), TweenRequest::timer(time, gameObject(), "Blink"));
}

void ActionManager::TweenScaleActionDifferentSize() {
    tb::tween(gameObject(),
              TweenRequest::scaleTo({0.8f, 0.8f, 0}, 0.5f, Ease::easeInBounce, LoopType::pingPong));
}

void ActionManager::BlinkEye() {
    tb::Transform& t = gameObject().transform();
    if (t.localScale.x == 0.0f) {
        t.localScale = {1, 1, 1};
        TweenBlinkEyeAction(0.1f);
    } else {
        t.localScale = {0, 0, 0};
        TweenBlinkEyeAction(static_cast<float>(tb::randomRange(world(), 2, 4)));
    }
}

void ActionManager::Blink() {
    tb::Transform& t = gameObject().transform();
    t.localScale = t.localScale.x == 0.0f ? tb::Vec3{1, 1, 1} : tb::Vec3{0, 0, 0};
    TweenBlinkAction(0.2f);
}

void ActionManager::PauseAllInScene(tb::GameObject& object) {
    tb::pauseTweens(object);
}
void ActionManager::ResumeAllInScene(tb::GameObject& object) {
    tb::resumeTweens(object);
}
void ActionManager::StopAllInScene(tb::GameObject& object) {
    tb::stopTweens(object);
}

}  // namespace kit
