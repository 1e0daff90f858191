#include "levels/fridgeCleaning.h"

#include "levels/LevelEntry.h"

void fridgeCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("Alphabet", Alphabet);
    f("done", done);
    f("dustbin", dustbin);
    f("closedoor", closedoor);
    f("opendoor", opendoor);
    f("pointer", pointer);
    f("pointer1", pointer1);
    f("tray", tray);
    f("dirt", dirt);
    f("sponge", sponge);
    f("soap", soap);
    f("fruitScene", fruitScene);
    f("AlphabetScene", AlphabetScene);
    f("donebtn", donebtn);
    f("material", material);
    f("particle", particle);
}

void fridgeCleaning::unlock() {
    closedoor->getComponent<tb::Button>().setEnabled(true);
    pointer->setActive(true);
}

void registerFridgeCleaning() {
    registerLevel<fridgeCleaning>({
        .scene = GameScene::LEVEL2,
        .contract =
            [](const fridgeCleaning& level, ScreenContract& expect) {
                if (tb::GameObject* door = expect.object("closedoor", level.closedoor))
                    expect.startsDisabled(*door, "Button", "closedoor");
                if (tb::GameObject* hint = expect.object("pointer", level.pointer))
                    expect.startsInactive(*hint, "pointer");
            },
    });
}
