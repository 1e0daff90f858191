#pragma once
// Test support: a session over the real assets (or an empty temporary folder), with templates
// written inline, so engine rules and screens can be played in a few lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Game.h"
#include "engine/Engine.h"
#include "engine/scene/Check.h"
#include "engine/script/ScriptRunner.h"
#include "platform/session/Session.h"

namespace tbtest {

inline std::filesystem::path assetsDir() { return TB_TEST_ASSETS_DIR; }

// The whole text of a file ("" if it cannot be read).
std::string slurp(const std::filesystem::path& p);

// A unique empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Registers a class of a test's own the first time a fixture asks (every class is registered once
// per process); `methods` adds its methods reachable by name.
template <class T>
void registerTestClass(const std::string& name,
                       const std::function<void(tb::Registry::Builder<T>&)>& methods = {}) {
    if (tb::Registry::global().find(name)) return;
    auto builder = tb::Registry::global().add<T>(name);
    if (methods) methods(builder);
}

// A headless session; the trace is recorded, not printed.
class Harness {
public:
    explicit Harness(std::filesystem::path assets = assetsDir(),
                     std::optional<std::filesystem::path> prefsFile = std::nullopt);
    tb::Session& session() const { return *session_; }
    tb::World& world() const { return session_->world(); }
    tb::PrefStore& prefs() { return session_->prefs(); }
    // Parses an inline template (JSON text) under a file name and copies it into the scene.
    tb::GameObject& spawn(const std::string& json, const std::string& name = "inline.json");
    const tb::Template& parse(const std::string& json, const std::string& name = "inline.json");
    // The real start scene, then one frame so the launch screen shows.
    void boot();
    // Runs script lines; fails the test with the runner's message.
    void play(const std::string& script);
    // Runs script lines; returns "" when every line passed, else the runner's failure text.
    std::string attempt(const std::string& script);
    void run(double seconds) { world().runFor(seconds); }
    tb::GameObject& find(const std::string& name) const;
    // Trace events of one kind, as "detail" strings, in order.
    std::vector<std::string> events(const std::string& kind) const;
    // (time in seconds, detail) of the first event of a kind and detail, or -1.
    double firstTime(const std::string& kind, const std::string& detail) const;

private:
    std::unique_ptr<tb::Session> session_;
    std::unique_ptr<tb::ScriptRunner> runner_;
    int inlineCount_ = 0;
};

}  // namespace tbtest
