// Engine core costs: a frame of a large scene, copying a template, a preference read.
#include <benchmark/benchmark.h>

#include <string>

#include "Game.h"
#include "engine/Engine.h"
#include "platform/session/Session.h"

namespace {

// A component with an update hook that does a little work, as a level script would.
class Spinner : public tb::Component {
public:
    void update() override { gameObject().transform().localEuler.z += 0.5f; }
};


// 2,000 objects in screens of 20, half of them with an update hook.
void FrameOf2000Objects(benchmark::State& state) {
    registerGameComponents();
    if (!tb::Registry::global().find("BenchSpinner"))
        tb::Registry::global().add<Spinner>("BenchSpinner");
    tb::SessionOptions o;
    o.assets = TB_BENCH_ASSETS_DIR;
    o.record = false;
    tb::Session session(o);
    tb::World& w = session.world();
    for (int g = 0; g < 100; ++g) {
        auto& group = w.createObject("group" + std::to_string(g));
        for (int i = 0; i < 19; ++i) {
            auto& obj = w.createObject("item", &group);
            if (i % 2 == 0 || i == 1) obj.addComponent<Spinner>();
            obj.addComponent<tb::Image>();
        }
    }
    w.step();
    for (auto _ : state) w.step();
}
BENCHMARK(FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

std::string bigTemplate(int objects) {
    std::string json = R"({"name": "big", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < objects - 1; ++i) {
        if (i) json += ",";
        json += R"({"name": "o)" + std::to_string(i) + R"(", "pos": [1, 2], "size": [96, 96],
                   "components": [{"type": "Image", "color": [255, 255, 255, 128]},
                                  {"type": "Button", "onClick": {"object": "#top", "call": "click"}}]})";
    }
    json += R"(], "id": "top"})";
    return json;
}

void Instantiate300ObjectTemplate(benchmark::State& state) {
    registerGameComponents();
    tb::SessionOptions o;
    o.assets = TB_BENCH_ASSETS_DIR;
    o.record = false;
    tb::Session session(o);
    const tb::Template& t = session.templates().loadText("scenes/bench_big.json", bigTemplate(300));
    for (auto _ : state) {
        tb::GameObject& copy = session.world().instantiate(t);
        state.PauseTiming();
        copy.destroy();
        session.world().step();
        state.ResumeTiming();
    }
}
BENCHMARK(Instantiate300ObjectTemplate)->Unit(benchmark::kMicrosecond);

void PreferenceRead(benchmark::State& state) {
    tb::PrefStore store;
    for (const char* k : {"John", "Jennifer", "Jenny", "Malica", "cookingfun", "doghouseRepairing", "fridgeCleaning",
                          "dinnerTime", "plantingTime", "roomCleaning", "dogFeeding", "toiletCleaning", "dishesCleanup"})
        store.setInt(k, 1);
    const std::string key = "toiletCleaning";
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(key));
}
BENCHMARK(PreferenceRead);

}  // namespace
