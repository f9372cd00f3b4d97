#pragma once
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Node;
class Scene;
class TweenRunner;

// The frame loop and everything it owns: game time, scenes, the update lists, routines, tweens,
// templates and deferred destruction. One engine runs at a time (Engine::current()); tests make
// their own. A frame: input, native messages, network (systems) -> fixed steps -> start, update ->
// routines -> tweens -> lateUpdate -> deferred destruction -> render (systems).
class Engine {
public:
    struct Options {
        double fixedStepSeconds = 0.02;
        uint64_t seed = 1;
    };
    enum class Phase { Input, Messages, Network, PreRender, Render };
    using SceneBuilder = std::function<void(Scene&)>;
    using TemplateBuilder = std::function<Node*(Node* parent)>;

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // Runs one frame of deltaSeconds game time.
    void step(double deltaSeconds);
    // Runs frames of frameSeconds until seconds of game time have passed.
    void run(double seconds, double frameSeconds = 1.0 / 60.0);

    double time() const { return inFixed_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixed_ ? float(fixedStep_) : float(deltaTime_); }
    float fixedDeltaTime() const { return float(fixedStep_); }
    long long frameCount() const { return frameCount_; }
    long long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixed_; }

    Random& random() { return random_; }
    TweenRunner& tweens() { return *tweens_; }

    // Systems: engine modules (input, HTTP, rendering) hook into the frame here.
    int addSystem(Phase phase, std::function<void()> fn);
    void removeSystem(int id);

    // Scenes by name.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasSceneBuilder(std::string_view name) const;
    // Unloads every scene but the persistent one, then loads this one and makes it active.
    Scene* loadScene(std::string_view name);
    // Loads the scene beside the others. Its nodes are awake at return; start runs next frame.
    Scene* loadAdditive(std::string_view name);
    // Destroys the scene's nodes at the end of the frame. False when no such scene is loaded.
    bool unloadScene(std::string_view name);
    Scene* scene(std::string_view name) const;
    Scene& activeScene() const { return *active_; }
    void setActiveScene(Scene& scene) { active_ = &scene; }
    // The scene whose nodes survive scene loads.
    Scene& persistentScene() const { return *persistent_; }
    // Moves a top-level node (or the top of its chain) into the persistent scene.
    void keepAcrossLoads(Node& node);
    std::vector<Scene*> scenes() const;
    // A node by path from a scene root ("Canvas/Panel/Button") or, without "/", the first active
    // node of that name in any scene (depth first). Null when none.
    Node* findNode(std::string_view pathOrName) const;

    // Templates by resource path: instantiate calls the builder under parent.
    void registerTemplate(std::string path, TemplateBuilder builder);
    bool hasTemplate(std::string_view path) const;
    // Null (with a log line) when no template has that path.
    Node* instantiate(std::string_view path, Node* parent);

    // Routines (see Component::startRoutine). An ownerless routine lives until it ends.
    uint64_t startRoutine(Routine routine, Component* owner);
    void stopRoutine(uint64_t id);
    void stopRoutinesOf(const Component* owner);
    size_t routineCount() const;
    // Calls fn after seconds of game time (not if owner is gone by then).
    uint64_t delayedCall(double seconds, std::function<void()> fn, Component* owner = nullptr);

    // Deferred destruction (Node::destroy, Component::destroy).
    void destroyLater(Object& object);
    // Runs the end-of-frame destruction now (also runs at the end of every frame).
    void processDestroyed();

    // Called by nodes and components.
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void wakeComponent(Component& c);
    Node* defaultParent() const;

    // For the routine awaitables.
    RoutineEntry* currentRoutine() const { return currentRoutine_; }

private:
    void runSystems(Phase phase);
    void runFixedSteps();
    void runStarts();
    void runUpdates(int which);
    void runRoutines(bool fixedPhase);
    void resumeEntry(RoutineEntry& e);
    void destroyEntry(RoutineEntry& e);
    void compactLists();
    void teardownNode(Node& node);
    void teardownComponent(Component& c);
    void unloadNow(Scene& scene);

    Options options_;
    double time_ = 0, deltaTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0, fixedStep_ = 0.02;
    long long frameCount_ = 0, fixedStepCount_ = 0;
    bool inFixed_ = false;
    Random random_;
    std::unique_ptr<TweenRunner> tweens_;

    struct System {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    int nextSystemId_ = 1;

    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;

    std::vector<Component*> updatables_;
    size_t updatableHoles_ = 0;
    std::vector<Handle<Component>> pendingStart_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineEntry* currentRoutine_ = nullptr;
    uint64_t nextRoutineId_ = 1;

    std::vector<Handle<Object>> pendingDestroy_;
    bool shuttingDown_ = false;
};

} // namespace engine
