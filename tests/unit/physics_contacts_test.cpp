// 2D contacts: who hears a contact begin, how often, and what has no contacts at all.
#include "engine/motion/Tween.h"
#include "engine/physics/Physics.h"
#include "support/Harness.h"

using tbtest::Harness;

namespace {

// Writes "label<-other" for every contact begin it hears; may be told to hide its object or to
// fail half way.
class ContactProbe : public tb::Component, public tb::ContactHandler {
  public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    void fields(tb::Fields& f) override {
        f("label", label);
        f("fail", fail);
    }
    void onContactBegin(tb::GameObject& other) override {
        log().push_back(label + "<-" + other.name());
        if (hideSelf) gameObject().setActive(false);
        if (fail) throw tb::MissingReference("probe told to fail");
    }
    std::string label = "probe";
    bool fail = false;
    bool hideSelf = false;
};

class Contacts : public ::testing::Test {
  protected:
    void SetUp() override {
        tbtest::registerTestClass<ContactProbe>("TestContactProbe");
        ContactProbe::log().clear();
    }
    // A 100 x 100 box at canvas pixel offset (x, y) from the centre.
    tb::GameObject& box(const std::string& name, float x, float y, const std::string& extra = "") {
        return h.spawn(R"({"name": ")" + name + R"(", "pos": [)" + std::to_string(x) + "," +
                       std::to_string(y) +
                       R"(], "size": [100, 100], "components": [{"type": "BoxCollider2D"},
                          {"type": "TestContactProbe", "label": ")" +
                       name + "\"}" + extra + "]}");
    }
    std::vector<std::string> heard() const { return ContactProbe::log(); }
    Harness h;
};

}  // namespace

TEST_F(Contacts, BothSidesHearABeginOnceWhileTheyStayInContact) {
    box("a", 0, 0);
    box("b", 60, 0);
    h.run(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"a<-b", "b<-a"}));
}

TEST_F(Contacts, SlidingOffAndOnAgainIsASecondBegin) {
    box("a", 0, 0);
    tb::GameObject& b = box("b", 60, 0);
    h.run(0.2);
    b.transform().localPosition.x = 300;
    h.run(0.2);
    b.transform().localPosition.x = 90;
    h.run(0.2);
    EXPECT_EQ(heard(), (std::vector<std::string>{"a<-b", "b<-a", "a<-b", "b<-a"}));
}

TEST_F(Contacts, EveryHandlerOnBothObjectsHearsEvenWhenDisabled) {
    box("a", 0, 0, R"(, {"type": "TestContactProbe", "label": "a2", "enabled": false})");
    box("b", 60, 0);
    h.run(0.1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"a<-b", "a2<-b", "b<-a"}));
}

TEST_F(Contacts, AFailingHandlerEndsOnlyItsOwnCall) {
    box("a", 0, 0, R"(, {"type": "TestContactProbe", "label": "a2"})");
    tb::GameObject& a = *h.world().findByName("a");
    a.getComponent<ContactProbe>().fail = true;
    box("b", 60, 0);
    h.run(0.1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"a<-b", "a2<-b", "b<-a"}));
}

struct NoContactCase {
    const char* name;
    std::function<void(tb::GameObject& b)> before;  // applied before the first frame
    std::function<void(tb::GameObject& b)> undo;    // brings the contact back
};

void PrintTo(const NoContactCase& c, std::ostream* os) {
    *os << c.name;
}

class NoContact : public Contacts, public ::testing::WithParamInterface<NoContactCase> {};

