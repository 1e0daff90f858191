#include "toolkit/RowContract.h"

#include <algorithm>

#include "toolkit/RowEffects.h"

namespace kit {

tb::GameObject* RowCheck::field(const ApplicatorListener& tool, const ToolField& f) {
    tb::GameObject* o = (tool.*f.member).get();
    if (!o)
        fail(toolName(tool) + ": field \"" + f.name + "\" names no object, which its rows need");
    return o;
}

void RowCheck::component(const tb::GameObject& o, const char* className, const std::string& what) {
    if (!o.findComponent(className))
        expect_.failOnce(
            "no " + expect_.where(o) + " " + className,
            what + " (" + expect_.where(o) + ") has no " + className + ", which a row needs");
}

void RowCheck::switchedOn(const tb::GameObject& o, const char* className, const std::string& what) {
    if (!o.findComponent(className))
        expect_.failOnce(
            "no " + expect_.where(o) + " " + className,
            what + " (" + expect_.where(o) + ") has no " + className + ", which a row switches on");
    else
        expect_.startsDisabled(o, className, what, "a row switches it on");
}

void RowCheck::collider(const tb::GameObject& o, const std::string& what) {
    if (!hasCollider(o))
        expect_.failOnce(
            "no collider " + expect_.where(o),
            what + " (" + expect_.where(o) + ") has no BoxCollider2D or CircleCollider2D");
}

tb::GameObject* RowCheck::child(const tb::GameObject& o, size_t i, const std::string& what) {
    if (i < o.childCount()) return &o.child(i);
    expect_.failOnce("child " + expect_.where(o) + " " + std::to_string(i),
                     what + " (" + expect_.where(o) + ") has " + std::to_string(o.childCount()) +
                         " children; a row needs a child " + std::to_string(i));
    return nullptr;
}

void RowCheck::method(const ApplicatorListener& tool, const std::string& name) {
    if (!tool.classInfo().methods.count(name))
        fail(toolName(tool) + ": a row calls " + name + ", which no tool routine registers");
}

std::string RowCheck::toolName(const ApplicatorListener& tool) const {
    // Several tools may share a name (eight pieces of litter): say which, as scripts do (#n).
    const tb::GameObject& o = tool.gameObject();
    const auto same = expect_.allNamed(o.name());
    if (same.size() < 2) return "tool " + o.name();
    const auto at = std::find(same.begin(), same.end(), &o) - same.begin();
    return "tool " + o.name() + "#" + std::to_string(at + 1);
}

std::string RowCheck::objectName(const tb::GameObject& o) const {
    return o.name();
}

void RowCheck::fail(const std::string& message) {
    expect_.fail(message);
}

namespace {

std::string describe(const Pick& p) {
    return (p.by == Pick::By::Tag ? "tagged \"" : "named \"") + p.literal + "\"";
}

std::vector<tb::GameObject*> matching(const ScreenContract& expect, const Pick& p) {
    return p.by == Pick::By::Tag ? expect.allTagged(p.literal) : expect.allNamed(p.literal);
}

std::vector<ApplicatorListener*> toolsAmong(const std::vector<tb::GameObject*>& objects) {
    std::vector<ApplicatorListener*> tools;
    for (tb::GameObject* o : objects)
        if (auto* t = o->findComponent<ApplicatorListener>()) tools.push_back(t);
    return tools;
}

// The tools a row can run on: objects it matches that carry the tool component.
std::vector<ApplicatorListener*> toolsOf(const ScreenContract& expect, const Pick& p) {
    return toolsAmong(matching(expect, p));
}

bool drawsSomething(const tb::GameObject& o) {
    if (o.findComponent<tb::Image>()) return true;
    for (auto& c : o.children())
        if (drawsSomething(*c)) return true;
    return false;
}

// A tool is grabbed by its pictures (its own, or those it carries) and touches by its collider.
void checkTool(ApplicatorListener& t, RowCheck& check) {
    const tb::GameObject& o = t.gameObject();
    if (!drawsSomething(o))
        check.fail(check.toolName(t) +
                   " has no Image on it or below it: a child can neither see "
                   "nor grab it");
    check.collider(o, check.toolName(t));
}

void checkNeeds(const Needs& needs, const std::vector<ApplicatorListener*>& tools,
                const std::vector<tb::GameObject*>& targets, RowCheck& check) {
    if (needs.ofTool)
        for (ApplicatorListener* t : tools) needs.ofTool(*t, check);
    if (needs.ofTarget)
        for (tb::GameObject* o : targets) needs.ofTarget(*o, check);
}

void checkEffects(const Effects& effects, const Condition& when,
                  const std::vector<ApplicatorListener*>& tools,
                  const std::vector<tb::GameObject*>& targets, RowCheck& check) {
    checkNeeds(when.needs, tools, targets, check);
    for (const Effect& e : effects) checkNeeds(e.needs, tools, targets, check);
}

void checkContactRow(const ContactRow& r, ScreenContract& expect, RowCheck& check,
                     std::set<const tb::GameObject*>& reached) {
    const auto tools = toolsOf(expect, r.tool);
    if (tools.empty()) {
        check.fail("a row needs a tool " + describe(r.tool) +
                   " (an object with an ApplicatorListener), and the screen has none");
        return;
    }
    for (ApplicatorListener* t : tools) checkTool(*t, check);

    std::vector<tb::GameObject*> targets;
    for (tb::GameObject* o : matching(expect, r.target)) {
        const bool isThatTool =
            isTool(*o) && r.tool.by == r.target.by && r.tool.literal == r.target.literal;
        if (!isThatTool) targets.push_back(o);
    }
    if (targets.empty()) {
        check.fail("a row brings " + describe(r.tool) + " onto an object " + describe(r.target) +
                   ", and the screen has none");
        return;
    }
    for (tb::GameObject* o : targets)
        if (reached.insert(o).second) expect.reachable(*o, o->name());
    checkEffects(r.effects, r.when, tools, targets, check);
}

void checkDragRow(const ToolRow& r, ScreenContract& expect, RowCheck& check) {
    const auto tools = toolsOf(expect, rows::name(r.tool));
    if (tools.empty()) {
        check.fail("a drag row needs a tool named \"" + r.tool + "\", and the screen has none");
        return;
    }
    std::vector<tb::GameObject*> none;
    checkEffects(r.effects, r.when, tools, none, check);
}

}  // namespace

std::vector<ApplicatorListener*> toolsNamed(const ScreenContract& expect, const std::string& name) {
    return toolsAmong(expect.allNamed(name));
}

std::vector<ApplicatorListener*> toolsTagged(const ScreenContract& expect, const std::string& tag) {
    return toolsAmong(expect.allTagged(tag));
}

ApplicatorListener* toolNamed(const ScreenContract& expect, const std::string& name) {
    for (tb::GameObject* o : expect.allNamed(name))
        if (auto* t = o->findComponent<ApplicatorListener>()) return t;
    return nullptr;
}

bool isTool(const tb::GameObject& o) {
    return o.findComponent<ApplicatorListener>() != nullptr;
}

void checkRows(const ToolGroup& group, ScreenContract& expect) {
    RowCheck check(expect);
    std::set<const tb::GameObject*> reached;
    for (const ContactRow& r : group.contact) checkContactRow(r, expect, check, reached);
    for (const ToolRow& r : group.dragBegin) checkDragRow(r, expect, check);
    for (const ToolRow& r : group.dragEnd) checkDragRow(r, expect, check);
}

}  // namespace kit
