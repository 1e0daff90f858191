// Names in the game's own code are checked as they are used: a delayed call, tween callback or
// tool routine that nothing registers, and a class, method or contact group registered twice,
// stop a test (or a debug build) at once with the name. The release build a child plays stays
// silent, like for anything scene data leaves missing.
#include "engine/motion/Tween.h"
#include "support/Harness.h"
#include "support/Probe.h"
#include "toolkit/RowEffects.h"

using namespace kit;

using tbtest::Harness;
using tbtest::Probe;

namespace {

class Names : public ::testing::Test {
  public:
    void SetUp() override {
        tbtest::registerProbe();
        obj = &h.spawn(R"({"name": "o", "components": [{"type": "Probe", "label": "o"},
                                                       {"type": "ApplicatorListener"}]})");
        probe = &obj->getComponent<Probe>();
    }
    void TearDown() override { tb::setStrictNames(true); }
    // The message of the ProgrammerError that `act` throws, or "" if it throws none.
    template <class F>
    static std::string thrown(F&& act) {
        try {
            act();
        } catch (const tb::ProgrammerError& e) {
            return e.what();
        }
        return "";
    }
    Harness h;
    tb::GameObject* obj = nullptr;
    Probe* probe = nullptr;
};

}  // namespace

TEST_F(Names, AMisspeltNameStopsAtOnceNamingIt) {
    struct Case {
        const char* what;
        std::function<void(Names&)> act;
        const char* name;
    };
    const Case cases[] = {
        {"delayed call", [](Names& t) { t.probe->invoke("pnig", 0.5); }, "Probe.pnig"},
        {"tween callback", [](Names& t) { tb::TweenRequest::timer(0.5f, *t.obj, "pnig"); }, "pnig"},
        {"tool routine",
         [](Names& t) {
             auto& tool = t.obj->getComponent<ApplicatorListener>();
             start("Wiat2").run(tool, *t.obj);
         },
         "Wiat2"},
    };
    for (const Case& c : cases) {
        const std::string message = thrown([&] { c.act(*this); });
        EXPECT_NE(message.find(c.name), std::string::npos) << c.what << ": \"" << message << "\"";
    }
    // A correct name goes through.
    EXPECT_EQ(thrown([&] { probe->invoke("ping", 0.5); }), "");
}

TEST_F(Names, TheReleaseBuildAChildPlaysLetsAMisspeltCallPassSilently) {
    tb::setStrictNames(false);
    EXPECT_EQ(thrown([&] { probe->invoke("pnig", 0.1); }), "");
    h.run(0.5);
    EXPECT_TRUE(obj->activeSelf());  // nothing else happened, and the game went on
}

TEST_F(Names, AClassAMethodOrAContactGroupRegisteredTwiceIsAnError) {
    auto& registry = tb::Registry::global();
    EXPECT_NE(thrown([&] { registry.add<Probe>("Probe"); }).find("Probe"), std::string::npos);
    EXPECT_NE(thrown([&] {
                  registry.extend<Probe>("Probe").method("ping", &Probe::ping);
              }).find("Probe.ping"),
              std::string::npos);
    EXPECT_NE(thrown([] {
                  ToolGroup again;
                  again.number = 1;
                  ApplicatorListener::registerGroup(again);
              }).find("group 1"),
              std::string::npos);
    // The game's own groups are all still there: the clash replaced nothing.
    EXPECT_GE(ApplicatorListener::groups().size(), 9u);
}
