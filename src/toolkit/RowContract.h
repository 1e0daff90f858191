#pragma once
// A level's contract as its own rows imply it: every tool a row names must be on the screen,
// draggable and touchable; every target must be there with a collider, big enough to reach; and
// every step's needs (a field that names an object, a child, a component that starts disabled
// until the step switches it on) must hold for each tool and target the row can meet.
#include <string>
#include <vector>

#include "toolkit/ApplicatorListener.h"
#include "toolkit/ScreenContract.h"

namespace kit {

struct ToolField;

// What the needs of a step report through; each break is reported once (ScreenContract).
class RowCheck {
  public:
    explicit RowCheck(ScreenContract& expect) : expect_(expect) {}

    // The object a field of the tool names, or nullptr after reporting.
    tb::GameObject* field(const ApplicatorListener& tool, const ToolField& f);
    void component(const tb::GameObject& o, const char* className, const std::string& what);
    // A component a step switches on: it must be there and start disabled.
    void switchedOn(const tb::GameObject& o, const char* className, const std::string& what);
    void collider(const tb::GameObject& o, const std::string& what);
    tb::GameObject* child(const tb::GameObject& o, size_t i, const std::string& what);
    // A method of the tool that a step calls by name.
    void method(const ApplicatorListener& tool, const std::string& name);
    // "garbage3 (fridge/garbage3)", for messages.
    std::string toolName(const ApplicatorListener& tool) const;
    std::string objectName(const tb::GameObject& o) const;
    void fail(const std::string& message);

  private:
    ScreenContract& expect_;
};

// The tools among the objects of that name or tag: the ones that carry an ApplicatorListener, in
// the order the screen lists them.
std::vector<ApplicatorListener*> toolsNamed(const ScreenContract& expect, const std::string& name);
std::vector<ApplicatorListener*> toolsTagged(const ScreenContract& expect, const std::string& tag);
// The first tool of that name, or nullptr; the rows' own checks report a missing tool.
ApplicatorListener* toolNamed(const ScreenContract& expect, const std::string& name);
// Whether the object carries a tool.
bool isTool(const tb::GameObject& o);

// Checks the screen against a level's group of rows.
void checkRows(const ToolGroup& group, ScreenContract& expect);

}  // namespace kit
