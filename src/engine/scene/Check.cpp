/*
 * Checks templates by building copies and running the registered contracts on them, without
 * playing the game. Both checkAssets and checkGame list the template files, pass them to
 * checkTemplates and end with a total that is also the return value. A LoadError is caught per
 * file, so a template that fails to load costs one problem and the rest are still checked. Each
 * template gets a World of its own, so no objects carry over to the next.
 */
#include "engine/scene/Check.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Ui.h"
#include "engine/scene/World.h"

namespace tb {

namespace {

void report(std::ostream& out, int& problems, const std::string& line) {
    out << line << "\n";
    ++problems;
}

// What the game needs before any scene names it: the scene it starts from (which names every
// screen) and the font of the engine's own texts.
int checkRequiredFiles(TemplateLibrary& library, std::ostream& out) {
    int problems = 0;
    // Two separate try blocks, so a missing start scene does not hide a missing font: both are
    // reported in one run.
    try {
        library.checkAssetPresent(kStartScene);
    } catch (const LoadError& e) {
        report(out, problems, std::string(e.what()) + ": the game starts from this scene");
    }
    try {
        library.checkAsset(kDefaultFont, AssetKind::Font);
    } catch (const LoadError& e) {
        report(out, problems, std::string("the text font: ") + e.what());
    }
    return problems;
}

int checkTemplates(TemplateLibrary& library, const std::vector<std::string>& files, std::ostream& out) {
    int problems = 0;
    for (const std::string& file : files) {
        try {
            problems += checkTemplate(library, library.load(file), out);
        } catch (const LoadError& e) {
            report(out, problems, e.what());
        }
    }
    return problems;
}

int summarise(std::ostream& out, size_t templates, int problems) {
    out << "checked " << templates << " templates: " << problems
        << (problems == 1 ? " problem" : " problems") << "\n";
    return problems;
}

}  // namespace

int checkTemplate(TemplateLibrary& library, const Template& t, std::ostream& out) {
    int problems = 0;
    // A scratch world: the copy sits under a hidden holder, so nothing wakes or starts.
    World scratch;
    scratch.platform().templates = &library;
    GameObject& holder = scratch.createObject("check");
    // Has to come before instantiate: a copy built under an active holder would be active in the
    // hierarchy and could wake.
    holder.setActive(false);
    GameObject& copy = scratch.instantiate(t, &holder);
    scratch.forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) {
            const auto* checks = Registry::global().contracts(c->classInfo().name);
            if (!checks) continue;
            for (const auto& check : *checks) {
                auto say = [&](std::string message) {
                    // Cuts the holder's name and the slash: "check/root/child" loses 6 characters
                    // and becomes "root/child". The holder has no components, so its bare name
                    // never gets here.
                    report(out, problems,
                           t.file() + ": object " + o.path().substr(holder.name().size() + 1) +
                               ": " + c->classInfo().name + ": " + message);
                };
                try {
                    // A contract that follows an unset reference throws; that ends only this
                    // contract, counts as one more problem, and the next contract still runs.
                    check(*c, say);
                } catch (const MissingReference& e) {
                    say(std::string("missing: ") + e.what());
                }
            }
        }
    });
    // Screen checks run once per template on the root of the copy, so their messages name the file
    // but no object.
    for (const auto& check : Registry::global().screenChecks())
        check(copy, [&](std::string message) { report(out, problems, t.file() + ": " + message); });
    return problems;
}

namespace {

// The template files, with what could not be read among them reported.
std::vector<std::string> templateFiles(TemplateLibrary& library, std::ostream& out, int& problems) {
    std::vector<std::string> unreadable;
    auto files = library.allTemplateFiles(&unreadable);
    for (const std::string& line : unreadable) report(out, problems, line);
    return files;
}

}  // namespace

int checkAssets(TemplateLibrary& library, std::ostream& out) {
    int problems = 0;
    const auto files = templateFiles(library, out, problems);
    // The arguments are evaluated before the call, so every finding is printed above the total.
    return summarise(out, files.size(), problems + checkTemplates(library, files, out));
}

int checkGame(TemplateLibrary& library, std::ostream& out) {
    int problems = 0;
    const auto files = templateFiles(library, out, problems);
    problems += checkRequiredFiles(library, out);
    return summarise(out, files.size(), problems + checkTemplates(library, files, out));
}

}  // namespace tb
