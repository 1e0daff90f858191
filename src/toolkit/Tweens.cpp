#include "toolkit/Tweens.h"

namespace kit {

namespace {
tb::Vec2 markerPoint(tb::GameObject& marker) {
    const tb::Vec3 w = marker.worldPosition();
    return {w.x, w.y};
}
}  // namespace

void MoveShortcut::MoveAction(ObjArg obj, ObjArg pos, float time, tb::Ease actionType) {
    tb::tween(*obj, tb::TweenRequest::moveTo(markerPoint(*pos), time, actionType));
}

void RotateShortcut::RotateAction(ObjArg obj, float rotationAmout, float time,
                                  tb::Ease actionType) {
    tb::tween(*obj, tb::TweenRequest::rotateTo(rotationAmout, time, actionType));
}

void TitleShortcuts::MoveActionLoop(ObjArg obj, ObjArg pos, float time, tb::Ease actionType,
                                    tb::LoopType loopType) {
    tb::tween(*obj, tb::TweenRequest::moveTo(markerPoint(*pos), time, actionType, loopType));
}

void TitleShortcuts::ScaleAction(ObjArg obj, float scaleval, float time, tb::Ease actionType) {
    tb::tween(*obj, tb::TweenRequest::scaleTo({scaleval, scaleval, 0}, time, actionType));
}

void TitleShortcuts::ScaleActionLoop(ObjArg obj, float scaleval, float time, tb::Ease actionType,
                                     tb::LoopType loopType) {
    tb::tween(*obj, tb::TweenRequest::scaleTo({scaleval, scaleval, 0}, time, actionType, loopType));
}

void ScaleToShortcut::ScaleToFunction(ObjArg obj, float speed, float time, float scaleLevel,
                                      tb::Ease easeType, tb::LoopType loopType) {
    auto request = tb::TweenRequest::scaleTo({scaleLevel, scaleLevel, 0}, time, easeType, loopType);
    request.speed = speed;
    tb::tween(*obj, request);
}

}  // namespace kit
