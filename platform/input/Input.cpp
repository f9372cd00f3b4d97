/*
 * Turns SDL and injected events into presses, drags, clicks, gesture calls and key state. Most
 * entry points only add to one shared queue, which processEvents empties: it clears the per-frame
 * flags, passes the events in order to the focused field or to apply, and does this between the
 * gestures' beginFrame and endFrame. apply leads to down, move and release, which keep the list of
 * live pointers. Handlers and gestures may call back and change that list, so these functions work
 * on copies or look a pointer up again after such calls. claimPointer skips the queue and acts at
 * once.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/DragHandler.h"
#include "platform/input/EventSystem.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/input/UiRaycaster.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerHandler.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace engine {
namespace {
constexpr int kMouse = 0;
// Negative, so they cannot clash with the mouse's 0 or with finger ids, which start at 1.
constexpr int kSimulatedA = -1, kSimulatedB = -2;
constexpr float kSimulatedHalfSpread = 100.0f; // pixels from the cursor to each simulated finger
constexpr float kWheelStepScale = 1.1f;
constexpr double kWheelIdleSeconds = 0.25;     // a wheel pinch ends after this long without a step
constexpr float kRightDragPixelsPerE = 200.0f; // right-drag: spread grows by e per this many pixels up

// One event waiting in the queue. Callers fill it by position in braces, so a change in field
// order must be carried through to the enqueue calls.
struct Queued {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        CancelAll,
        Wheel,
        RightDown,
        RightMove,
        RightUp,
        KeyDown,
        KeyUp,
        Text
    } kind;
    int id = 0;
    Vec2 position;
    // Wheel steps; 0 for the other kinds.
    float amount = 0;
    std::string key; // a key's normalised name, or the text typed
};

// Shared by Input's static functions. The recognizers are borrowed, not owned. held lasts across
// frames, while downThisFrame, upThisFrame and primaryDown are wiped at the start of
// processEvents.
struct State {
    std::vector<Queued> queue;
    std::vector<Input::Pointer> pointers;
    std::set<std::string> held, downThisFrame, upThisFrame;
    std::vector<GestureRecognizer*> recognizers;
    // From SDL's finger id to our pointer id. It is filled when events arrive, so it can be ahead
    // of pointers by whatever is still queued.
    std::map<int64_t, int> fingerIds;
    bool primaryDown = false;
    Vec2 primaryPosition;
    float dpi = 160.0f;
    // Desktop pinch.
    enum class Sim { None, Wheel, RightDrag } sim = Sim::None;
    Vec2 simCenter;
    float simHalfSpread = kSimulatedHalfSpread;
    double lastWheelTime = 0;
    // Button state as events arrive, not as they are processed; it decides whether mouse motion is
    // queued.
    bool leftHeld = false, rightHeld = false;
};

// Built on first use, so a gesture can register before install has run.
State& state() {
    static State s;
    return s;
}

std::string normalizeKey(std::string_view name) {
    std::string k(name);
    // tolower is undefined for negative values, hence the unsigned char cast for bytes above 127.
    for (auto& ch : k)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return k;
}

// The result points into the pointers vector and goes stale once a pointer is added or erased.
Input::Pointer* findPointer(int id) {
    for (auto& p : state().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

PointerHandler* handlerOf(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// The first enabled pointer handler on the node or above it.
Component* findHandler(Node* node) {
    // The nearest node wins, so a handler on a button hides one on the panel around it. Disabled
    // components and those about to be destroyed are passed over and the search goes on upward.
    for (Node* n = node; n; n = n->parent())
        for (auto& c : n->components())
            if (c->enabled() && !c->isPendingDestroy() && dynamic_cast<PointerHandler*>(c.get()))
                return c.get();
    return nullptr;
}

// The handler under a screen point for the side (UI or world) the press was on.
Component* handlerAt(Vec2 screen, bool ui, bool* interactable = nullptr) {
    // Stays true for world hits and for misses; only a UI hit can turn it false.
    if (interactable) *interactable = true;
    if (!EventSystem::anyActive()) return nullptr;
    if (ui) {
        auto hit = UiRaycaster::raycast(screen);
        if (!hit) return nullptr;
        if (interactable) *interactable = hit.interactable;
        return findHandler(&hit.graphic->node());
    }
    // UI covers the world: a world press that slides over a UI graphic has left its handler.
    if (UiRaycaster::raycast(screen)) return nullptr;
    auto cameras = Camera::all();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        auto* raycaster = (*it)->node().getComponent<PhysicsRaycaster>();
        if (!raycaster || !raycaster->isActiveAndEnabled()) continue;
        // The first camera with a collider under the point decides, even when no handler is found
        // there. down follows the same rule, which the comparisons in move and release depend on.
        if (Collider* c = raycaster->raycast(screen)) return findHandler(&c->node());
    }
    return nullptr;
}

// The first enabled drag handler on the node or above it.
Component* findDragHandler(Node* node) {
    for (Node* n = node; n; n = n->parent())
        for (auto& c : n->components())
            if (c->enabled() && !c->isPendingDestroy() && dynamic_cast<DragHandler*>(c.get())) return c.get();
    return nullptr;
}

DragHandler* dragHandlerOf(Component* c) {
    return c ? dynamic_cast<DragHandler*>(c) : nullptr;
}

PointerEvent eventFor(const Input::Pointer& p, Node* hit) {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.hit = hit;
    return e;
}

// A gesture added by a callback is first called in the next pass.
template <class Fn>
void forEachRecognizer(Fn fn) {
    // A callback may enable or disable gestures; work on a snapshot and skip the removed ones.
    auto snapshot = state().recognizers;
    for (GestureRecognizer* g : snapshot)
        if (std::find(state().recognizers.begin(), state().recognizers.end(), g) != state().recognizers.end())
            fn(*g);
}

// Starts a pointer: finds what lies under the press, lists the pointer, then tells the handler and
// after it the gestures that accept it. A simulated pointer notes a UI hit but gets no handler and
// no drag target.
void down(int id, Vec2 screen, bool simulated) {
    auto& s = state();
    if (findPointer(id)) return; // a second down without an up is noise
    Input::Pointer p;
    p.id = id;
    p.position = p.pressPosition = screen;
    p.pressTime = Time::time();
    p.simulated = simulated;
    // The mouse is primary whatever else is down, a finger only when no other pointer is. With
    // finger 1 held, finger 2 changes nothing here.
    if (!simulated && (id == kMouse || s.pointers.empty())) {
        s.primaryDown = true;
        s.primaryPosition = screen;
    }
    if (EventSystem::anyActive()) {
        auto hit = UiRaycaster::raycast(screen);
        if (hit) {
            p.overUi = true;
            p.uiHit = &hit.graphic->node();
            Component* handler = findHandler(&hit.graphic->node());
            // Set even when the graphic is not interactable, so such a button gets no down but
            // still counts as having claimed the press.
            p.claimedByHandler = handler != nullptr;
            if (handler && hit.interactable && !simulated) {
                p.pressed = handler;
                p.pressedInUi = true;
            }
            if (!simulated) p.dragTarget = findDragHandler(&hit.graphic->node());
        } else if (!simulated) {
            auto cameras = Camera::all();
            for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
                auto* raycaster = (*it)->node().getComponent<PhysicsRaycaster>();
                if (!raycaster || !raycaster->isActiveAndEnabled()) continue;
                if (Collider* c = raycaster->raycast(screen)) {
                    p.pressed = findHandler(&c->node());
                    break;
                }
            }
        }
    }
    // Listed before the handler runs, so that onPointerDown can already find or claim this
    // pointer.
    s.pointers.push_back(p);
    if (auto* h = handlerOf(p.pressed.get())) h->onPointerDown(eventFor(p, p.uiHit.get()));
    // The handler may have cancelled everything.
    if (Input::Pointer* live = findPointer(id)) {
        Input::Pointer copy = *live;
        forEachRecognizer([&](GestureRecognizer& g) {
            if (g.accepts(copy)) g.pointerBegan(copy);
        });
    }
}

// Feeds the drag target, then the pressed handler, then the gestures. The position is stored
// before the claimed check, which is how a claimed pointer goes on following the finger.
void move(int id, Vec2 screen) {
    Input::Pointer* p = findPointer(id);
    if (!p || p->position == screen) return;
    const Vec2 before = p->position;
    p->position = screen;
    if (!p->simulated && id == kMouse) state().primaryPosition = screen;
    if (p->claimed) return;
    if (DragHandler* drag = dragHandlerOf(p->dragTarget.get())) {
        // At 160 dpi this is 0.25 * 160 / 2.54, about 15.7 pixels, measured straight from the
        // press point and not along the path.
        const float threshold = Input::dragThresholdCentimetres * Input::pixelsPerCentimetre();
        if (p->dragging) {
            drag->onDrag(screen - before);
        } else if ((screen - p->pressPosition).length() > threshold) {
            p->dragging = true;
            // A drag is no press of what lies under it.
            if (p->pressed && !p->exited) {
                p->exited = true;
                Input::Pointer copy = *p;
                if (auto* h = handlerOf(copy.pressed.get())) h->onPointerExit(eventFor(copy, nullptr));
            }
            // The exit callback may have claimed the pointer, which empties dragTarget, so the
            // drag starts only if the target is still there.
            Input::Pointer* live = findPointer(id);
            if (DragHandler* again = live ? dragHandlerOf(live->dragTarget.get()) : nullptr) {
                again->onBeginDrag();
                // The first step covers the whole way from the press, so the distance spent
                // reaching the threshold is not lost: a jump to 20 pixels drags by 20.
                again->onDrag(screen - live->pressPosition);
            }
        }
        // The drag callbacks may have changed the list, so the old p must not be used.
        p = findPointer(id);
        if (!p) return;
    }
    if (p->pressed && !p->exited) {
        // Tested only until the first exit; sliding back onto the handler sends nothing.
        if (handlerAt(screen, p->pressedInUi) != p->pressed.get()) {
            p->exited = true;
            Input::Pointer copy = *p;
            if (auto* h = handlerOf(copy.pressed.get())) h->onPointerExit(eventFor(copy, nullptr));
        }
    }
    if (Input::Pointer* live = findPointer(id)) {
        Input::Pointer copy = *live;
        forEachRecognizer([&](GestureRecognizer& g) { g.pointerMoved(copy); });
    }
}

// Ends a pointer. A cancel ignores screen and keeps the last position, so callers may pass an
// empty one. The handler gets its up either way, but a click only if nothing was cancelled or
// dragged and the same interactable handler lies under the release.
void release(int id, Vec2 screen, bool cancelled) {
    auto& s = state();
    auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                           [id](const Input::Pointer& p) { return p.id == id; });
    if (it == s.pointers.end()) return;
    Input::Pointer p = *it;
    const Vec2 last = p.position;
    if (!cancelled) p.position = screen;
    // Erased before the callbacks, so pointers() no longer lists it and claiming its id does
    // nothing.
    s.pointers.erase(it);
    // claimPointer has already sent the exit, the drag's end and the cancel.
    if (p.claimed) return;
    if (DragHandler* drag = p.dragging ? dragHandlerOf(p.dragTarget.get()) : nullptr) {
        // Passes on the distance between the last move and the release, so the drag ends where the
        // finger lifted. On a cancel there is none.
        if (p.position != last) drag->onDrag(p.position - last);
        drag->onEndDrag();
    }
    if (auto* h = handlerOf(p.pressed.get())) {
        h->onPointerUp(eventFor(p, nullptr));
        if (!cancelled && !p.dragging) {
            bool interactable = true;
            Component* over = handlerAt(p.position, p.pressedInUi, &interactable);
            if (over == p.pressed.get() && interactable)
                if (auto* again = handlerOf(p.pressed.get())) again->onPointerClick(eventFor(p, nullptr));
        }
    }
    forEachRecognizer([&](GestureRecognizer& g) {
        if (cancelled)
            g.pointerCancelled(p);
        else
            g.pointerEnded(p);
    });
}

// Presses the two simulated fingers on the first call and moves them on later ones. With the
// centre at (300, 200) and a half spread of 100 they stand at (200, 200) and (400, 200).
void placeSimulated() {
    auto& s = state();
    Vec2 offset{s.simHalfSpread, 0};
    if (!findPointer(kSimulatedA)) {
        down(kSimulatedA, s.simCenter - offset, true);
        down(kSimulatedB, s.simCenter + offset, true);
    } else {
        move(kSimulatedA, s.simCenter - offset);
        move(kSimulatedB, s.simCenter + offset);
    }
}

void endSimulated() {
    auto& s = state();
    if (s.sim == State::Sim::None) return;
    // Cleared first, so a callback that leads back here stops at the check above.
    s.sim = State::Sim::None;
    Vec2 offset{s.simHalfSpread, 0};
    release(kSimulatedA, s.simCenter - offset, false);
    release(kSimulatedB, s.simCenter + offset, false);
}

void apply(const Queued& q) {
    auto& s = state();
    switch (q.kind) {
    case Queued::Kind::Down:
        down(q.id, q.position, false);
        break;
    case Queued::Kind::Move:
        move(q.id, q.position);
        break;
    case Queued::Kind::Up:
        release(q.id, q.position, false);
        break;
    case Queued::Kind::Cancel:
        release(q.id, {}, true);
        break;
    case Queued::Kind::CancelAll: {
        // The simulated pointers are in the list too. The loop below cancels them, where
        // endSimulated would report a normal end.
        s.sim = State::Sim::None;
        // release erases from the list, so the ids are copied before the walk.
        std::vector<int> ids;
        for (auto& p : s.pointers)
            ids.push_back(p.id);
        for (int id : ids)
            release(id, {}, true);
        // Fingers still touching lose their ids, and their later motion and up events are dropped.
        s.fingerIds.clear();
        s.leftHeld = s.rightHeld = false;
        break;
    }
    case Queued::Kind::Wheel:
        // Both kinds of pinch share the same two pointers and spread, so a right-drag keeps them
        // while it lasts.
        if (s.sim == State::Sim::RightDrag) break;
        if (s.sim == State::Sim::None) {
            s.sim = State::Sim::Wheel;
            // Set by the first step only; later steps keep this centre even if the cursor has
            // moved.
            s.simCenter = q.position;
            s.simHalfSpread = kSimulatedHalfSpread;
            // The fingers land at the base spread before it is scaled, so gestures see a press and
            // then a movement.
            placeSimulated();
        }
        // One step up takes 100 to 110, one step down to about 90.9. The lower limit keeps the
        // fingers 4 pixels apart.
        s.simHalfSpread = std::clamp(s.simHalfSpread * std::pow(kWheelStepScale, q.amount), 2.0f, 20000.0f);
        s.lastWheelTime = Time::time();
        placeSimulated();
        break;
    case Queued::Kind::RightDown:
        // A wheel pinch not yet timed out must give up the two ids first, or placeSimulated would
        // move its fingers instead of pressing new ones.
        endSimulated();
        s.sim = State::Sim::RightDrag;
        s.simCenter = q.position;
        s.simHalfSpread = kSimulatedHalfSpread;
        placeSimulated();
        break;
    case Queued::Kind::RightMove:
        if (s.sim != State::Sim::RightDrag) break;
        // Worked out from the total height above the press, not step by step: 200 pixels up gives
        // about 272, 200 down about 37, and back at the start 100 again.
        s.simHalfSpread =
            kSimulatedHalfSpread * std::exp((q.position.y - s.simCenter.y) / kRightDragPixelsPerE);
        placeSimulated();
        break;
    case Queued::Kind::RightUp:
        if (s.sim == State::Sim::RightDrag) endSimulated();
        break;
    case Queued::Kind::KeyDown:
        // A second down for a key already held is not reported; likewise an up counts only if the
        // key was held.
        if (!s.held.count(q.key)) s.downThisFrame.insert(q.key);
        s.held.insert(q.key);
        break;
    case Queued::Kind::KeyUp:
        if (s.held.erase(q.key)) s.upThisFrame.insert(q.key);
        break;
    case Queued::Kind::Text:
        break; // only the focused field takes text
    }
}

// True when a press at the screen point hits the field's own graphic or one under it.
bool pressLandsOn(const InputField& field, Vec2 screen) {
    if (!EventSystem::anyActive()) return false;
    auto hit = UiRaycaster::raycast(screen);
    if (!hit) return false;
    const Node& n = hit.graphic->node();
    return &n == &field.node() || n.isChildOf(&field.node());
}

std::string sdlKeyName(SDL_Keycode key) {
    // SDL's own name ("Keypad Enter") has a space the other names do not.
    if (key == SDLK_KP_ENTER) return "keypadenter";
    return normalizeKey(SDL_GetKeyName(key));
}

void enqueue(Queued q) {
    state().queue.push_back(std::move(q));
}

// Scales window coordinates to screen pixels and flips y. In an 800 x 600 window on a 1600 x 1200
// screen, (100, 50) becomes (200, 1100). An unknown window or an empty size leaves the scale at 1.
Vec2 windowToScreen(uint32_t windowId, float x, float y) {
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = float(Screen::width()) / float(ww);
            sy = float(Screen::height()) / float(wh);
        }
    }
    return {x * sx, float(Screen::height()) - y * sy};
}

// Gives a new finger the lowest free id: with 1 and 2 down and 1 lifted, the next finger gets 1.
// The result 0 means unknown, as 0 belongs to the mouse.
int fingerId(int64_t finger, bool allocate) {
    auto& ids = state().fingerIds;
    if (auto it = ids.find(finger); it != ids.end()) return it->second;
    if (!allocate) return 0;
    int id = 1;
    while (std::any_of(ids.begin(), ids.end(), [id](auto& kv) { return kv.second == id; }))
        ++id;
    ids[finger] = id;
    return id;
}
} // namespace

// Registered gestures and the screen density are kept; only queue, pointer and key state is reset.
int Input::install(Engine& engine) {
    auto& s = state();
    s.queue.clear();
    s.pointers.clear();
    s.held.clear();
    s.downThisFrame.clear();
    s.upThisFrame.clear();
    s.fingerIds.clear();
    s.primaryDown = false;
    s.sim = State::Sim::None;
    s.leftHeld = s.rightHeld = false;
    return engine.addSystem(Engine::Phase::Input, [] { processEvents(); });
}

void Input::processEvents() {
    auto& s = state();
    s.downThisFrame.clear();
    s.upThisFrame.clear();
    s.primaryDown = false;
    forEachRecognizer([](GestureRecognizer& g) { g.beginFrame(); });
    // Events queued while processing (by handlers) wait for the next frame.
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (const auto& q : queue) {
        // Asked again for each event, since an earlier one in the same queue may have changed the
        // focus.
        InputField* field = InputField::focused();
        if (!field) {
            apply(q);
            continue;
        }
        switch (q.kind) {
        case Queued::Kind::Text:
            field->typeText(q.key);
            break;
        // The key still enters held, so getKey sees it and its later up is reported.
        case Queued::Kind::KeyDown:
            // The field takes the press; game shortcuts must not fire while the player types.
            if (s.held.insert(q.key).second) field->pressKey(q.key);
            break;
        case Queued::Kind::Down:
            // Editing ends before the press is delivered, so the pressed handler runs after the
            // field has been left.
            if (!pressLandsOn(*field, q.position)) field->deactivate();
            apply(q);
            break;
        default:
            apply(q);
            break;
        }
    }
    // After a last step at 10.00 the pinch ends in the first run at 10.25 or later; the small
    // tolerance keeps rounding from costing a frame. It comes before endFrame, so gestures get the
    // release in the same run.
    if (s.sim == State::Sim::Wheel && Time::time() - s.lastWheelTime >= kWheelIdleSeconds - 1e-9)
        endSimulated();
    forEachRecognizer([](GestureRecognizer& g) { g.endFrame(); });
}

void Input::handleSdlEvent(const SDL_Event& e) {
    auto& s = state();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger events carry touches
        Vec2 p = windowToScreen(e.button.windowID, float(e.button.x), float(e.button.y));
        bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
            s.leftHeld = isDown;
            enqueue({isDown ? Queued::Kind::Down : Queued::Kind::Up, kMouse, p, 0, {}});
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            s.rightHeld = isDown;
            enqueue({isDown ? Queued::Kind::RightDown : Queued::Kind::RightUp, 0, p, 0, {}});
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vec2 p = windowToScreen(e.motion.windowID, float(e.motion.x), float(e.motion.y));
        // Motion with no button held is not queued, so there is no hover.
        if (s.leftHeld) enqueue({Queued::Kind::Move, kMouse, p, 0, {}});
        if (s.rightHeld) enqueue({Queued::Kind::RightMove, 0, p, 0, {}});
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float steps = e.wheel.preciseY;
        // Undoes reversed scrolling, so a wheel turn zooms the same way under either system
        // setting.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        enqueue({Queued::Kind::Wheel, 0, windowToScreen(e.wheel.windowID, float(mx), float(my)), steps, {}});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only a finger down hands out an id; motion or up from an unknown finger gives 0 and is
        // dropped.
        int id = fingerId(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id == 0) break;
        // SDL reports touches from 0 to 1 with y downward: 0.25 on a screen 1200 high becomes 900.
        Vec2 p{e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height())};
        auto kind = e.type == SDL_FINGERDOWN ? Queued::Kind::Down
                    : e.type == SDL_FINGERUP ? Queued::Kind::Up
                                             : Queued::Kind::Move;
        enqueue({kind, id, p, 0, {}});
        // Freed while the up is still queued. A new finger given this id queues its down behind
        // that up, so the two do not overlap.
        if (e.type == SDL_FINGERUP) s.fingerIds.erase(int64_t(e.tfinger.fingerId));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        enqueue({e.type == SDL_KEYDOWN ? Queued::Kind::KeyDown : Queued::Kind::KeyUp,
                 0,
                 {},
                 0,
                 sdlKeyName(e.key.keysym.sym)});
        break;
    case SDL_TEXTINPUT:
        enqueue({Queued::Kind::Text, 0, {}, 0, e.text.text});
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The button's up may not reach an unfocused window, and a stale flag would go on
            // queueing motion.
            s.leftHeld = s.rightHeld = false;
            enqueue({Queued::Kind::CancelAll, 0, {}, 0, {}});
        }
        break;
    default:
        break;
    }
}

void Input::pointerDown(int id, Vec2 screen) {
    enqueue({Queued::Kind::Down, id, screen, 0, {}});
}
void Input::pointerMove(int id, Vec2 screen) {
    enqueue({Queued::Kind::Move, id, screen, 0, {}});
}
void Input::pointerUp(int id, Vec2 screen) {
    enqueue({Queued::Kind::Up, id, screen, 0, {}});
}
void Input::pointerCancel(int id) {
    enqueue({Queued::Kind::Cancel, id, {}, 0, {}});
}
void Input::claimPointer(int id) {
    Input::Pointer* p = findPointer(id);
    if (!p || p->claimed) return;
    // Set before the callbacks, so a nested claim of the same pointer returns at once.
    p->claimed = true;
    Input::Pointer copy = *p;
    // The list entry forgets its targets, so later moves and the release cannot reach them; the
    // copy still has them for the calls below.
    p->pressed.reset();
    p->dragTarget.reset();
    if (copy.pressed && !copy.exited)
        if (auto* h = handlerOf(copy.pressed.get())) h->onPointerExit(eventFor(copy, nullptr));
    if (DragHandler* drag = copy.dragging ? dragHandlerOf(copy.dragTarget.get()) : nullptr) drag->onEndDrag();
    forEachRecognizer([&](GestureRecognizer& g) { g.pointerCancelled(copy); });
}

void Input::cancelAllPointers() {
    enqueue({Queued::Kind::CancelAll, 0, {}, 0, {}});
}
void Input::scrollWheel(float steps, Vec2 screen) {
    enqueue({Queued::Kind::Wheel, 0, screen, steps, {}});
}
bool Input::isKeyName(std::string_view name) {
    if (name.empty()) return false;
    // "keypadenter" is our own spelling, which SDL does not know, so it is checked apart.
    return normalizeKey(name) == sdlKeyName(SDLK_KP_ENTER) ||
           SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
}

void Input::keyDown(std::string_view name) {
    enqueue({Queued::Kind::KeyDown, 0, {}, 0, normalizeKey(name)});
}
void Input::keyUp(std::string_view name) {
    enqueue({Queued::Kind::KeyUp, 0, {}, 0, normalizeKey(name)});
}
void Input::textInput(std::string_view utf8) {
    if (!utf8.empty()) enqueue({Queued::Kind::Text, 0, {}, 0, std::string(utf8)});
}

bool Input::getKeyDown(std::string_view name) {
    return state().downThisFrame.count(normalizeKey(name)) > 0;
}
bool Input::getKey(std::string_view name) {
    return state().held.count(normalizeKey(name)) > 0;
}
bool Input::getKeyUp(std::string_view name) {
    return state().upThisFrame.count(normalizeKey(name)) > 0;
}

// This is the live list, not a copy: it changes as events are processed.
const std::vector<Input::Pointer>& Input::pointers() {
    return state().pointers;
}
const Input::Pointer* Input::pointer(int id) {
    return findPointer(id);
}
bool Input::primaryPointerDownThisFrame() {
    return state().primaryDown;
}
Vec2 Input::primaryPointerPosition() {
    return state().primaryPosition;
}

void Input::setScreenDpi(float dotsPerInch) {
    // Densities of 1 or less count as unknown and fall back to the default.
    state().dpi = dotsPerInch > 1 ? dotsPerInch : 160.0f;
}
float Input::pixelsPerCentimetre() {
    return state().dpi / 2.54f;
}

// Adding twice has no effect. The pointer is not owned, so a gesture must be removed before it is
// destroyed.
void Input::addRecognizer(GestureRecognizer& r) {
    auto& v = state().recognizers;
    if (std::find(v.begin(), v.end(), &r) == v.end()) v.push_back(&r);
}

void Input::removeRecognizer(GestureRecognizer& r) {
    std::erase(state().recognizers, &r);
}

} // namespace engine
