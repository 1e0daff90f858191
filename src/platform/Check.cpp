#include "Check.h"

#include "Registry.h"
#include "World.h"

namespace tb {

int checkAssets(TemplateLibrary& library, std::ostream& out) {
    int problems = 0;
    const auto files = library.allTemplateFiles();
    for (const std::string& file : files) {
        const Template* t = nullptr;
        try {
            t = &library.load(file);
        } catch (const LoadError& e) {
            out << e.what() << "\n";
            ++problems;
            continue;
        }
        // A scratch world: the copy sits under a hidden holder, so nothing wakes or starts.
        World scratch;
        scratch.platform().templates = &library;
        GameObject& holder = scratch.createObject("check");
        holder.setActive(false);
        GameObject& copy = scratch.instantiate(*t, &holder);
        scratch.forEachObject([&](GameObject& o) {
            for (auto& c : o.components()) {
                const auto* checks = Registry::global().contracts(c->classInfo().name);
                if (!checks) continue;
                for (const auto& check : *checks) {
                    auto report = [&](std::string message) {
                        out << file << ": object " << o.path().substr(holder.name().size() + 1) << ": "
                            << c->classInfo().name << ": " << message << "\n";
                        ++problems;
                    };
                    try {
                        check(*c, report);
                    } catch (const MissingReference& e) {
                        report(std::string("missing: ") + e.what());
                    }
                }
            }
        });
        for (const auto& check : Registry::global().screenChecks()) {
            check(copy, [&](std::string message) {
                out << file << ": " << message << "\n";
                ++problems;
            });
        }
    }
    out << "checked " << files.size() << " templates: " << problems << (problems == 1 ? " problem" : " problems")
        << "\n";
    return problems;
}

}  // namespace tb
