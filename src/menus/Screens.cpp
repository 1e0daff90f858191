#include "menus/Screens.h"

#include <functional>
#include <string>

#include "menus/MAINMENU.h"
#include "menus/SelectionScript.h"

namespace {

using Report = std::function<void(std::string)>;

// The screen a component sits in: the nearest ancestor with a Canvas.
const tb::GameObject& screenOf(const tb::GameObject& o) {
    const tb::GameObject* top = &o;
    for (const tb::GameObject* p = &o; p; p = p->parent()) {
        if (p->findComponent<tb::Canvas>()) return *p;
        top = p;
    }
    return *top;
}

std::string pathIn(const tb::GameObject& screen, const tb::GameObject& o) {
    std::string path;
    for (const tb::GameObject* p = &o; p && p != &screen; p = p->parent())
        path = path.empty() ? p->name() : p->name() + "/" + path;
    return path.empty() ? screen.name() : path;
}

const tb::GameObject* findIn(const tb::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (auto& child : root.children())
        if (const tb::GameObject* found = findIn(*child, name)) return found;
    return nullptr;
}

// The button must be there, start enabled and run `className.method` on `script`'s object.
void expectBound(const tb::GameObject& screen, const tb::GameObject& button,
                 const tb::Component& script, const std::string& className,
                 const std::string& method, const Report& report) {
    const auto* b = button.findComponent<tb::Button>();
    const std::string where = pathIn(screen, button);
    if (!b) {
        report(where + " has no Button");
        return;
    }
    if (!b->enabled()) report(where + ": its Button must start enabled");
    for (const tb::Binding& binding : b->onClick) {
        const tb::GameObject* target = binding.target ? binding.target.get() : &button;
        if (binding.method == method &&
            (binding.component.empty() || binding.component == className) &&
            target == &script.gameObject())
            return;
    }
    report(where + ": its click is not bound to " + className + "." + method + " on " +
           pathIn(screen, script.gameObject()));
}

void checkMainMenu(const tb::Component& c, const Report& report) {
    const auto& menu = static_cast<const MAINMENU&>(c);
    const tb::GameObject& screen = screenOf(c.gameObject());
    if (!menu.characterparticle) report("field \"characterparticle\" names no template");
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
            report("character entry " + std::to_string(i) + " (" + pathIn(screen, *figure) +
                   ") must be named \"" + name + "\"");
        expectBound(screen, *figure, c, "MAINMENU", "onFunctionalbtn", report);
        if (i == 0) {
            family = figure->parent();
            if (!family) {
                report("character entry 0 has no parent to carry the animation player");
            } else if (const tb::Component* player = family->findComponent("Animator"); !player) {
                report(pathIn(screen, *family) + " (the characters' parent) has no Animator");
            } else if (!player->enabled()) {
                report(pathIn(screen, *family) + ": its Animator must start enabled");
            }
        } else if (family && figure->parent() != family) {
            report("character entry " + std::to_string(i) + " (" + pathIn(screen, *figure) +
                   ") must share the parent of entry 0");
        }
    }
    for (const char* name : {"rateButton", "morefunButton"}) {
        if (const tb::GameObject* b = findIn(screen, name))
            expectBound(screen, *b, c, "MAINMENU", "onFunctionalbtn", report);
        else
            report(std::string("the screen has no object named \"") + name + "\"");
    }
}

void checkSelection(const tb::Component& c, const Report& report) {
    const auto& selection = static_cast<const SelectionScript&>(c);
    const tb::GameObject& screen = screenOf(c.gameObject());
    if (selection.levels.size() != kCompletionKeys.size())
        report("field \"levels\" has " + std::to_string(selection.levels.size()) +
               " entries, needs 9");
    for (size_t i = 0; i < selection.levels.size() && i < kCompletionKeys.size(); ++i) {
        const tb::GameObject* b = selection.levels[i].get();
        if (!b) {
            report("field \"levels\" entry " + std::to_string(i) + " names no object");
            continue;
        }
        const std::string where = pathIn(screen, *b);
        if (b->name() != kCompletionKeys[i])
            report("levels entry " + std::to_string(i) + " (" + where + ") must be named \"" +
                   kCompletionKeys[i] + "\"");
        expectBound(screen, *b, c, "SelectionScript", "onlevels", report);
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
    const bool first = r.find("MAINMENU") == nullptr;
    r.add<MAINMENU>("MAINMENU")
        .method("onFunctionalbtn", &MAINMENU::onFunctionalbtn)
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
    if (first) {
        r.addContract("MAINMENU", checkMainMenu);
        r.addContract("SelectionScript", checkSelection);
    }
}
