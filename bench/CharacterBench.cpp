// The home's characters: a home frame (update only) with two characters walking and a bubble up, and
// one path query across the whole house, with its 99th percentile.
#include "characters/ActionDataMgr.h"
#include "characters/AgentScript.h"
#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "characters/RoleAction.h"
#include "characters/RoleDialogueWindow.h"
#include "characters/RoleMgr.h"
#include "core/SettingKeys.h"
#include "home/HomeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/navigation/NavMesh.h"
#include "platform/settings/Settings.h"
#include "scenes/HomeScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_HomeFrameWithTwoWalkingCharacters(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Settings::setCurrent(nullptr);
    Settings::current().set(SettingKeys::TutorEnterGame, 1);
    Screen::setSize(720, 1280);
    // Done here and again at the end, so no bubble passes from one run of this function to the
    // next.
    DialogueMgr::resetForTests();
    Engine engine;
    HomeScene::registerWith(engine);
    Node::create("HomeManager", &engine.persistentScene().root())->addComponent<HomeManager>();
    engine.step(kFrame);
    engine.loadAdditive(HomeScene::name);
    // The house is built a few pieces a frame; the characters come once it stands.
    for (int i = 0; i < 600 && !(RoleMgr::Instance() && RoleMgr::Instance()->isInit); ++i)
        engine.step(kFrame);
    RoleMgr* roles = RoleMgr::Instance();
    if (!roles || !roles->role(1)) {
        state.SkipWithError("the home made no character");
        return;
    }
    roles->CreateRoleById(2, BaseTools::StartViewToWorld(600, -245), 1);
    // Back and forth along the first floor, forever; character 1 with its bubble up.
    const Vec3 left = BaseTools::StartViewToWorld(0, -240), right = BaseTools::StartViewToWorld(900, -240);
    // Counts the walks of both characters, including any that end in the untimed frames before the
    // loop.
    int arrivals = 0;
    // Each arrival starts the walk back: walk(role, true) goes right, and its callback calls
    // walk(role, false). It is a std::function so that the lambda can call itself by name. role
    // and toRight are captured by value because the call that set them is over by the time of
    // arrival.
    std::function<void(RoleAction*, bool)> walk = [&](RoleAction* role, bool toRight) {
        role->SetRoleState(ActionState::None);
        role->SetRoleGoToTarget(toRight ? right : left, [&walk, &arrivals, role, toRight] {
            ++arrivals;
            walk(role, !toRight);
        });
        role->agent->velocitySpeed = 0.3f;
    };
    walk(roles->role(1), true);
    walk(roles->role(2), false);
    // Half a second of untimed frames, so both are under way when measuring starts.
    for (int i = 0; i < 30; ++i)
        engine.step(kFrame);
    for (auto _ : state) {
        // Shows the bubble again whenever it is missing or has closed, so the measured frames keep
        // one up. This check and the showing are part of the measured time.
        if (!DialogueMgr::Instance().RoleDialogueUI ||
            !DialogueMgr::Instance().RoleDialogueUI->node().activeSelf())
            DialogueMgr::Instance().showRoleDialogue("tap_1", 1, roles->role(1)->animTrans.get());
        engine.step(kFrame);
    }
    state.counters["walks_done"] = arrivals;
    state.SetLabel("home scene, 2 characters walking, bubble up");
    DialogueMgr::resetForTests();
}

void BM_HousePathQuery(benchmark::State& state) {
    Log::setEchoToStderr(false);
    const NavMesh mesh = NavMesh::load("Config/navPolygons");
    // Must come before the sampling below, which ends only once 256 points have been found.
    if (mesh.empty()) {
        state.SkipWithError("no walkable area");
        return;
    }
    // Points on the three floors (mesh frame), each query from one floor to another.
    const Rect b = mesh.bounds();
    // A fixed seed, so repeated runs of the same build query the same points.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(b.min().x, b.max().x), y(b.min().y, b.max().y);
    std::vector<Vec2> points;
    while (points.size() < 256)
        if (auto p = mesh.closestPoint({x(rng), y(rng)})) points.push_back(*p);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    size_t i = 0, complete = 0;
    for (auto _ : state) {
        // Spreads the pairs without a second random draw: query 0 goes from point 0 to 31, query 1
        // from 1 to 128, query 2 from 2 to 225. The two indices differ by 96 * i + 31, which is
        // odd, so with 256 points they are never the same.
        const Vec2 from = points[i % points.size()], to = points[(i * 97 + 31) % points.size()];
        // Each query is also timed on its own, because the library's mean cannot give a
        // percentile.
        const auto start = std::chrono::steady_clock::now();
        NavMesh::Path path = mesh.findPath(from, to);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(path);
        complete += path.complete ? 1 : 0;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    // With 1000 sorted samples this reads index 990. The empty case is handled first because
    // size() - 1 would wrap around.
    state.counters["p99_us"] =
        micros.empty() ? 0 : micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    // The share of queries whose path was complete, from 0 to 1; the max avoids dividing by zero
    // when no query ran.
    state.counters["complete"] = double(complete) / double(std::max<size_t>(i, 1));
}

} // namespace

BENCHMARK(BM_HomeFrameWithTwoWalkingCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HousePathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
