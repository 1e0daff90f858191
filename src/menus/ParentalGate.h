#pragma once
// The parental gate: a card over the screen that a grown-up passes in a few seconds and a child
// who cannot read yet does not pass by chance. It asks, in words, for three numbers to be tapped
// in order on a keypad of the digits 1 to 9 ("tap four, one and nine"); the numbers are new each
// time (drawn from the game's seeded random source, so a scripted run meets the same ones). One
// wrong digit, the close button, the back key or a while with no answer closes it; only the
// right three lead on: to a page outside the game, or to a screen for grown-ups.
//
// The card is scene data (scenes/parentGate.json); it is copied over the screen that asked for
// it and goes with that screen.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "shell/GameScene.h"

namespace menus {

class ParentalGate : public tb::Component {
  public:
    void fields(tb::Fields& f) override;
    void start() override;
    void update() override;

    // Puts the gate over `screen`; passing it opens `address` in the platform's browser. An empty
    // address (a build with no store to link to) is not opened: the card says so instead.
    static ParentalGate& towardsLink(tb::GameObject& screen, tb::TemplateRef gate,
                                     std::string address);
    // Puts the gate over `screen`; passing it shows that screen.
    static ParentalGate& towardsScreen(tb::GameObject& screen, tb::TemplateRef gate,
                                       shell::GameScene next);

    // The click handler of the nine digit keys (`keys` entry i is the digit i + 1).
    void onKey();
    // The close buttons: nothing happens, the gate goes.
    void close();

    // The digits asked for, in order (drawn when the gate starts).
    const std::array<int, 3>& asked() const { return asked_; }
    // The question in words for the asked digits ("Tap four, one and nine").
    static std::string question(const std::array<int, 3>& digits);

    // The question's text.
    tb::Ref<tb::GameObject> questionText;
    // The digit keys 1..9, in that order.
    std::vector<tb::Ref<tb::GameObject>> keys;
    // One mark per digit entered, shown as each right digit is tapped (all start hidden).
    std::vector<tb::Ref<tb::GameObject>> entered;
    // The question with its keypad, shown first, and the note shown in its place when a link has
    // nowhere to go (a build with no store); the note's words are the scene's. It starts hidden.
    tb::Ref<tb::GameObject> askPanel;
    tb::Ref<tb::GameObject> notePanel;
    // Seconds with no answer after which the gate closes by itself.
    float timeout = 30;

  private:
    static ParentalGate& open(tb::GameObject& screen, tb::TemplateRef gate);
    void passed();
    void keepOpenFor(float seconds);

    std::array<int, 3> asked_{};
    size_t right_ = 0;
    int64_t closesAtFrame_ = 0;
    std::string address_;
    std::optional<shell::GameScene> next_;
};

// Registers the gate with its methods reachable by name and its scene contract.
void registerParentalGate();

}  // namespace menus
