/*
 * Runs the frame loop and owns the scenes, routines and tweens, along with the lifecycle of
 * components. Destruction during a frame is deferred: destroyLater marks and queues an object, and
 * processDestroyed tears it down and frees it after lateUpdate. Callbacks may add or remove
 * components and routines while the engine walks its lists, so the walks go by index, removed
 * entries stay behind as empty slots or finished entries, and compactLists drops them once the
 * passes are over.
 */
#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/RoutineEntry.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Engine* currentEngine = nullptr;
// Seconds waits resume within this much of their time, so float steps never cost a frame.
constexpr double kTimeEpsilon = 1e-6;

// fn is a parameter and so lives in the coroutine frame; a routine stopped during the wait
// destroys it uncalled.
Routine delayedCallRoutine(double seconds, std::function<void()> fn) {
    co_await engine::seconds(seconds);
    if (fn) fn();
}
} // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : options_(options), fixedStep_(options.fixedStepSeconds), random_(options.seed),
      tweens_(std::make_unique<TweenRunner>()) {
    assert(!currentEngine && "one engine at a time");
    currentEngine = this;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistent_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

Engine::~Engine() {
    // From here on activateComponent refuses to work, so handlers that run during teardown cannot
    // bring components to life.
    shuttingDown_ = true;
    tweens_->killAll();
    // Routines first: their frames may hold handles into the scenes.
    for (auto& e : routines_) {
        e->cancelled = true;
        e->root = Routine();
    }
    routines_.clear();
    for (auto& s : scenes_)
        teardownNode(s->root());
    // Handles what was still queued or what the handlers have just queued. It needs the scenes,
    // and tweens_ for the kills in teardown, so both are released afterwards. currentEngine is
    // cleared last, which lets the handlers use Engine::current().
    processDestroyed();
    scenes_.clear();
    tweens_.reset();
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

// Time and frame count advance first, so the whole frame sees the same values. Starts run before
// the fixed steps and updates, which skip components that have not started. Tweens move after
// update and routines but before lateUpdate, which therefore sees their results, and destroyed
// objects are gone before rendering.
void Engine::step(double deltaSeconds) {
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds;
    ++frameCount_;

    runSystems(Phase::Input);
    runSystems(Phase::Messages);
    runSystems(Phase::Network);
    runStarts();
    runFixedSteps();
    runUpdates(0);
    runRoutines(false);
    tweens_->update(float(deltaSeconds));
    runUpdates(1);
    processDestroyed();
    compactLists();
    runSystems(Phase::PreRender);
    runSystems(Phase::Render);
}

void Engine::run(double seconds, double frameSeconds) {
    // Ten additions of 0.1 give slightly less than 1.0, so without the tolerance run(1, 0.1) from
    // time 0 would take an eleventh step. frameSeconds must be positive, or the loop never reaches
    // its end.
    double end = time_ + seconds - kTimeEpsilon;
    while (time_ < end)
        step(frameSeconds);
}

int Engine::addSystem(Phase phase, std::function<void()> fn) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::removeSystem(int id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::runSystems(Phase phase) {
    // Index loop: a system may add another.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase) {
            // The copy keeps the callable alive if it adds systems, which may move the vector's
            // storage, or removes itself while running.
            auto fn = systems_[i].fn;
            fn();
        }
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    // With a step of 0.02, a frame of 0.05 s runs two steps and carries 0.01 over to the next
    // frame. A short frame may run none.
    while (fixedAccumulator_ + kTimeEpsilon >= fixedStep_) {
        fixedAccumulator_ -= fixedStep_;
        fixedTime_ += fixedStep_;
        ++fixedStepCount_;
        inFixed_ = true;
        // Taken anew for each step, so a component enabled during one step is left out of that
        // step. The list does not shrink here, because disabling only nulls a slot.
        size_t n = updatables_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = updatables_[i]; c && c->started_) c->fixedUpdate();
        runRoutines(true);
        inFixed_ = false;
    }
}

void Engine::runStarts() {
    // Index loop: a start may enable more components, which start in this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // A component disabled before its start keeps its entry and gains a second one when
        // enabled again; started_ lets only the first of them call start.
        if (!c || c->started_ || !c->live_) continue;
        // Set before the call, so that a start which disables and enables its own component does
        // not queue it again.
        c->started_ = true;
        c->start();
    }
    std::erase_if(pendingStart_, [](const Handle<Component>& h) {
        Component* c = h.get();
        return !c || c->started_;
    });
}

