// One frame of the engine's loop: 10,000 nodes each with one updating component, plus 2,000 tweens.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Spinner : public Component {
protected:
    void update() override {
        Vec3 e = node().localEulerAngles();
        e.z += 90.0f * Time::deltaTime();
        node().setLocalEulerAngles(e);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Engine engine;
    const int nodes = int(state.range(0));
    const int tweens = int(state.range(1));
    Node* root = Node::create("root");
    std::vector<Node*> all;
    all.reserve(size_t(nodes));
    for (int i = 0; i < nodes; ++i) {
        // A shallow tree, as scenes are: groups of 100 under the root.
        Node* parent = i % 100 == 0 || all.empty() ? root : all[size_t(i - i % 100)];
        Node* n = Node::create("n", parent);
        n->addComponent<Spinner>();
        all.push_back(n);
    }
    for (int i = 0; i < tweens; ++i) {
        Tweens::moveLocal(*all[size_t(i * 5 % nodes)], {100, 100, 0}, 1e6f)->setLoops(-1, LoopType::Yoyo);
    }
    engine.step(1.0 / 60.0); // starts and first tween step
    for (auto _ : state)
        engine.step(1.0 / 60.0);
    state.SetLabel(std::to_string(nodes) + " nodes, " + std::to_string(tweens) + " tweens");
}

} // namespace

BENCHMARK(BM_EngineFrame)->Args({10000, 2000})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
