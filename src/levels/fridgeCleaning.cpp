#include "levels/fridgeCleaning.h"

#include "levels/SceneContract.h"

tb::Ref<fridgeCleaning> fridgeCleaning::_instance;

fridgeCleaning& fridgeCleaning::instance() {
    return tb::classInstance(_instance);
}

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
    addLevelScript<fridgeCleaning>(GameScene::LEVEL2);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract(
        "fridgeCleaning", [](const tb::Component& c, const auto& report) {
            checkLevelFrame(c, report);
            const auto& level = static_cast<const fridgeCleaning&>(c);
            SceneContract expect(c, report);
            if (tb::GameObject* door = expect.object("closedoor", level.closedoor))
                expect.startsDisabled(*door, "Button", "closedoor");
            if (tb::GameObject* hint = expect.object("pointer", level.pointer))
                expect.startsInactive(*hint, "pointer");
        });
}
