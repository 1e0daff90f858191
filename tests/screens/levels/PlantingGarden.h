#pragma once
// The garden bed reached from the real start scene through real taps, played on through real
// drags by the rules' names, with the frames the tests read the timeline from.
#include <algorithm>
#include <string>

#include "engine/motion/Animator.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Audio.h"
#include "screens/levels/LevelPlay.h"

namespace tbtest {

// Frames from a step to the delayed call or routine step it asks for 2 s later.
inline constexpr int64_t kTwoSeconds = 120;
// A tool that comes is at rest this long after the step that brings it.
inline constexpr int64_t kOneSecond = 60;

class Garden : public LevelPlay {
  protected:
    void SetUp() override {
        open("plantingTime", "LEVEL4");
        g.step();
    }

    // One drag of `tool` onto `target`; the frame of the contact it made, or -1.
    int64_t drop(const std::string& tool, const std::string& target) {
        const int64_t before = g.frame();
        EXPECT_TRUE(g.play("drag " + tool + " to " + target));
        const int64_t at = contact(tool, target);
        return at > before ? at : -1;
    }
    int64_t sweep() { return drop("broom", "dirt"); }
    int64_t stroke() { return drop("shovell", "hole"); }
    int64_t plant() { return drop("plantSeed", "hole"); }
    int64_t water() { return drop("shower", "hole"); }

    // Plays from the opening until the tool the step before brings has come to rest; each returns
    // the frame of the step that brought it (the broom's, the shovel's, the seed's delayed call).
    int64_t toShovel() {
        stepTo(start + 240);
        const int64_t swept = sweep();
        EXPECT_GE(swept, 0) << "the broom never touched the leaves";
        stepTo(swept + kTwoSeconds + kOneSecond);
        return swept + kTwoSeconds;
    }
    int64_t toSeed() {
        toShovel();
        int64_t sixth = -1;
        for (int i = 0; i < 6; ++i) sixth = stroke();
        EXPECT_GE(sixth, 0) << "the sixth stroke never touched the hole";
        stepTo(sixth + kTwoSeconds + kOneSecond);
        return sixth + kTwoSeconds;
    }
    int64_t toCan() {
        toSeed();
        const int64_t dropped = plant();
        EXPECT_GE(dropped, 0) << "the seed never touched the hole";
        stepTo(dropped + kTwoSeconds + kOneSecond);
        return dropped + kTwoSeconds;
    }

    // Plays on until the tool of that name has been brought and rests; the frame that brought it.
    int64_t bring(const std::string& tool) {
        if (tool == "shovell") return toShovel();
        if (tool == "plantSeed") return toSeed();
        return toCan();
    }

    tb::Vec3 scale(const std::string& name) const { return find(name).transform().localScale; }
    tb::ParticleSystem& particles(const std::string& name) const {
        return find(name).getComponent<tb::ParticleSystem>();
    }
    tb::Animator& animator(const std::string& name) const {
        return find(name).getComponent<tb::Animator>();
    }
    // Which of the four plant pictures show, child 0 first: "0000" before the first watering.
    std::string stages() const {
        std::string shown;
        const tb::GameObject& plant = find("plant");
        for (size_t i = 0; i < 4; ++i) shown += plant.child(i).activeSelf() ? '1' : '0';
        return shown;
    }
    // How many times the pop of a tool coming onto the stone has played.
    int pops() const {
        const auto& audio = dynamic_cast<const tb::RecordingAudio&>(g.h.world().audio());
        return static_cast<int>(
            std::count_if(audio.plays.begin(), audio.plays.end(),
                          [](const auto& p) { return p.clip.ends_with("planting_pop.ogg"); }));
    }
    // Whether any of the object's rectangle, as drawn now, lies on the canvas where a finger is.
    bool onCanvas(const std::string& name) const {
        const tb::GameObject& o = find(name);
        const tb::Vec2 c = o.canvasCentre();
        const tb::Vec3 s = o.worldScale();
        const float w = o.transform().size.x * std::abs(s.x) / 2,
                    h = o.transform().size.y * std::abs(s.y) / 2;
        return o.activeInHierarchy() && w > 0 && h > 0 && c.x + w > 0 &&
               c.x - w < tb::kCanvasWidth && c.y + h > 0 && c.y - h < tb::kCanvasHeight;
    }
};

}  // namespace tbtest