TEST_P(NoContact, UntilTheObjectCanTouchAgain) {
    box("a", 0, 0);
    tb::GameObject& b = box("b", 60, 0);
    GetParam().before(b);
    h.run(0.5);
    EXPECT_TRUE(heard().empty());
    GetParam().undo(b);
    h.run(0.1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"a<-b", "b<-a"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoContact,
    ::testing::Values(
        NoContactCase{"hidden", [](tb::GameObject& b) { b.setActive(false); },
                      [](tb::GameObject& b) { b.setActive(true); }},
        NoContactCase{"parentHidden",
                      [](tb::GameObject& b) {
                          auto& p = b.world().createObject("parent");
                          b.setParent(&p);
                          p.setActive(false);
                      },
                      [](tb::GameObject& b) { b.parent()->setActive(true); }},
        NoContactCase{
            "colliderDisabled",
            [](tb::GameObject& b) { b.getComponent<tb::BoxCollider2D>().setEnabled(false); },
            [](tb::GameObject& b) { b.getComponent<tb::BoxCollider2D>().setEnabled(true); }},
        NoContactCase{"squashedToNothing",
                      [](tb::GameObject& b) {
                          b.transform().localScale = {0, 0, 0};
                      },
                      [](tb::GameObject& b) {
                          b.transform().localScale = {1, 1, 1};
                      }},
        NoContactCase{"apart", [](tb::GameObject& b) { b.transform().localPosition.x = 101; },
                      [](tb::GameObject& b) { b.transform().localPosition.x = 99; }},
        // Far out and scaled by its parent beyond what a float holds (the physics would stop
        // the program on such a place).
        NoContactCase{"beyondFloats",
                      [](tb::GameObject& b) {
                          auto& p = b.world().createObject("parent");
                          b.setParent(&p);
                          p.transform().localScale = {1e30f, 1e30f, 1};
                          b.transform().localPosition.x = 1e30f;
                      },
                      [](tb::GameObject& b) {
                          b.parent()->transform().localScale = {1, 1, 1};
                          b.transform().localPosition.x = 60;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, AShapeChangingEveryFrameStaysOneContact) {
    box("a", 0, 0);
    tb::GameObject& b = box("b", 60, 0);
    tb::tween(b, tb::TweenRequest::scaleTo({0.8f, 0.8f, 0}, 0.5f, tb::Ease::easeInBounce,
                                           tb::LoopType::pingPong));
    h.run(3);
    EXPECT_EQ(heard().size(), 2u);
}

struct ShapeCase {
    const char* name;
    std::string collider;   // the collider of "b", a 100 x 100 object
    float x, y;             // where "b" stands, canvas pixels from a (a 20 x 20 box at the centre)
    float rotation, scale;  // of b's parent
    bool touches;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Shapes : public Contacts, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, FollowTheSceneSizesAndWorldTransform) {
    const ShapeCase& c = GetParam();
    h.spawn(R"({"name": "a", "size": [20, 20], "components": [{"type": "BoxCollider2D"},
               {"type": "TestContactProbe", "label": "a"}]})");
    h.spawn(R"({"name": "parent", "rot": )" + std::to_string(c.rotation) + R"(, "scale": )" +
            std::to_string(c.scale) + R"(, "children": [{"name": "b", "pos": [)" +
            std::to_string(c.x) + "," + std::to_string(c.y) +
            R"(], "size": [100, 100], "components": [)" + c.collider + "]}]}");
    h.run(0.1);
    EXPECT_EQ(heard().size(), c.touches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shapes,
    ::testing::Values(
        ShapeCase{"rectEdgeIn", R"({"type": "BoxCollider2D"})", 59, 0, 0, 1, true},
        ShapeCase{"rectEdgeOut", R"({"type": "BoxCollider2D"})", 61, 0, 0, 1, false},
        ShapeCase{"givenSize", R"({"type": "BoxCollider2D", "size": [200, 20]})", 105, 0, 0, 1,
                  true},
        ShapeCase{"offset", R"({"type": "BoxCollider2D", "offset": [-100, 0]})", 150, 0, 0, 1,
                  true},
        ShapeCase{"circleFromRect", R"({"type": "CircleCollider2D"})", 50, 50, 0, 1, false},
        ShapeCase{"circleRadius", R"({"type": "CircleCollider2D", "radius": 70})", 50, 50, 0, 1,
                  true},
        ShapeCase{"parentScale", R"({"type": "BoxCollider2D"})", 50, 0, 0, 0.5f, true},
        ShapeCase{"parentScaleOut", R"({"type": "BoxCollider2D"})", 130, 0, 0, 0.5f, false},
        ShapeCase{"parentRotation", R"({"type": "BoxCollider2D"})", 0, 100, 90, 1, false},
        ShapeCase{"parentRotationIn", R"({"type": "BoxCollider2D"})", 0, 55, 90, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, ARemovedObjectLeavesTheContactWorld) {
    box("a", 0, 0);
    tb::GameObject& b = box("b", 500, 0);
    h.run(0.1);
    auto* physics = h.world().system<tb::PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->liveBodies(), 2u);
    b.destroy();
    h.run(0.1);
    EXPECT_EQ(physics->liveBodies(), 1u);
}

TEST_F(Contacts, AHandlerThatHidesItsObjectSilencesItsOtherHandlersButNotTheOtherSide) {
    box("a", 0, 0, R"(, {"type": "TestContactProbe", "label": "a2"})");
    h.world().findByName("a")->getComponent<ContactProbe>().hideSelf = true;
    box("b", 60, 0);
    h.run(0.1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"a<-b", "b<-a"}));
}