void Engine::runUpdates(int which) {
    // Components enabled during this pass wait for the next frame (after their start).
    size_t n = updatables_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updatables_[i];
        // A component first enabled during update lies within n by the time of the lateUpdate
        // pass; this test holds it back until runStarts has reached it.
        if (!c || !c->started_) continue;
        if (which == 0) {
            c->update();
        } else {
            c->lateUpdate();
        }
    }
}

void Engine::compactLists() {
    // Closes the gaps in place and keeps the order: A, null, B becomes A, B, and B's slot changes
    // from 2 to 1. The slots must be rewritten because deactivateComponent finds its entry through
    // them.
    if (updatableHoles_ > 0) {
        size_t w = 0;
        for (size_t r = 0; r < updatables_.size(); ++r) {
            if (Component* c = updatables_[r]) {
                c->updateSlot_ = int(w);
                updatables_[w++] = c;
            }
        }
        updatables_.resize(w);
        updatableHoles_ = 0;
    }
    // Finished entries stay until now so that the indexes and references used in runRoutines hold
    // for its whole pass.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return e->finished && !e->running; });
}

// Scenes ------------------------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::hasSceneBuilder(std::string_view name) const {
    return sceneBuilders_.find(name) != sceneBuilders_.end();
}

Scene* Engine::loadScene(std::string_view name) {
    auto it = sceneBuilders_.find(name);
    // Tested before anything is unloaded, so an unknown name leaves the present scenes untouched.
    if (it == sceneBuilders_.end()) {
        Log::error("SCENE", "no scene named " + std::string(name) + " is registered");
        return nullptr;
    }
    // Unlike unloadScene this acts at once: handlers run here and the nodes are freed just below,
    // so pointers into the old scenes are invalid on return. The persistent scene stays.
    for (auto& s : scenes_)
        if (s.get() != persistent_ && s->loaded_) unloadNow(*s);
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) { return s.get() != persistent_; });
    // The old active scene has just been freed; loadAdditive would otherwise put the dangling
    // pointer back as the previous one.
    active_ = nullptr;
    Scene* loaded = loadAdditive(name);
    active_ = loaded;
    return loaded;
}

Scene* Engine::loadAdditive(std::string_view name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        Log::error("SCENE", "no scene named " + std::string(name) + " is registered");
        return nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(std::string(name)));
    Scene* scene = scenes_.back().get();
    Scene* previousActive = active_;
    // Nodes created by the builder without a parent belong to the scene being built.
    active_ = scene;
    // Calls a copy, so a builder that registers its own name again does not replace the function
    // being executed.
    auto builder = it->second;
    builder(*scene);
    // An additive load leaves the active scene as it was; the new scene takes over only when there
    // was none.
    active_ = previousActive ? previousActive : scene;
    return scene;
}

bool Engine::unloadScene(std::string_view name) {
    for (auto& s : scenes_) {
        if (s->name() == name && s->loaded_ && s.get() != persistent_) {
            // Hides the scene from scene() and findNode right away, while its nodes live until
            // processDestroyed. The emptied Scene object itself stays in scenes_ until the next
            // loadScene or the engine's end.
            s->loaded_ = false;
            for (auto& child : s->root().children())
                destroyLater(*child);
            if (active_ == s.get()) {
                active_ = nullptr;
                // There is no break, so the last match wins: the most recently added scene that is
                // still loaded becomes active.
                for (auto& other : scenes_)
                    if (other->loaded_ && other.get() != persistent_) active_ = other.get();
                if (!active_) active_ = persistent_;
            }
            return true;
        }
    }
    return false;
}

void Engine::unloadNow(Scene& scene) {
    scene.loaded_ = false;
    teardownNode(scene.root());
}

Scene* Engine::scene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name && s->loaded_) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::scenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

void Engine::keepAcrossLoads(Node& node) {
    Node* top = &node;
    // Climbs to the node directly below the scene root, because the whole branch moves: for A/B/C,
    // passing C moves A with everything under it.
    while (top->parent() && top->parent() != &top->scene()->root())
        top = top->parent();
    if (top->scene() == persistent_) return;
    top->setParent(&persistent_->root(), true);
}

