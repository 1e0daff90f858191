#include "toolkit/RowEffects.h"

#include "toolkit/RowContract.h"
#include "toolkit/ToolRoutines.h"

namespace kit {

namespace {

using ToolNeed = std::function<void(const ApplicatorListener&, RowCheck&)>;
using TargetNeed = std::function<void(const tb::GameObject&, RowCheck&)>;

Needs ofTool(ToolNeed n) {
    return {std::move(n), {}};
}
Needs ofTarget(TargetNeed n) {
    return {{}, std::move(n)};
}

void has(RowCheck& check, const tb::GameObject& o, const char* className, bool switchedOn,
         const std::string& what) {
    if (switchedOn)
        check.switchedOn(o, className, what);
    else
        check.component(o, className, what);
}

Needs both(Needs a, Needs b) {
    auto join = [](auto x, auto y) -> decltype(x) {
        if (!x) return y;
        if (!y) return x;
        return [x, y](const auto& o, RowCheck& check) {
            x(o, check);
            y(o, check);
        };
    };
    return {join(std::move(a.ofTool), std::move(b.ofTool)),
            join(std::move(a.ofTarget), std::move(b.ofTarget))};
}

Needs allOf(const Effects& effects) {
    Needs all;
    for (const Effect& e : effects) all = both(std::move(all), e.needs);
    return all;
}

// Components whose switching on is the event itself (an animation or a sound starts, a picture
// appears), so the scene must leave them off until the step comes. The tool's own picture is the
// exception (ownImage): a tool is seen, and a row may give back the picture another one took.
bool startsOff(const std::string& className) {
    return className == "Animator" || className == "AudioSource" || className == "Image";
}

// Switching a component of the object a field names.
Effect switchField(ToolField f, const char* className, bool on,
                   void (*step)(tb::GameObject&, bool)) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { step(fieldOf(self, f), on); },
            needs::fieldWith(f, className, on && startsOff(className))};
}

}  // namespace

namespace needs {

Needs field(ToolField f) {
    return ofTool([=](const ApplicatorListener& t, RowCheck& check) { check.field(t, f); });
}

Needs fieldWith(ToolField f, const char* className, bool switchedOn) {
    return ofTool([=](const ApplicatorListener& t, RowCheck& check) {
        if (tb::GameObject* o = check.field(t, f))
            has(check, *o, className, switchedOn, check.toolName(t) + "." + f.name);
    });
}

Needs fieldChild(ToolField f, size_t i) {
    return ofTool([=](const ApplicatorListener& t, RowCheck& check) {
        if (tb::GameObject* o = check.field(t, f))
            check.child(*o, i, check.toolName(t) + "." + f.name);
    });
}

Needs fieldChildWith(ToolField f, size_t i, const char* className, bool switchedOn) {
    return ofTool([=](const ApplicatorListener& t, RowCheck& check) {
        const std::string what = check.toolName(t) + "." + f.name;
        if (tb::GameObject* o = check.field(t, f))
            if (tb::GameObject* c = check.child(*o, i, what))
                has(check, *c, className, switchedOn, what + " child " + std::to_string(i));
    });
}

Needs own(const char* className, bool switchedOn) {
    return ofTool([=](const ApplicatorListener& t, RowCheck& check) {
        has(check, t.gameObject(), className, switchedOn, check.toolName(t));
    });
}

Needs ownChild(size_t i) {
    return ofTool([=](const ApplicatorListener& t, RowCheck& check) {
        check.child(t.gameObject(), i, check.toolName(t));
    });
}

Needs target(const char* className, bool switchedOn) {
    return ofTarget([=](const tb::GameObject& o, RowCheck& check) {
        has(check, o, className, switchedOn, check.objectName(o));
    });
}

Needs targetChild(size_t i) {
    return ofTarget(
        [=](const tb::GameObject& o, RowCheck& check) { check.child(o, i, check.objectName(o)); });
}

Needs all(std::vector<Needs> each) {
    Needs joined;
    for (Needs& n : each) joined = both(std::move(joined), std::move(n));
    return joined;
}

}  // namespace needs

tb::GameObject& fieldOf(const ApplicatorListener& tool, const ToolField& f) {
    return *(tool.*f.member);
}

ContactRow row(Pick tool, Pick target, Effects effects, Condition when) {
    return {std::move(tool), std::move(target), std::move(when), std::move(effects)};
}

