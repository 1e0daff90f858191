#include "toolkit/ApplicatorListener.h"

#include <algorithm>

namespace kit {

namespace {

std::vector<ToolGroup>& groupList() {
    static std::vector<ToolGroup> list;
    return list;
}

}  // namespace

void followPointer(tb::GameObject& o) {
    // The pointer as it is now, not as the drag event saw it: the finger may have moved since.
    const tb::Vec3 p = tb::canvasToWorld(o.world().pointer().position());
    o.setWorldPosition(p);
    o.setWorldPosition({p.x, p.y, 0});
}

void ApplicatorListener::fields(tb::Fields& f) {
    f("OnEnterCollider", OnEnterCollider);
    f("OnExitCollider", OnExitCollider);
    f("OnStayingCollider", OnStayingCollider);
    f("OnBeginDragEnabled", OnBeginDragEnabled);
    f("OnDragEnabled", OnDragEnabled);
    f("OnEndDragEnabled", OnEndDragEnabled);
    f("Hand", Hand);
    f("obj", obj);
    f("obj1", obj1);
    f("obj2", obj2);
    f("obj3", obj3);
    f("dirtydishExactPoint", dirtydishExactPoint);
    f("washdishExactPoint", washdishExactPoint);
}

void ApplicatorListener::start() {
    layoutRect = &gameObject().transform();
    startPosition = layoutRect->localPosition;
    startRotation = gameObject().worldEuler();
}

void ApplicatorListener::onBeginDrag() {
    // The input layer delivers drags only to an enabled tool on an active object; so does this.
    if (!isActiveAndEnabled()) return;
    tb::GameObject& tool = gameObject();
    tool.transform().localScale = {1, 1, 1};
    anchorPos = tool.anchoredPosition();
    runToolRows(&ToolGroup::dragBegin);
}

void ApplicatorListener::onDrag() {
    if (!isActiveAndEnabled()) return;
    followPointer(gameObject());
}

void ApplicatorListener::onEndDrag() {
    if (!isActiveAndEnabled()) return;
    tb::GameObject& tool = gameObject();
    tool.transform().localScale = {1, 1, 1};
    tool.setAnchoredPosition(anchorPos);
    runToolRows(&ToolGroup::dragEnd);
}

void ApplicatorListener::runToolRows(std::vector<ToolRow> ToolGroup::*which) {
    const std::vector<ToolGroup>& list = groupList();
    for (size_t g = 0; g < list.size(); ++g) {
        const std::vector<ToolRow>& rowsOf = list[g].*which;
        for (size_t i = 0; i < rowsOf.size(); ++i) {
            const ToolRow& row = rowsOf[i];
            if (gameObject().name() != row.tool) continue;
            if (row.when && !row.when.test(*this, gameObject())) continue;
            runEffects(row.effects, *this, gameObject());
        }
    }
}

void ApplicatorListener::onContactBegin(tb::GameObject& other) {
    tb::GameObject& tool = gameObject();
    tb::Trace::global().event("contact", tool.name() + " " + other.name());
    const std::vector<ToolGroup>& list = groupList();
    for (size_t g = 0; g < list.size(); ++g) {
        const std::vector<ContactRow>& rowsOf = list[g].contact;
        for (size_t i = 0; i < rowsOf.size(); ++i) {
            const ContactRow& row = rowsOf[i];
            if (!row.tool.matches(tool) || !row.target.matches(other)) continue;
            if (row.when && !row.when.test(*this, other)) continue;
            runEffects(row.effects, *this, other);
        }
    }
}

void ApplicatorListener::showparticle(tb::TemplateRef part, tb::Vec2 point) {
    if (!part) throw tb::MissingReference(gameObject().path() + ": no particle template");
    world().instantiateAt(*part, {point.x, point.y, 0});
}

tb::Routine ApplicatorListener::Wait2() {
    co_await tb::wait(3);
    obj1->setActive(true);
    co_await tb::wait(2);
    obj2->setActive(true);
}

void runEffects(const Effects& effects, ApplicatorListener& self, tb::GameObject& target) {
    for (const Effect& e : effects) e.run(self, target);
}

void ApplicatorListener::registerGroup(ToolGroup group) {
    auto& list = groupList();
    if (std::any_of(list.begin(), list.end(),
                    [&](const ToolGroup& g) { return g.number == group.number; }))
        throw tb::ProgrammerError("contact group " + std::to_string(group.number) +
                                  " is registered twice");
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const ToolGroup& g) { return g.number > group.number; });
    list.insert(at, std::move(group));
}

void ApplicatorListener::unregisterGroup(int number) {
    std::erase_if(groupList(), [&](const ToolGroup& g) { return g.number == number; });
}

const std::vector<ToolGroup>& ApplicatorListener::groups() {
    return groupList();
}

}  // namespace kit
