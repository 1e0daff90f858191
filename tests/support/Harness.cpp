#include "support/Harness.h"

#include <fstream>
#include <random>

#include "engine/input/InputSystem.h"
#include "platform/script/ScriptCommands.h"

namespace tbtest {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("tumblebrook-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Harness::Harness(std::filesystem::path assets, std::optional<std::filesystem::path> prefsFile) {
    // Tests play the release build too: a misspelt name in the game's code must still stop them.
    tb::setStrictNames(true);
    registerGameComponents();
    tb::SessionOptions o;
    o.assets = std::move(assets);
    o.prefsFile = std::move(prefsFile);
    session_ = std::make_unique<tb::Session>(o);
    runner_ = std::make_unique<tb::ScriptRunner>(session_->world());
    tb::addPointerCommands(*runner_);
}

const tb::Template& Harness::parse(const std::string& json, const std::string& name) {
    std::string file = name;
    if (name == "inline.json") file = "inline" + std::to_string(++inlineCount_) + ".json";
    return session_->templates().loadText(file, json);
}

tb::GameObject& Harness::spawn(const std::string& json, const std::string& name) {
    return world().instantiate(parse(json, name), nullptr);
}

void Harness::boot() {
    session_->loadStartScene();
    world().step();
}

std::string Harness::attempt(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream err;
    runner_->run(in, err);
    return err.str();
}

void Harness::play(const std::string& script) {
    const std::string failure = attempt(script);
    ASSERT_TRUE(failure.empty()) << failure;
}

tb::GameObject& Harness::find(const std::string& name) const { return runner_->resolve(name, false); }

std::vector<std::string> Harness::events(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : tb::Trace::global().events())
        if (e.kind == kind) out.push_back(e.detail);
    return out;
}

double Harness::firstTime(const std::string& kind, const std::string& detail) const {
    for (const auto& e : tb::Trace::global().events())
        if (e.kind == kind && e.detail == detail) return static_cast<double>(e.frame) * tb::kFrameSeconds;
    return -1;
}

}  // namespace tbtest
