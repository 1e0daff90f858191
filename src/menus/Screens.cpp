#include "menus/Screens.h"

#include <functional>
#include <string>

#include "menus/MAINMENU.h"
#include "menus/ParentalGate.h"
#include "menus/ParentsCorner.h"
#include "menus/SelectionScript.h"
#include "toolkit/ScreenContract.h"

namespace menus {

using namespace kit;

namespace {

using Report = std::function<void(std::string)>;

void checkMainMenu(const tb::Component& c, const Report& report) {
    const auto& menu = static_cast<const MAINMENU&>(c);
    ScreenContract expect(c, report);
    expect.templ("characterparticle", menu.characterparticle);
    if (menu.character.size() != 4)
        report("field \"character\" has " + std::to_string(menu.character.size()) +
               " entries, needs 4");
    const tb::GameObject* family = nullptr;
    for (size_t i = 0; i < menu.character.size() && i < 4; ++i) {
        const tb::GameObject* figure = menu.character[i].get();
        const std::string name = kCharacterChoices[i].name;
        if (!figure) {
            report("field \"character\" entry " + std::to_string(i) + " names no object");
            continue;
        }
        if (figure->name() != name)
            report("character entry " + std::to_string(i) + " (" + expect.where(*figure) +
                   ") must be named \"" + name + "\"");
        expect.startsEnabled(*figure, "Button", name);
        expect.boundTo(*figure, "MAINMENU", "onFunctionalbtn");
        if (i == 0) {
            family = figure->parent();
            if (!family) {
                report("character entry 0 has no parent to carry the animation player");
            } else if (const tb::Component* player = family->findComponent("Animator"); !player) {
                report(expect.where(*family) + " (the characters' parent) has no Animator");
            } else if (!player->enabled()) {
                report(expect.where(*family) + ": its Animator must start enabled");
            }
        } else if (family && figure->parent() != family) {
            report("character entry " + std::to_string(i) + " (" + expect.where(*figure) +
                   ") must share the parent of entry 0");
        }
    }
    for (const char* name : {"rateButton", "morefunButton"})
        if (tb::GameObject* b = expect.named(name)) {
            expect.startsEnabled(*b, "Button", name);
            expect.boundTo(*b, "MAINMENU", "onFunctionalbtn");
        }
    // The store buttons and the grown-ups' door all wait behind the gate.
    expect.templ("parentalGate", menu.parentalGate);
    expect.button("parentsButton", "MAINMENU", "onParentsButton");
}

void checkSelection(const tb::Component& c, const Report& report) {
    const auto& selection = static_cast<const SelectionScript&>(c);
    ScreenContract expect(c, report);
    if (selection.levels.size() != kCompletionKeys.size())
        report("field \"levels\" has " + std::to_string(selection.levels.size()) +
               " entries, needs 9");
    for (size_t i = 0; i < selection.levels.size() && i < kCompletionKeys.size(); ++i) {
        const tb::GameObject* b = selection.levels[i].get();
        if (!b) {
            report("field \"levels\" entry " + std::to_string(i) + " names no object");
            continue;
        }
        const std::string where = expect.where(*b);
        if (b->name() != kCompletionKeys[i])
            report("levels entry " + std::to_string(i) + " (" + where + ") must be named \"" +
                   kCompletionKeys[i] + "\"");
        expect.startsEnabled(*b, "Button", b->name());
        expect.boundTo(*b, "SelectionScript", "onlevels");
        if (b->childCount() < 2) {
            report(where + " needs child 0 (highlight) and child 1 (completion mark)");
            continue;
        }
        if (b->child(0).activeSelf())
            report(where + "/" + b->child(0).name() + " (highlight) must start inactive");
        if (b->child(1).activeSelf())
            report(where + "/" + b->child(1).name() + " (completion mark) must start inactive");
    }
}

}  // namespace

void registerMenuScreens() {
    tb::Registry& r = tb::Registry::global();
    r.add<MAINMENU>("MAINMENU")
        .method("onFunctionalbtn", &MAINMENU::onFunctionalbtn)
        .method("onParentsButton", &MAINMENU::onParentsButton)
        .routine("loadlevel", &MAINMENU::loadlevel);
    auto selection = r.add<SelectionScript>("SelectionScript");
    selection.method("onSuccess", &SelectionScript::onSuccess)
        .method("onlevels", &SelectionScript::onlevels);
    tb::Routine (SelectionScript::*routines[])() = {
        &SelectionScript::loadlevel,  &SelectionScript::loadlevel1, &SelectionScript::loadlevel2,
        &SelectionScript::loadlevel3, &SelectionScript::loadlevel4, &SelectionScript::loadlevel5,
        &SelectionScript::loadlevel6, &SelectionScript::loadlevel7, &SelectionScript::loadlevel8,
    };
    for (size_t i = 0; i < kLevelRoutines.size(); ++i)
        selection.routine(kLevelRoutines[i], routines[i]);
    registerParentalGate();
    registerParentsCorner();
    r.addContract("MAINMENU", checkMainMenu);
    r.addContract("SelectionScript", checkSelection);
}

}  // namespace menus