ToolRow dragRow(std::string tool, Effects effects, Condition when) {
    return {std::move(tool), std::move(when), std::move(effects)};
}

// ---------------------------------------------------------------- showing and hiding

Effect show(ToolField f) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { fieldOf(self, f).setActive(true); },
            needs::field(f)};
}
Effect hide(ToolField f) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { fieldOf(self, f).setActive(false); },
            needs::field(f)};
}
Effect hideTool() {
    return [](ApplicatorListener& self, tb::GameObject&) { self.gameObject().setActive(false); };
}
Effect hideTarget() {
    return [](ApplicatorListener&, tb::GameObject& target) { target.setActive(false); };
}
Effect showOwnChild(size_t i) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                self.gameObject().child(i).setActive(true);
            },
            needs::ownChild(i)};
}
Effect hideOwnChild(size_t i) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                self.gameObject().child(i).setActive(false);
            },
            needs::ownChild(i)};
}
Effect showTargetChild(size_t i) {
    return {[=](ApplicatorListener&, tb::GameObject& target) { target.child(i).setActive(true); },
            needs::targetChild(i)};
}
Effect hideTargetChild(size_t i) {
    return {[=](ApplicatorListener&, tb::GameObject& target) { target.child(i).setActive(false); },
            needs::targetChild(i)};
}
Effect showChildOf(ToolField f, size_t i) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                fieldOf(self, f).child(i).setActive(true);
            },
            needs::fieldChild(f, i)};
}
Effect hideChildOf(ToolField f, size_t i) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                fieldOf(self, f).child(i).setActive(false);
            },
            needs::fieldChild(f, i)};
}

// ---------------------------------------------------------------- components

Effect ownImage(bool on) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { enableImage(self.gameObject(), on); },
            needs::own("Image")};
}
Effect targetImage(bool on) {
    // A picture a row shows on its target (a plank in its gap, food in its place) waits off.
    return {[=](ApplicatorListener&, tb::GameObject& target) { enableImage(target, on); },
            needs::target("Image", on)};
}
Effect imageOf(ToolField f, bool on) {
    return switchField(f, "Image", on, enableImage);
}
Effect ownCollider(bool on) {
    return {
        [=](ApplicatorListener& self, tb::GameObject&) { enableCollider(self.gameObject(), on); },
        ofTool([](const ApplicatorListener& t, RowCheck& check) {
            check.collider(t.gameObject(), check.toolName(t));
        })};
}
Effect targetCollider(bool on) {
    return {[=](ApplicatorListener&, tb::GameObject& target) { enableCollider(target, on); },
            ofTarget([](const tb::GameObject& target, RowCheck& check) {
                check.collider(target, check.objectName(target));
            })};
}
Effect colliderOf(ToolField f, bool on) {
    return {
        [=](ApplicatorListener& self, tb::GameObject&) { enableCollider(fieldOf(self, f), on); },
        ofTool([=](const ApplicatorListener& t, RowCheck& check) {
            if (tb::GameObject* o = check.field(t, f))
                check.collider(*o, check.toolName(t) + "." + f.name);
        })};
}
Effect ownTool(bool on) {
    return [=](ApplicatorListener& self, tb::GameObject&) { self.setEnabled(on); };
}
Effect toolOf(ToolField f, bool on) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { enableTool(fieldOf(self, f), on); },
            needs::fieldWith(f, "ApplicatorListener", on)};
}
Effect ownIdle(bool on) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { enableIdle(self.gameObject(), on); },
            needs::own("ActionManager")};
}
Effect idleOf(ToolField f, bool on) {
    return switchField(f, "ActionManager", on, enableIdle);
}
Effect ownTweens(bool on) {
    // The runner is added with the object's first tween, so the scene data cannot promise it.
    return [=](ApplicatorListener& self, tb::GameObject&) { enableTweens(self.gameObject(), on); };
}
Effect audioOf(ToolField f, bool on) {
    return switchField(f, "AudioSource", on, enableAudio);
}
Effect animateTool() {
    return {[](ApplicatorListener& self, tb::GameObject&) { enableAnimator(self.gameObject()); },
            needs::own("Animator", true)};
}
Effect animateTarget() {
    return {[](ApplicatorListener&, tb::GameObject& target) { enableAnimator(target); },
            needs::target("Animator", true)};
}
Effect animate(ToolField f) {
    return switchField(f, "Animator", true, enableAnimator);
}

// ---------------------------------------------------------------- pictures

