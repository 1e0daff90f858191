// What --check knows about the menus and the level frames: the shipped scenes pass, and each way
// of breaking what the code relies on is reported once, with the file and the object's path.
#include <fstream>
#include <sstream>

#include "support/Harness.h"

using tbtest::slurp;
using tbtest::TempDir;

namespace {

int check(const std::filesystem::path& assets, std::string& output) {
    registerGameComponents();
    tb::TemplateLibrary library(assets);
    std::ostringstream out;
    const int problems = tb::checkAssets(library, out);
    output = out.str();
    return problems;
}

struct Breakage {
    const char* file;
    const char* from;  // its first occurrence is replaced
    const char* to;
    std::vector<std::string> reports;  // each a line of the form "<file>: object <path>: <message>"
};

const Breakage kBreakages[] = {
    {"mainMenu.json",
     R"("character": ["#john", "#jennifer", "#jenny", "#malica"])",
     R"("character": ["#john", "#jenny", "#jennifer", "#malica"])",
     {"scenes/mainMenu.json: object mainMenu: MAINMENU: character entry 1 (family/Jenny) must be "
      "named \"Jennifer\"",
      "scenes/mainMenu.json: object mainMenu: MAINMENU: character entry 2 (family/Jennifer) must "
      "be named \"Jenny\""}},
    {"mainMenu.json",
     R"("components": [ { "type": "Animator", "clip": "anim/menu_family.json" } ],)",
     R"("components": [],)",
     {"scenes/mainMenu.json: object mainMenu: MAINMENU: family (the characters' parent) has no "
      "Animator"}},
    {"mainMenu.json",
     R"("name": "morefunButton")",
     R"("name": "moreButton")",
     {"scenes/mainMenu.json: object mainMenu: MAINMENU: the screen has no object named "
      "\"morefunButton\""}},
    {"mainMenu.json",
     R"("call": "MAINMENU.onParentsButton")",
     R"("call": "MAINMENU.onFunctionalbtn")",
     {"scenes/mainMenu.json: object mainMenu: MAINMENU: parentsButton: its click is not bound to "
      "MAINMENU.onParentsButton on mainMenu"}},
    {"parentGate.json",
     R"("#digit8", "#digit9"])",
     R"("#digit8"])",
     {"scenes/parentGate.json: object parentGate: ParentalGate: field \"keys\" has 8 items, needs "
      "9"}},
    {"parentGate.json",
     R"({ "name": "note", "id": "note", "active": false,)",
     R"({ "name": "note", "id": "note",)",
     {"scenes/parentGate.json: object parentGate: ParentalGate: notePanel (note) must start "
      "inactive"}},
    {"parents.json",
     R"("call": "ParentsCorner.onConfirmAfresh")",
     R"("call": "ParentsCorner.onStartAfresh")",
     {"scenes/parents.json: object parentsCorner: ParentsCorner: confirm/confirmAfreshButton: its "
      "click is not bound to ParentsCorner.onConfirmAfresh on parentsCorner"}},
    {"start.json",
     R"("parentsCorner": "@scenes/parents.json")",
     R"("parentsCorner": null)",
     {"scenes/start.json: object start/NavigationManager: NavigationManager: no screen template "
      "for PARENTS"}},
    {"selection.json",
     R"("name": "mark", "active": false)",
     R"("name": "mark")",
     {"scenes/selection.json: object Selection: SelectionScript: slot0/cookingfun/mark (completion "
      "mark) must start "
      "inactive"}},
    {"selection.json",
     R"("call": "SelectionScript.onlevels")",
     R"("call": "SelectionScript.onSuccess")",
     {"scenes/selection.json: object Selection: SelectionScript: slot0/cookingfun: its click is "
      "not bound to "
      "SelectionScript.onlevels on Selection"}},
    {"level0.json",
     R"("material": ["#flour", "#waterJug"])",
     R"("material": ["#flour"])",
     {"scenes/level0.json: object level0: cookingTime: field \"material\" has 1 items, needs 2"}},
    {"level1.json",
     R"("name": "homeButton")",
     R"("name": "home")",
     {"scenes/level1.json: object level1: Repairing: the screen has no object named "
      "\"homeButton\""}},
    {"level1.json",
     R"("charater": ["#john", "#jennifer", "#jenny", "#malica"])",
     R"("charater": ["#john", "#jennifer", "#jenny"])",
     {"scenes/level1.json: object level1: Repairing: field \"charater\" has 3 items, needs 4"}},
};

}  // namespace

TEST(ScreenContracts, TheShippedScenesPass) {
    std::string output;
    EXPECT_EQ(check(tbtest::assetsDir(), output), 0) << output;
}

TEST(ScreenContracts, EachBreakIsReportedWithItsFileAndObjectPath) {
    TempDir dir;
    const auto real = tbtest::assetsDir();
    for (const char* folder : {"art", "anim", "fonts", "sound"})
        std::filesystem::create_directory_symlink(real / folder, dir / folder);
    std::filesystem::copy(real / "scenes", dir / "scenes");
    size_t expected = 0;
    for (const Breakage& b : kBreakages) {
        const auto file = dir.path() / "scenes" / b.file;
        std::string text = slurp(file);
        const size_t at = text.find(b.from);
        ASSERT_NE(at, std::string::npos) << b.file << " no longer has " << b.from;
        text.replace(at, std::string(b.from).size(), b.to);
        std::ofstream(file) << text;
        expected += b.reports.size();
    }
    std::string output;
    const int problems = check(dir.path(), output);
    for (const Breakage& b : kBreakages)
        for (const std::string& line : b.reports)
            EXPECT_NE(output.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(static_cast<size_t>(problems), expected) << output;
}
