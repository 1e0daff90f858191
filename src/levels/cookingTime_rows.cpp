#include "levels/cookingTime_rows.h"

#include "levels/SceneContract.h"
#include "platform/Audio.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Tween.h"
#include "toolkit/ActionManager.h"

namespace {

constexpr int kGroup = 1;

// Every step below goes through a checked lookup: a reference the scene left out throws, which
// ends the rest of this contact's dispatch and leaves the next contact untouched.
void showField(const tb::Ref<tb::GameObject>& field, bool on) {
    field->setActive(on);
}

void enableAnimator(tb::GameObject& o) {
    o.getComponent<tb::Animator>().setEnabled(true);
}

void hideImage(ApplicatorListener& self) {
    self.gameObject().getComponent<tb::Image>().setEnabled(false);
}

// Flour, water, chocolate and egg: the tool vanishes into the bowl (it stays where it is until
// Wait, so a second touch within the second can still reach it), its contents show.
void pour(ApplicatorListener& self, tb::GameObject&) {
    hideImage(self);
    showField(self.obj, true);
    self.startRoutine(Wait(self));
}

void fillSpoon(ApplicatorListener& self, tb::GameObject&) {
    tb::GameObject& spoon = self.gameObject();
    spoon.child(0).setActive(true);
    spoon.getComponent<ActionManager>().setEnabled(false);
    // Disabling the idle action leaves its pulse running; only the runner stops it, so the
    // full spoon holds still and nothing spills on the way to the bowl.
    spoon.getComponent<tb::TweenRunner>().setEnabled(false);
}

bool spoonIsFull(ApplicatorListener& self, tb::GameObject&) {
    return self.gameObject().child(0).activeSelf();
}

void pourSpoon(ApplicatorListener& self, tb::GameObject&) {
    tb::GameObject& spoon = self.gameObject();
    hideImage(self);
    spoon.child(0).setActive(false);
    showField(self.obj, true);
    enableAnimator(*self.obj2);
    self.startRoutine(Wait(self));
}

// The sugar hands over at once: the next tool is already enabled in the scene and only waits to
// be shown.
void pourSugar(ApplicatorListener& self, tb::GameObject&) {
    self.gameObject().setActive(false);
    showField(self.obj, true);
    showField(self.obj1, true);
}

void whisk(ApplicatorListener& self, tb::GameObject&) {
    hideImage(self);
    showField(self.obj, true);
    self.startRoutine(Wait1(self));
}

void pourBatter(ApplicatorListener& self, tb::GameObject&) {
    hideImage(self);
    self.gameObject().child(0).setActive(false);
    showField(self.obj, true);
    self.startRoutine(self.Wait2());
}

void trayIntoOven(ApplicatorListener& self, tb::GameObject&) {
    self.gameObject().setActive(false);
    showField(self.obj, true);
    showField(self.obj1, true);
}

void cakeOnPlate(ApplicatorListener& self, tb::GameObject& plate) {
    plate.getComponent<tb::Image>().setEnabled(true);
    self.gameObject().setActive(false);
    showField(self.obj, true);
    showField(self.obj1, false);
    enableAnimator(*self.obj2);
    enableAnimator(*self.obj3);
    self.obj3->getComponent<tb::AudioSource>().setEnabled(true);
    enableAnimator(plate);
}

ContactRow row(const char* tool, const char* target, decltype(ContactRow::effect) effect,
               decltype(ContactRow::when) when = nullptr) {
    return {rows::name(tool), rows::name(target), std::move(when), std::move(effect)};
}

}  // namespace

tb::Routine Wait(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    tb::GameObject& next = *self->obj1;
    next.getComponent<ApplicatorListener>().setEnabled(true);
    next.getComponent<ActionManager>().setEnabled(true);
    self->gameObject().setActive(false);
}

tb::Routine Wait1(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(2);
    self->obj1->setActive(false);
    self->obj2->setActive(true);
    co_await tb::wait(1);
    self->obj3->getComponent<ApplicatorListener>().setEnabled(true);
}

ToolGroup cakeRows() {
    ToolGroup g;
    g.number = kGroup;
    g.contact = {
        row("flour", "bowl", pour),
        row("waterJug", "bowl", pour),
        row("spoon", "chocolatepowder", fillSpoon),
        row("spoon", "bowl", pourSpoon, spoonIsFull),
        row("chocolate", "bowl", pour),
        row("sugar", "bowl", pourSugar),
        row("egg", "bowl", pour),
        row("whisk", "bowl", whisk),
        row("bowl", "cakeTray", pourBatter),
        row("tray", "oven", trayIntoOven),
        row("bakingtray", "cake", cakeOnPlate),
    };
    return g;
}

void registerCookingTimeRows() {
    ApplicatorListener::registerGroup(cakeRows());
    tb::Registry::global()
        .add<ApplicatorListener>("ApplicatorListener")
        .function("Wait", [](ApplicatorListener& t) { t.startRoutine(Wait(t)); })
        .function("Wait1", [](ApplicatorListener& t) { t.startRoutine(Wait1(t)); });
}

namespace {

class ToolCheck {
  public:
    explicit ToolCheck(SceneContract& expect) : expect_(expect) {}

