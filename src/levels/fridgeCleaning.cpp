#include "levels/fridgeCleaning.h"

#include "levels/LevelEntry.h"
#include "levels/fridgeCleaning_rows.h"
#include "shell/SoundManager.h"
#include "toolkit/RowSteps.h"

namespace levels {

using namespace kit;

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
    enableButton(closedoor);
    pointer->setActive(true);
}

void fridgeCleaning::onCollisionwithdirt() {
    if (!allGrandchildrenShown(*dirt, kDirtSpots, Lookup::InOrder)) return;
    sponge->setActive(true);
    enableAnimator(soap->child(0));
}

void fridgeCleaning::onCollisionwithSponge() {
    if (!allGrandchildrenHidden(*dirt, kDirtSpots, Lookup::InOrder)) return;
    enableAnimator(sponge->child(0));
    showlevelparticle(particle, {0, 0});
    dirt->setActive(false);
    startRoutine(nextAppear());
}

void fridgeCleaning::onCollisionwithMaterial() {
    if (!allChildrenHidden(*material, kFoodTools, Lookup::InOrder)) return;
    showlevelparticle(particle, {0, 0});
    tray->setActive(false);
    pointer1->setActive(true);
    enableButton(opendoor);
}

tb::Routine fridgeCleaning::alpha() {
    co_await tb::wait(1);
    AlphabetScene->setActive(true);
}

tb::Routine fridgeCleaning::nextAppear() {
    co_await tb::wait(2);
    fruitScene->setActive(true);
}

namespace {

std::vector<ButtonRow<fridgeCleaning>> fridgeButtons() {
    std::vector<ButtonRow<fridgeCleaning>> buttons = {
        {"closedoor",
         [](fridgeCleaning& l) {
             l.opendoor->setActive(true);
             l.closedoor->setActive(false);
             l.dustbin->setActive(true);
             l.pointer->setActive(false);
             l.dirt->setActive(true);
         }},
        {"opendoor",
         [](fridgeCleaning& l) {
             l.opendoor->setActive(false);
             l.closedoor->setActive(true);
             // Shut for good: the letters stage plays on the closed door.
             enableButton(l.closedoor, false);
             l.pointer1->setActive(false);
             l.startRoutine(l.alpha());
         }},
    };
    for (size_t i = 0; i < kLetterButtons.size(); ++i)
        buttons.push_back({kLetterButtons[i], [i](fridgeCleaning& l) {
                               item(l.Alphabet, i).setActive(true);
                               l.donebtn->setActive(true);
                           }});
    buttons.push_back({"donebtn", [](fridgeCleaning& l) {
                           l.AlphabetScene->child(0).setActive(false);
                           shell::SoundManager::instance().PlaydoneSound();
                           l.startRoutine(l.complete());
                       }});
    return buttons;
}

}  // namespace

void registerFridgeCleaning() {
    registerLevel<fridgeCleaning>({
        .scene = shell::GameScene::LEVEL2,
        .buttons = fridgeButtons(),
        .rows = fridgeRows(),
        .methods =
            [](auto& m) {
                m.method("onCollisionwithdirt", &fridgeCleaning::onCollisionwithdirt)
                    .method("onCollisionwithSponge", &fridgeCleaning::onCollisionwithSponge)
                    .method("onCollisionwithMaterial", &fridgeCleaning::onCollisionwithMaterial)
                    .routine("alpha", &fridgeCleaning::alpha)
                    .routine("nextAppear", &fridgeCleaning::nextAppear);
            },
        .contract = checkFridgeCleaning,
    });
}

}  // namespace levels