Node* Engine::findNode(std::string_view pathOrName) const {
    bool isPath = pathOrName.find('/') != std::string_view::npos;
    for (auto& s : scenes_) {
        if (!s->loaded_) continue;
        if (isPath) {
            if (Node* n = s->root().find(pathOrName)) return n;
        } else {
            std::vector<Node*> stack{&s->root()};
            // Depth first in child order; only active nodes are found.
            while (!stack.empty()) {
                Node* n = stack.back();
                stack.pop_back();
                // Skipping a node before its children are pushed leaves out its whole subtree. The
                // scene root is exempt from the test and is not itself a match.
                if (n != &s->root() && (!n->activeInHierarchy() || n->isPendingDestroy())) continue;
                if (n != &s->root() && n->name() == pathOrName) return n;
                // Pushed in reverse so that the first child is popped first. Testing before the
                // decrement ends the loop properly at index 0 and for a node without children.
                for (size_t i = n->childCount(); i-- > 0;)
                    stack.push_back(n->child(i));
            }
        }
    }
    return nullptr;
}

Node* Engine::defaultParent() const {
    return &(active_ ? active_ : persistent_)->root();
}

// Templates ---------------------------------------------------------------------------------------

void Engine::registerTemplate(std::string path, TemplateBuilder builder) {
    templates_[std::move(path)] = std::move(builder);
}

bool Engine::hasTemplate(std::string_view path) const {
    return templates_.find(path) != templates_.end();
}

Node* Engine::instantiate(std::string_view path, Node* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        Log::error("TEMPLATE", "no template at path \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto builder = it->second;
    return builder(parent);
}

// Lifecycle ---------------------------------------------------------------------------------------

void Engine::wakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an awake that leads back here does not run twice.
    c.awoken_ = true;
    c.awake();
}

void Engine::activateComponent(Component& c) {
    if (c.live_ || c.isPendingDestroy() || shuttingDown_) return;
    wakeComponent(c);
    // awake may have disabled or destroyed it.
    if (!c.enabled_ || !c.node_->activeInHierarchy() || c.isPendingDestroy()) return;
    // The live flag and the slot are in place before onEnable, so a handler that disables its own
    // component is undone properly by deactivateComponent.
    c.live_ = true;
    c.updateSlot_ = int(updatables_.size());
    updatables_.push_back(&c);
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.onEnable();
}

void Engine::deactivateComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.updateSlot_ >= 0 && size_t(c.updateSlot_) < updatables_.size() &&
        updatables_[c.updateSlot_] == &c) {
        // Nulled rather than erased, because an update pass may be walking the list and the slots
        // of later components must stay valid.
        updatables_[c.updateSlot_] = nullptr;
        ++updatableHoles_;
    }
    c.updateSlot_ = -1;
    // Routines stop with the node going inactive, not with the component being disabled.
    if (!c.node_->activeInHierarchy() || c.isPendingDestroy()) stopRoutinesOf(&c);
    c.onDisable();
}

void Engine::destroyLater(Object& object) {
    // Keeps an object from being queued twice. Descendants of a destroyed node are marked below
    // but not queued, since tearing down the node covers them.
    if (object.isPendingDestroy()) return;
    object.markPendingDestroy();
    pendingDestroy_.emplace_back(&object);
    // The whole subtree reads as going away, so its routines are not resumed in this frame.
    if (auto* node = dynamic_cast<Node*>(&object)) {
        std::vector<Node*> stack{node};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            n->markPendingDestroy();
            for (auto& c : n->children_)
                stack.push_back(c.get());
        }
    }
}

void Engine::teardownComponent(Component& c) {
    deactivateComponent(c);
    // Still needed after deactivateComponent, which does nothing for a component that is not live,
    // and a disabled component on an active node keeps its routines.
    stopRoutinesOf(&c);
    tweens_->kill(&c, false);
    // A component that was not awoken gets no onDestroy, and clearing the flag first prevents a
    // second call if teardown reaches it again.
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
    c.connections_.clear();
}

void Engine::teardownNode(Node& node) {
    // Index loops: onDestroy may add nodes or components, which are torn down too.
    for (size_t i = 0; i < node.components_.size(); ++i)
        teardownComponent(*node.components_[i]);
    for (size_t i = 0; i < node.children_.size(); ++i)
        teardownNode(*node.children_[i]);
    tweens_->kill(&node, false);
    node.activeInHierarchy_ = false;
}

void Engine::processDestroyed() {
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = pendingDestroy_[i].get();
        // A component queued after its node has already been freed with that node, which leaves
        // its handle empty.
        if (!o) continue;
        if (auto* node = dynamic_cast<Node*>(o)) {
            teardownNode(*node);
            // detachFromParent hands over the owning pointer, and the reset frees the subtree.
            // Teardown has to come first, while the nodes still hang in the tree.
            if (node->parent_) {
                auto owned = node->detachFromParent();
                owned.reset();
            }
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            teardownComponent(*c);
            Node* n = c->node_;
            auto& list = n->components_;
            // Searched only after teardown, since onDestroy may have changed the list. Erasing
            // frees c, so nothing may use it afterwards.
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
    }
    pendingDestroy_.clear();
}

