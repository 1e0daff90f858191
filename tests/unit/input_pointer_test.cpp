// The primary pointer: the first finger while no other touches, else the mouse.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"

using tb::PointerEvent;
using tb::PrimaryPointer;
using tb::Vec2;

namespace {

struct Raw {
    enum Source { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp } source;
    int64_t finger;
    float x;
};

std::string describe(const std::vector<PointerEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        out += e.kind == PointerEvent::Kind::Press  ? "P"
               : e.kind == PointerEvent::Kind::Move ? "M"
                                                    : "R";
        out += std::to_string(static_cast<int>(e.position.x)) + " ";
    }
    return out;
}

std::string play(const std::vector<Raw>& raws) {
    PrimaryPointer p;
    std::vector<PointerEvent> all;
    for (const Raw& r : raws) {
        const Vec2 at{r.x, 0};
        std::vector<PointerEvent> got;
        switch (r.source) {
            case Raw::MouseDown:
                got = p.mouseDown(at);
                break;
            case Raw::MouseMove:
                got = p.mouseMove(at);
                break;
            case Raw::MouseUp:
                got = p.mouseUp(at);
                break;
            case Raw::FingerDown:
                got = p.fingerDown(r.finger, at);
                break;
            case Raw::FingerMove:
                got = p.fingerMove(r.finger, at);
                break;
            case Raw::FingerUp:
                got = p.fingerUp(r.finger, at);
                break;
        }
        all.insert(all.end(), got.begin(), got.end());
    }
    return describe(all);
}

}  // namespace

TEST(PrimaryPointer, FirstTouchElseMouse) {
    struct Case {
        const char* name;
        std::vector<Raw> raws;
        const char* events;
    };
    const Case cases[] = {
        {"the mouse alone",
         {{Raw::MouseDown, 0, 1}, {Raw::MouseMove, 0, 2}, {Raw::MouseUp, 0, 3}},
         "P1 M2 R3 "},
        {"a release without a press is nothing", {{Raw::MouseUp, 0, 3}}, ""},
        {"one finger",
         {{Raw::FingerDown, 7, 1}, {Raw::FingerMove, 7, 2}, {Raw::FingerUp, 7, 3}},
         "P1 M2 R3 "},
        {"a second finger is ignored",
         {{Raw::FingerDown, 1, 1},
          {Raw::FingerDown, 2, 50},
          {Raw::FingerMove, 2, 60},
          {Raw::FingerMove, 1, 5},
          {Raw::FingerUp, 2, 60},
          {Raw::FingerUp, 1, 6}},
         "P1 M5 R6 "},
        {"after the first finger lifts, a new touch leads",
         {{Raw::FingerDown, 1, 1},
          {Raw::FingerDown, 2, 50},
          {Raw::FingerUp, 1, 2},
          {Raw::FingerMove, 2, 55},
          {Raw::FingerDown, 3, 9},
          {Raw::FingerUp, 3, 10}},
         "P1 R2 P9 R10 "},
        {"the mouse is ignored while a finger leads",
         {{Raw::FingerDown, 1, 1},
          {Raw::MouseDown, 0, 40},
          {Raw::MouseMove, 0, 41},
          {Raw::MouseUp, 0, 42},
          {Raw::FingerUp, 1, 2}},
         "P1 R2 "},
        {"a touch takes over a held mouse button",
         {{Raw::MouseDown, 0, 1},
          {Raw::MouseMove, 0, 4},
          {Raw::FingerDown, 1, 30},
          {Raw::MouseUp, 0, 5},
          {Raw::FingerUp, 1, 31}},
         "P1 M4 R4 P30 R31 "},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.raws), c.events) << c.name;
}
