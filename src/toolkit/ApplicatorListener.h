#pragma once
// The draggable tool. Everything a child drags in a level is an object with this component:
//  - grabbed, it takes full size; dragged, it follows the finger; released, it jumps back to where
//    the drag began, whether or not it touched anything;
//  - when it touches another object it runs the contact dispatch: every level registers one group
//    of rows ("a tool named A touches an object named B: do this"), and every matching row of
//    every group runs, group 1 first, rows in order, each independent of the others;
//  - it runs the timed routines those rows start, on itself.
// The drag-begin and drag-end rows are part of the same groups. Levels register their groups
// from their own units, so the toolkit never includes a level.
//
// A disabled tool cannot be picked up, yet it still runs its dispatch when another object touches
// it. A missing scene reference in a row ends the rest of the dispatch for that contact (or the
// rest of that drag event), for this tool only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "toolkit/RowTypes.h"
#include "toolkit/Tweens.h"

namespace kit {

class ApplicatorListener;

// What a row compares on one side of a contact: the object's name, or its tag, exactly.
struct Pick {
    enum class By { Name, Tag };
    By by = By::Name;
    std::string literal;
    bool matches(const tb::GameObject& o) const {
        return (by == By::Name ? o.name() : o.tag()) == literal;
    }
};

namespace rows {
inline Pick name(std::string s) {
    return {Pick::By::Name, std::move(s)};
}
inline Pick tag(std::string s) {
    return {Pick::By::Tag, std::move(s)};
}
}  // namespace rows

// One contact row: when the tool matches `tool`, the other object matches `target` and `when`
// (if given) holds, the effects run in order. Both see the state earlier rows of the same contact
// left.
struct ContactRow {
    Pick tool;
    Pick target;
    Condition when;
    Effects effects;
};

// One drag-begin or drag-end row, by the tool's name. Its steps see the tool as the target.
struct ToolRow {
    std::string tool;
    Condition when;
    Effects effects;
};

// One level's rows. `number` orders the groups: the first level's group is 1.
struct ToolGroup {
    int number = 0;
    std::vector<ContactRow> contact = {};
    std::vector<ToolRow> dragBegin = {};
    std::vector<ToolRow> dragEnd = {};
};

class ApplicatorListener : public tb::Component,
                           public tb::DragHandler,
                           public tb::ContactHandler,
                           public MoveShortcut,
                           public ScaleToShortcut {
  public:
    void fields(tb::Fields& f) override;
    // Looks up layoutRect and records startPosition and startRotation.
    void start() override;

    // Full size; remembers where the drag began; the drag-begin rows.
    void onBeginDrag() override;
    // Follows the primary pointer, z kept at 0.
    void onDrag() override;
    // Full size; back to where the drag began, at once; the drag-end rows.
    void onEndDrag() override;
    // The contact dispatch, with `other` as the target.
    void onContactBegin(tb::GameObject& other) override;

    // Bursts the template `part` at the world point (point.x, point.y, 0), unrotated, at the
    // scene root (so it outlives the screen).
    void showparticle(tb::TemplateRef part, tb::Vec2 point);
    // Shows obj1 after 3 s and obj2 2 s later; ends for good when the tool is hidden.
    tb::Routine Wait2();

    // Adds a level's group. A second group with the same number is a ProgrammerError: two levels
    // must never share a place in the dispatch, and one must never silently replace another.
    static void registerGroup(ToolGroup group);
    static void unregisterGroup(int number);
    // Every group, in order.
    static const std::vector<ToolGroup>& groups();

    // Event slots the scene data may fill; the tool never calls them.
    std::vector<tb::Binding> OnEnterCollider;
    std::vector<tb::Binding> OnExitCollider;
    std::vector<tb::Binding> OnStayingCollider;
    std::vector<tb::Binding> OnBeginDragEnabled;
    std::vector<tb::Binding> OnDragEnabled;
    std::vector<tb::Binding> OnEndDragEnabled;
    bool Collided = false;
    // Per-tool step counters for the rows that count repeated contacts. They start at 0 with the
    // tool and never go back; every contact begin counts once.
    int32_t counter = 0;
    int32_t shovelCount = 0;
    int32_t showerCount = 0;
    int32_t plateCount = 0;
    // The tool's own rectangle: this object's transform, which lives as long as this component.
    tb::Transform* layoutRect = nullptr;
    tb::Vec3 startPosition;
    tb::Vec3 startRotation;
    // The anchored position at the latest drag begin.
    tb::Vec2 anchorPos;
    tb::Ref<tb::GameObject> Hand;
    tb::Ref<tb::GameObject> obj;
    tb::Ref<tb::GameObject> obj1;
    tb::Ref<tb::GameObject> obj2;
    tb::Ref<tb::GameObject> obj3;
    tb::Ref<tb::GameObject> dirtydishExactPoint;
    tb::Ref<tb::GameObject> washdishExactPoint;

  private:
    void runToolRows(std::vector<ToolRow> ToolGroup::*which);
};

// Moves an object to the primary pointer's world point, z at 0 (dragged tools and letters).
void followPointer(tb::GameObject& o);

}  // namespace kit
