#include "menus/ParentalGate.h"

#include <cmath>

#include "engine/motion/Tween.h"
#include "shell/NavigationManager.h"
#include "toolkit/RowSteps.h"
#include "toolkit/ScreenContract.h"

namespace menus {

using namespace kit;

namespace {

constexpr const char* kDigitWords[] = {"one", "two",   "three", "four", "five",
                                       "six", "seven", "eight", "nine"};

int64_t framesFor(float seconds) {
    return static_cast<int64_t>(std::ceil(static_cast<double>(seconds) / tb::kFrameSeconds));
}

}  // namespace

void ParentalGate::fields(tb::Fields& f) {
    f("question", questionText);
    f("keys", keys);
    f("entered", entered);
    f("askPanel", askPanel);
    f("notePanel", notePanel);
    f("timeout", timeout);
}

ParentalGate& ParentalGate::open(tb::GameObject& screen, tb::TemplateRef gate) {
    if (!gate) throw tb::MissingReference("no parental gate template");
    tb::GameObject& copy = screen.world().instantiate(*gate, &screen);
    return copy.getComponent<ParentalGate>();
}

ParentalGate& ParentalGate::towardsLink(tb::GameObject& screen, tb::TemplateRef gate,
                                        std::string address) {
    ParentalGate& g = open(screen, gate);
    g.address_ = std::move(address);
    return g;
}

ParentalGate& ParentalGate::towardsScreen(tb::GameObject& screen, tb::TemplateRef gate,
                                          shell::GameScene next) {
    ParentalGate& g = open(screen, gate);
    g.next_ = next;
    return g;
}

std::string ParentalGate::question(const std::array<int, 3>& d) {
    auto word = [](int digit) { return std::string(kDigitWords[digit - 1]); };
    return "Tap " + word(d[0]) + ", " + word(d[1]) + " and " + word(d[2]);
}

void ParentalGate::start() {
    // Three different digits, so the question never reads as a stammer ("four, four").
    std::vector<int> left = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int& digit : asked_) {
        const int pick = tb::randomRange(world(), 0, static_cast<int>(left.size()));
        digit = left[static_cast<size_t>(pick)];
        left.erase(left.begin() + pick);
    }
    keepOpenFor(timeout);
    questionText->getComponent<tb::Text>().text = question(asked_);
}

void ParentalGate::keepOpenFor(float seconds) {
    closesAtFrame_ = world().frame() + framesFor(seconds);
}

void ParentalGate::update() {
    // Walking away closes the gate: the back key, or no answer for a while.
    if (world().keys().backKeyDown() || world().frame() >= closesAtFrame_) close();
}

void ParentalGate::onKey() {
    const tb::GameObject* clicked = world().lastClicked.get();
    int digit = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].get() == clicked) digit = static_cast<int>(i) + 1;
    if (right_ >= asked_.size() || digit != asked_[right_]) {
        close();
        return;
    }
    item(entered, right_).setActive(true);
    ++right_;
    keepOpenFor(timeout);
    if (right_ == asked_.size()) passed();
}

void ParentalGate::passed() {
    if (next_) {
        close();
        shell::NavigationManager::instance().SetGameScene(*next_);
        return;
    }
    if (address_.empty()) {
        // Nowhere to go: tell the grown-up rather than open a page that does not exist.
        askPanel->setActive(false);
        notePanel->setActive(true);
        return;
    }
    close();
    world().urls().open(address_);
}

void ParentalGate::close() {
    gameObject().destroy();
}

namespace {

void checkGate(const tb::Component& c, const ScreenContract::Report& report) {
    const auto& gate = static_cast<const ParentalGate&>(c);
    ScreenContract expect(c, report);
    if (tb::GameObject* q = expect.object("question", gate.questionText))
        expect.hasComponent(*q, "Text", "the question");
    expect.objects("keys", gate.keys, 9);
    for (size_t i = 0; i < gate.keys.size() && i < 9; ++i)
        if (const tb::GameObject* key = gate.keys[i].get()) {
            expect.startsEnabled(*key, "Button", key->name());
            expect.boundTo(*key, "ParentalGate", "onKey");
        }
    expect.objects("entered", gate.entered, 3);
    for (size_t i = 0; i < gate.entered.size() && i < 3; ++i)
        if (const tb::GameObject* mark = gate.entered[i].get())
            expect.startsInactive(*mark, "entered item " + std::to_string(i));
    expect.activeAtStart("askPanel", gate.askPanel);
    expect.inactiveAtStart("notePanel", gate.notePanel);
    if (!(gate.timeout > 0))
        report("\"timeout\" must be a number of seconds above 0, or the gate closes at once");
    if (!c.gameObject().findComponent<tb::Canvas>())
        report("the gate needs a Canvas on its root, to be drawn over the screen it covers");
    bool closes = false;
    for (const tb::GameObject* o : expect.allNamed("closeButton")) {
        expect.boundTo(*o, "ParentalGate", "close");
        closes = true;
    }
    if (!closes) report("the gate has no \"closeButton\": a grown-up could not close it");
}

}  // namespace

void registerParentalGate() {
    tb::Registry& r = tb::Registry::global();
    r.add<ParentalGate>("ParentalGate")
        .method("onKey", &ParentalGate::onKey)
        .method("close", &ParentalGate::close);
    r.addContract("ParentalGate", checkGate);
}

}  // namespace menus
