#pragma once
// One registration entry per level: its script class, its button table, its tools' rows and the
// tool routines only it uses, its script's methods reached by name and what its scene must hold.
// registerLevel() files all of it at start, the group number taken from the level table, and
// derives the contract --check runs: the frame's, every button of the table bound to onbtn, the
// rows' (ScreenContract, RowContract), then the level's own checks.
//
//   registerLevel<Repairing>({
//       .scene = shell::GameScene::LEVEL1,
//       .buttons = {{"hammer", [](Repairing& l) { … }}},
//       .rows = {.contact = {row(name("plank"), name("hutplank"), {…})}},
//       .methods = [](auto& m) { m.method("backtoMain", &Repairing::backtoMain); },
//       .contract = checkRepairing,  // Repairing_contract.cpp
//   });
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelController.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"
#include "toolkit/ToolRoutines.h"

namespace levels {

template <class Script>
struct ButtonRow {
    std::string name;
    std::function<void(Script&)> effect;
};

template <class Script>
struct LevelEntry {
    shell::GameScene scene = shell::GameScene::LEVEL0;
    // The level's button table besides "homeButton", in table order.
    std::vector<ButtonRow<Script>> buttons = {};
    // The level's contact and drag rows; the group number is filled in from the level table.
    kit::ToolGroup rows = {};
    // The tool routines and delayed tool methods only this level's rows reach by name.
    std::vector<kit::NamedToolStep> toolSteps = {};
    // The script's own methods reached by name (delayed calls, routines, bindings).
    std::function<void(tb::Registry::Builder<Script>&)> methods = {};
    // What the script expects of its scene beyond the frame, its buttons and its rows.
    std::function<void(const Script&, kit::ScreenContract&)> contract = {};
};

// Registers a level. A second entry for the same level (or a clash of names) is a ProgrammerError.
template <class Script>
void registerLevel(LevelEntry<Script> entry) {
    const LevelInfo& info = levelInfo(entry.scene);
    auto builder = tb::Registry::global().add<Script>(info.script);
    builder.template inherits<LevelController>();
    if (entry.methods) entry.methods(builder);

    ButtonTable table;
    std::vector<std::string> buttonNames;
    for (auto& b : entry.buttons) {
        buttonNames.push_back(b.name);
        table.push_back({b.name, [effect = std::move(b.effect)](LevelController& level) {
                             effect(static_cast<Script&>(level));
                         }});
    }
    LevelController::setButtons(entry.scene, std::move(table));

    for (const kit::NamedToolStep& step : entry.toolSteps) addToolStep(step);
    entry.rows.number = contactGroup(info);
    kit::ApplicatorListener::registerGroup(entry.rows);

    tb::Registry::global().addContract(
        info.script, [rows = std::move(entry.rows), buttonNames = std::move(buttonNames),
                      own = std::move(entry.contract), script = std::string(info.script)](
                         const tb::Component& c, const std::function<void(std::string)>& report) {
            const auto& level = static_cast<const Script&>(c);
            kit::ScreenContract expect(c, report);
            checkLevelFrame(level, expect);
            for (const std::string& name : buttonNames) expect.button(name, script, "onbtn");
            checkRows(rows, expect);
            if (own) own(level, expect);
        });
}

}  // namespace levels
