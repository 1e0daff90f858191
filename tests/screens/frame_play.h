#pragma once
// The game from its real start scene, played headless through real taps (the script runner's
// tap/back/wait commands), with the trace read by frame. Shared by the menu and level frame tests.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace tbtest {

class Game {
  public:
    explicit Game(std::optional<std::filesystem::path> prefsFile = std::nullopt)
        : h(assetsDir(), std::move(prefsFile)) {}

    // The start scene and its first frame: the main menu is up.
    void boot() { h.boot(); }

    ::testing::AssertionResult play(const std::string& script) {
        const std::string failure = h.attempt(script);
        if (failure.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << failure;
    }
    // From boot: a character is chosen and the selection screen is up.
    ::testing::AssertionResult toSelection(const std::string& character = "John") {
        return play("tap " + character + "\nwait 2.1\nexpect screen SELECTION\n");
    }
    // From the selection screen: the level of that button is up.
    ::testing::AssertionResult toLevel(const std::string& key) {
        return play("tap " + key + "\nwait 2.1\n");
    }

    int64_t frame() const { return h.world().frame(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) h.world().step();
    }
    tb::GameObject& find(const std::string& name) const { return h.find(name); }
    bool active(const std::string& name) const { return h.find(name).activeInHierarchy(); }

    // Details of the events of a kind, optionally only those of one frame or from a frame on.
    std::vector<std::string> events(const std::string& kind,
                                    std::optional<int64_t> inFrame = std::nullopt) const {
        std::vector<std::string> out;
        for (const auto& e : tb::Trace::global().events())
            if (e.kind == kind && (!inFrame || e.frame == *inFrame)) out.push_back(e.detail);
        return out;
    }
    std::vector<std::string> eventsFrom(int64_t from) const {
        std::vector<std::string> out;
        for (const auto& e : tb::Trace::global().events())
            if (e.frame >= from) out.push_back(e.kind + " " + e.detail);
        return out;
    }
    // The frame of the last event of that kind and detail, or -1.
    int64_t lastFrame(const std::string& kind, const std::string& detail) const {
        int64_t found = -1;
        for (const auto& e : tb::Trace::global().events())
            if (e.kind == kind && e.detail == detail) found = e.frame;
        return found;
    }

    Harness h;
};

}  // namespace tbtest
