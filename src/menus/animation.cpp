#include "menus/animation.h"

namespace menus {

void animation::fields(tb::Fields& f) {
    f("title", title);
    f("titleEndpoint", titleEndpoint);
    f("btn", btn);
}

void animation::start() {
    MoveAction(title, titleEndpoint, 2, tb::Ease::linear);
    ScaleAction(btn, 2, 2, tb::Ease::linear);
}

}  // namespace menus
