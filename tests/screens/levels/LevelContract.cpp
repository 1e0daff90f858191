#include "screens/levels/LevelContract.h"

#include <fstream>
#include <sstream>

#include "levels/LevelController.h"
#include "support/Harness.h"

using namespace kit;
using namespace levels;

namespace tbtest {
namespace {

// What hides an object, written in its scene entry after its name (and id).
constexpr const char* kHidden = " \"active\": false,";

// An assets folder that shares the real pictures and sounds but holds only `scene` (as given)
// and the burst templates, so the check speaks of that scene alone.
struct SceneFolder {
    TempDir dir;
    SceneFolder(const std::string& scene, const std::string& text) {
        const auto real = assetsDir();
        for (const char* folder : {"art", "anim", "fonts", "sound"})
            std::filesystem::create_directory_symlink(real / folder, dir / folder);
        std::filesystem::create_directory(dir / "scenes");
        for (const auto& e : std::filesystem::directory_iterator(real / "scenes"))
            if (e.path().filename().string().rfind("burst_", 0) == 0)
                std::filesystem::copy(e.path(), dir / "scenes" / e.path().filename());
        std::ofstream(dir / "scenes" / scene) << text;
    }
    std::string check(int& problems) const {
        registerGameComponents();
        tb::TemplateLibrary library(dir.path());
        std::ostringstream out;
        problems = tb::checkAssets(library, out);
        return out.str();
    }
};

}  // namespace

SceneBreak shownAtStart(const char* what, const std::string& entry, const std::string& object) {
    return {what, entry + kHidden, entry, object + " must start inactive"};
}

SceneBreak hiddenAtStart(const char* what, const std::string& entry, const std::string& object) {
    return {what, entry, entry + kHidden, object + " must start active"};
}

LevelScene sceneOf(shell::GameScene level) {
    const LevelInfo& info = levelInfo(level);
    const std::string screen = "level" + std::to_string(contactGroup(info) - 1);
    return {screen + ".json", "object " + screen + ": " + info.script + ": "};
}

std::string breakName(const ::testing::TestParamInfo<LevelBreak>& info) {
    return info.param.b.what;
}

void PrintTo(const LevelBreak& c, std::ostream* out) {
    *out << sceneOf(c.level).file << ": " << c.b.what;
}

::testing::AssertionResult reportsExactly(const std::string& scene, const std::string& prefix,
                                          const SceneBreak& b) {
    std::string text = slurp(assetsDir() / "scenes" / scene);
    const size_t at = text.find(b.from);
    if (at == std::string::npos)
        return ::testing::AssertionFailure() << scene << " no longer has " << b.from;
    text.replace(at, b.from.size(), b.to);
    int problems = 0;
    const std::string out = SceneFolder(scene, text).check(problems);

    int expected = 0;
    std::istringstream lines(b.report);
    for (std::string line; std::getline(lines, line); ++expected)
        if (out.find("scenes/" + scene + ": " + prefix + line + "\n") == std::string::npos)
            return ::testing::AssertionFailure() << "expected: " << prefix << line << "\ngot:\n"
                                                 << out;
    if (problems != expected)
        return ::testing::AssertionFailure()
               << problems << " problems, expected " << expected << ":\n"
               << out;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult passesCheck(const std::string& scene) {
    int problems = 0;
    const std::string out =
        SceneFolder(scene, slurp(assetsDir() / "scenes" / scene)).check(problems);
    if (problems == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << out;
}

}  // namespace tbtest