Effect fade(uint8_t alpha) {
    return {[=](ApplicatorListener&, tb::GameObject& target) { setAlpha(target, alpha); },
            needs::target("Image")};
}
Effect fadeAlso(ToolField f, uint8_t alpha) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { setAlpha(fieldOf(self, f), alpha); },
            needs::fieldWith(f, "Image")};
}
Effect targetTakesToolSprite() {
    return {[](ApplicatorListener& self, tb::GameObject& target) {
                target.getComponent<tb::Image>().sprite =
                    self.gameObject().getComponent<tb::Image>().sprite;
            },
            both(needs::own("Image"), needs::target("Image"))};
}
Effect targetUnder(ToolField f) {
    return {[=](ApplicatorListener& self, tb::GameObject& target) {
                target.setParent(&fieldOf(self, f));
            },
            needs::field(f)};
}
Effect ownScale(float s) {
    return [=](ApplicatorListener& self, tb::GameObject&) {
        self.gameObject().transform().localScale = {s, s, s};
    };
}
Effect backToDragStart() {
    return [](ApplicatorListener& self, tb::GameObject&) {
        self.gameObject().setAnchoredPosition(self.anchorPos);
    };
}

// ---------------------------------------------------------------- sound, routines

Effect cue(void (shell::SoundManager::*play)()) {
    return [=](ApplicatorListener&, tb::GameObject&) { (shell::SoundManager::instance().*play)(); };
}

namespace {

// A step reached by name: it must be registered, and what it declared it needs counts too (the
// registered steps are looked up when --check runs, after every level has registered its own).
Needs calledByName(std::string name) {
    return ofTool([name = std::move(name)](const ApplicatorListener& t, RowCheck& check) {
        check.method(t, name);
        if (const Needs* n = toolStepNeeds(name); n && n->ofTool) n->ofTool(t, check);
    });
}

}  // namespace

Effect start(std::string routine) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                const auto& methods = self.classInfo().methods;
                auto it = methods.find(routine);
                if (it == methods.end()) {
                    tb::nameError("a row starts the tool routine " + routine +
                                  ", which nothing registers");
                    return;
                }
                it->second(self);
            },
            calledByName(routine)};
}

Effect later(std::string method, double seconds) {
    return {[=](ApplicatorListener& self, tb::GameObject&) { self.invoke(method, seconds); },
            calledByName(method)};
}

// ---------------------------------------------------------------- conditions

Condition ownChildShown(size_t i) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                return self.gameObject().child(i).activeSelf();
            },
            needs::ownChild(i)};
}

Condition childShownOf(ToolField f, size_t i) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                return fieldOf(self, f).child(i).activeSelf();
            },
            needs::fieldChild(f, i)};
}

Condition allChildrenShownOf(ToolField f, size_t count, Lookup lookup) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                return allChildrenShown(fieldOf(self, f), count, lookup);
            },
            count == 0 ? needs::field(f) : needs::fieldChild(f, count - 1)};
}

Condition allChildrenHiddenOf(ToolField f, size_t count, Lookup lookup) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                return allChildrenHidden(fieldOf(self, f), count, lookup);
            },
            count == 0 ? needs::field(f) : needs::fieldChild(f, count - 1)};
}

Effect onlyIf(Condition when, Effects effects) {
    Needs needs = both(when.needs, allOf(effects));
    return {[when = std::move(when), effects = std::move(effects)](ApplicatorListener& self,
                                                                   tb::GameObject& target) {
                if (when.test(self, target)) runEffects(effects, self, target);
            },
            std::move(needs)};
}

// ---------------------------------------------------------------- counted steps

CountedStep at(int32_t count, Effects effects) {
    return {count, false, std::move(effects)};
}

CountedStep from(int32_t count, Effects effects) {
    return {count, true, std::move(effects)};
}

Effect count(int32_t ApplicatorListener::*counter) {
    return [=](ApplicatorListener& self, tb::GameObject&) { ++(self.*counter); };
}

Effect byCount(int32_t ApplicatorListener::*counter, std::vector<CountedStep> table) {
    Needs needs;
    for (const CountedStep& s : table) needs = both(std::move(needs), allOf(s.steps));
    return {[counter, table = std::move(table)](ApplicatorListener& self, tb::GameObject& target) {
                if (const CountedStep* s = stepFor(table, self.*counter))
                    runEffects(s->steps, self, target);
            },
            std::move(needs)};
}

}  // namespace kit