// Routines ----------------------------------------------------------------------------------------

uint64_t Engine::startRoutine(Routine routine, Component* owner) {
    if (!routine.valid()) return 0;
    if (owner && (!owner->node_ || !owner->node_->activeInHierarchy() || owner->isPendingDestroy())) {
        Log::warning("ROUTINE", "cannot start a routine on an inactive or destroyed component");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->root = std::move(routine);
    entry->owner = owner;
    // Recorded separately because the owner handle becomes empty once the component is gone, and
    // the routine would then look like one that had no owner.
    entry->hasOwner = owner != nullptr;
    entry->leaf = entry->root.handle();
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    uint64_t id = raw->id;
    // Runs the body up to its first wait before returning, so the routine may already have ended
    // when the caller receives the id.
    resumeEntry(*raw);
    return id;
}

void Engine::resumeEntry(RoutineEntry& e) {
    // A routine can start another from its body, which nests this call; the outer one must be
    // current again afterwards.
    RoutineEntry* previous = currentRoutine_;
    currentRoutine_ = &e;
    e.waiting = false;
    e.running = true;
    auto leaf = e.leaf;
    leaf.resume();
    e.running = false;
    currentRoutine_ = previous;
    // Must precede destroyEntry, because the exception is kept in the promise and goes away with
    // the coroutine frame.
    e.root.logFailure();
    // waiting was cleared before the resume, so if it is still false the body has registered no
    // wait and runRoutines would not resume it again; the entry is ended.
    if (e.cancelled || e.root.done() || !e.waiting) destroyEntry(e);
}

void Engine::destroyEntry(RoutineEntry& e) {
    // A coroutine that stops itself cannot have its frame destroyed while it executes. The
    // cancelled flag makes resumeEntry do it as soon as the body suspends or ends.
    if (e.running) {
        e.cancelled = true;
        return;
    }
    e.finished = true;
    e.waiting = false;
    e.root = Routine();
}

void Engine::stopRoutine(uint64_t id) {
    for (auto& e : routines_)
        if (e->id == id && !e->finished) {
            e->cancelled = true;
            destroyEntry(*e);
        }
}

void Engine::stopRoutinesOf(const Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto& e = *routines_[i];
        // Also sweeps up routines whose owner no longer exists, whichever component was passed in.
        if (e.hasOwner && !e.finished && (e.owner.get() == owner || !e.owner)) {
            e.cancelled = true;
            destroyEntry(e);
        }
    }
}

size_t Engine::routineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->finished; }));
}

uint64_t Engine::delayedCall(double seconds, std::function<void()> fn, Component* owner) {
    return startRoutine(delayedCallRoutine(seconds, std::move(fn)), owner);
}

void Engine::runRoutines(bool fixedPhase) {
    // Routines started during this pass have already run to their first wait and are first
    // considered in the next pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished || e.running) continue;
        if (e.hasOwner && (!e.owner || e.owner->isPendingDestroy() || e.owner->node().isPendingDestroy())) {
            destroyEntry(e);
            continue;
        }
        if (!e.waiting) continue;
        const Wait& w = e.wait;
        bool ready = false;
        if (fixedPhase) {
            ready = w.kind == Wait::Kind::FixedStep && fixedStepCount_ > w.afterFixedStep;
        } else {
            switch (w.kind) {
            case Wait::Kind::NextFrame:
                ready = frameCount_ > w.afterFrame;
                break;
            case Wait::Kind::Seconds:
                // Both tests must hold: a wait whose time has already come still lasts until a
                // later frame than afterFrame.
                ready = frameCount_ > w.afterFrame && time_ + kTimeEpsilon >= w.untilTime;
                break;
            case Wait::Kind::Until:
                // The frame test comes first, so the predicate is not called before then; an empty
                // predicate counts as true.
                ready = frameCount_ > w.afterFrame && (!w.predicate || w.predicate());
                break;
            // Left to the fixed pass, which runFixedSteps makes after the fixedUpdate calls of
            // each step.
            case Wait::Kind::FixedStep:
                break;
            }
        }
        // The predicate may have stopped this routine.
        if (ready && !e.finished) resumeEntry(e);
    }
}

} // namespace engine