    // The object of that name and its tool component, or nullptr after reporting.
    ApplicatorListener* tool(const char* name) {
        tb::GameObject* o = expect_.named(name);
        if (!o) return nullptr;
        auto* t = o->findComponent<ApplicatorListener>();
        if (!t) expect_.fail(where(*o) + " has no ApplicatorListener, so it can never be dragged");
        return t;
    }
    tb::GameObject* field(const ApplicatorListener& t, const char* name,
                          const tb::Ref<tb::GameObject>& ref) {
        tb::GameObject* o = ref.get();
        if (!o) expect_.fail(where(t.gameObject()) + ": field \"" + name + "\" names no object");
        return o;
    }
    void child0(const ApplicatorListener& t, bool startsHidden) {
        const tb::GameObject& o = t.gameObject();
        if (o.childCount() == 0) {
            expect_.fail(where(o) + " needs a child 0");
            return;
        }
        if (startsHidden) expect_.startsInactive(o.child(0), o.name() + " child 0");
    }
    void image(const ApplicatorListener& t) {
        expect_.hasComponent(t.gameObject(), "Image", t.gameObject().name());
    }
    // A tool that a routine enables later: it must not be draggable before its turn.
    void nextTool(const ApplicatorListener& from, const char* fieldName, const tb::GameObject& next,
                  bool withIdle) {
        const std::string what = from.gameObject().name() + "." + fieldName;
        expect_.startsDisabled(next, "ApplicatorListener", what);
        if (withIdle) expect_.startsDisabled(next, "ActionManager", what);
    }
    // A tool that a row only shows: nothing ever enables it, so it waits hidden but enabled.
    void shownTool(const ApplicatorListener& from, const char* fieldName,
                   const tb::GameObject& next) {
        const std::string what = from.gameObject().name() + "." + fieldName;
        expect_.startsInactive(next, what);
        if (tb::Component* c = expect_.hasComponent(next, "ApplicatorListener", what);
            c && !c->enabled())
            expect_.fail(what + " (" + where(next) +
                         "): its ApplicatorListener must start enabled, no step enables it");
    }
    void target(const char* name) {
        tb::GameObject* o = expect_.named(name);
        if (o && !o->findComponent("BoxCollider2D") && !o->findComponent("CircleCollider2D"))
            expect_.fail(where(*o) +
                         " has no BoxCollider2D or CircleCollider2D, so no tool can reach it");
    }

  private:
    std::string where(const tb::GameObject& o) const { return screenPath(expect_.screen(), o); }
    SceneContract& expect_;
};

}  // namespace

void checkCakeTools(SceneContract& expect) {
    ToolCheck check(expect);
    for (const char* t : {"bowl", "chocolatepowder", "cakeTray", "oven", "cake"}) check.target(t);

    // The ingredients that hand over through Wait.
    for (const char* name : {"flour", "waterJug", "spoon", "chocolate", "egg"}) {
        ApplicatorListener* t = check.tool(name);
        if (!t) continue;
        check.image(*t);
        check.field(*t, "obj", t->obj);
        if (tb::GameObject* next = check.field(*t, "obj1", t->obj1)) {
            if (next->findComponent<ApplicatorListener>())
                check.nextTool(*t, "obj1", *next, true);
            else
                expect.fail(std::string(name) +
                            ".obj1 must be the next tool: it has no ApplicatorListener");
            expect.hasComponent(*next, "ActionManager", std::string(name) + ".obj1");
        }
    }
    if (ApplicatorListener* spoon = check.tool("spoon")) {
        check.child0(*spoon, true);
        expect.hasComponent(spoon->gameObject(), "ActionManager", "spoon");
        if (tb::GameObject* o = check.field(*spoon, "obj2", spoon->obj2))
            expect.startsDisabled(*o, "Animator", "spoon.obj2");
    }
    if (ApplicatorListener* sugar = check.tool("sugar")) {
        check.field(*sugar, "obj", sugar->obj);
        if (tb::GameObject* next = check.field(*sugar, "obj1", sugar->obj1))
            check.shownTool(*sugar, "obj1", *next);
    }
    if (ApplicatorListener* w = check.tool("whisk")) {
        check.image(*w);
        check.field(*w, "obj", w->obj);
        check.field(*w, "obj1", w->obj1);
        check.field(*w, "obj2", w->obj2);
        if (tb::GameObject* next = check.field(*w, "obj3", w->obj3)) {
            if (next->findComponent<ApplicatorListener>())
                check.nextTool(*w, "obj3", *next, false);
            else
                expect.fail("whisk.obj3 must be the next tool: it has no ApplicatorListener");
        }
    }
    if (ApplicatorListener* bowl = check.tool("bowl")) {
        check.image(*bowl);
        check.child0(*bowl, false);
        check.field(*bowl, "obj", bowl->obj);
        check.field(*bowl, "obj1", bowl->obj1);
        check.field(*bowl, "obj2", bowl->obj2);
    }
    if (ApplicatorListener* tray = check.tool("tray")) {
        // No step ever enables the tin's tool: it can only be waiting hidden, enabled.
        if (!tray->enabled())
            expect.fail("tray: its ApplicatorListener must start enabled, no step enables it");
        check.field(*tray, "obj", tray->obj);
        check.field(*tray, "obj1", tray->obj1);
    }
    if (ApplicatorListener* baked = check.tool("bakingtray")) {
        expect.startsDisabled(baked->gameObject(), "ApplicatorListener", "bakingtray");
        check.field(*baked, "obj", baked->obj);
        check.field(*baked, "obj1", baked->obj1);
        if (tb::GameObject* o = check.field(*baked, "obj2", baked->obj2))
            expect.startsDisabled(*o, "Animator", "bakingtray.obj2");
        if (tb::GameObject* o = check.field(*baked, "obj3", baked->obj3)) {
            expect.startsDisabled(*o, "Animator", "bakingtray.obj3");
            expect.startsDisabled(*o, "AudioSource", "bakingtray.obj3");
        }
    }
    if (tb::GameObject* plate = expect.named("cake")) {
        expect.startsDisabled(*plate, "Image", "cake");
        expect.startsDisabled(*plate, "Animator", "cake");
    }
}
