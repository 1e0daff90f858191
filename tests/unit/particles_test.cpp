// Particle systems: bursts and rate, motion over a particle's life, the pool, play and stop, and
// burst templates that clean up after themselves.
#include "engine/motion/Particles.h"

#include "support/Harness.h"

using tbtest::Harness;

namespace {

class Particles : public ::testing::Test {
  protected:
    tb::ParticleSystem& emitter(const std::string& fields) {
        tb::GameObject& o =
            h.spawn(R"({"name": "emitter", "components": [{"type": "ParticleSystem")" +
                    (fields.empty() ? "" : ", " + fields) + "}]}");
        return o.getComponent<tb::ParticleSystem>();
    }
    static std::vector<tb::GameObject*> alive(tb::ParticleSystem& p) {
        std::vector<tb::GameObject*> out;
        for (auto& c : p.gameObject().children())
            if (c->name() == "particle" && c->activeSelf()) out.push_back(c.get());
        return out;
    }
    Harness h;
};

}  // namespace

TEST_F(Particles, ABurstFliesOutFadesAndDiesAfterItsLifetime) {
    auto& p =
        emitter(R"("bursts": [0, 12], "lifetime": 1, "speed": 120, "direction": 0, "spread": 0,
                         "gravity": 60, "startSize": 40, "endSize": 10,
                         "startColor": [255, 0, 0, 255], "endColor": [0, 0, 255, 0])");
    h.world().step();  // time 0: the burst is born at the emitter
    auto born = alive(p);
    ASSERT_EQ(born.size(), 12u);
    auto& img = born[0]->getComponent<tb::Image>();
    EXPECT_FALSE(img.raycastTarget);  // a particle never swallows a tap
    EXPECT_EQ(img.sprite, "art/common/sparkle.svg");
    EXPECT_EQ(born[0]->transform().localPosition, (tb::Vec3{0, 0, 0}));
    h.run(0.5);
    const tb::Vec3 at = born[0]->transform().localPosition;
    EXPECT_NEAR(at.x, 60, 1e-3);             // straight right at 120 px/s
    EXPECT_NEAR(at.y, -60 * 0.25 / 2, 1.0);  // and falling under gravity
    EXPECT_NEAR(born[0]->transform().size.x, 25, 1e-3);
    EXPECT_EQ(img.color.a, 128);
    EXPECT_EQ(img.color.b, 128);
    h.run(0.5);
    EXPECT_TRUE(alive(p).empty());
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(Particles, RateEmitsSteadilyWhileTheCycleLasts) {
    auto& p = emitter(R"("rate": 30, "duration": 1, "lifetime": 5)");
    h.run(2);
    EXPECT_EQ(p.aliveCount(), 30u);
    EXPECT_FALSE(p.isEmitting());
}

TEST_F(Particles, ALoopingCycleBurstsAgainAndThePoolIsReused) {
    auto& p = emitter(R"("loop": true, "duration": 0.5, "bursts": [0, 5], "lifetime": 0.25)");
    h.run(0.1);
    EXPECT_EQ(p.aliveCount(), 5u);
    h.run(0.3);
    EXPECT_EQ(p.aliveCount(), 0u);
    h.run(0.2);
    EXPECT_EQ(p.aliveCount(), 5u);
    h.run(2);
    EXPECT_EQ(p.poolSize(), 5u);
}

TEST_F(Particles, MaxParticlesCapsThePool) {
    auto& p = emitter(R"("bursts": [0, 50], "maxParticles": 8)");
    h.world().step();
    EXPECT_EQ(p.aliveCount(), 8u);
    EXPECT_EQ(p.poolSize(), 8u);
}

TEST_F(Particles, PlayAndStopByName) {
    auto& p = emitter(R"("playOnAwake": false, "rate": 60, "duration": 10, "lifetime": 10)");
    h.run(1);
    EXPECT_EQ(p.aliveCount(), 0u);
    p.gameObject().sendMessage("play");
    h.run(0.5);
    EXPECT_EQ(p.aliveCount(), 29u);  // the first frame is time 0
    p.gameObject().sendMessage("stop");
    h.run(1);
    EXPECT_EQ(p.aliveCount(), 29u);  // no more born; those flying live on
    p.gameObject().sendMessage("clear");
    EXPECT_EQ(p.aliveCount(), 0u);
}

TEST_F(Particles, ABurstTemplateDestroysItselfWhenItsLastParticleDies) {
    const tb::Template& t = h.parse(R"({"name": "burst", "components": [{"type": "ParticleSystem",
        "bursts": [0, 6], "duration": 0.1, "lifetime": 0.5, "destroyWhenDone": true}]})");
    tb::GameObject& copy = h.world().instantiateAt(t, {1, -2.5f, 0});
    EXPECT_NEAR(copy.worldPosition().y, -2.5f, 1e-5);
    h.run(0.4);
    EXPECT_NE(h.world().findByName("burst"), nullptr);
    h.run(0.2);
    EXPECT_EQ(h.world().findByName("burst"), nullptr);
}

TEST_F(Particles, TheSameSeedGivesTheSameBurst) {
    auto positions = [](const std::string& seed) {
        Harness run;
        tb::GameObject& o = run.spawn(R"({"name": "e", "components": [{"type": "ParticleSystem",
            "bursts": [0, 4], "seed": )" +
                                      seed + "}]}");
        run.run(0.3);
        std::vector<float> xs;
        for (auto& c : o.children()) xs.push_back(c->transform().localPosition.x);
        return xs;
    };
    EXPECT_EQ(positions("5"), positions("5"));
    EXPECT_NE(positions("5"), positions("6"));
}

TEST_F(Particles, CheckRejectsUnpairedBursts) {
    auto& p = emitter(R"("bursts": [0, 5, 1], "playOnAwake": false)");
    std::vector<std::string> reports;
    for (const auto& check : *tb::Registry::global().contracts("ParticleSystem"))
        check(p, [&](std::string m) { reports.push_back(m); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("pairs"), std::string::npos);
}
