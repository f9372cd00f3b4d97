#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

class Component;
class Engine;
class GestureRecognizer;
class Node;

// Pointers, keys and their delivery. Screen pixels, origin at the BOTTOM left. Events (from SDL or
// injected) are queued and consumed in Engine::Phase::Input: keyboard state, then each pointer event
// in order (UI and world handlers, then gestures), then one update of every gesture.
//
// Pointer ids: the mouse's left button is 0, touch fingers take 1, 2, ... (lowest free), and the
// desktop pinch (wheel, or right-drag up and down) is two simulated pointers, -1 and -2, about the
// cursor. Simulated pointers feed gestures only, never pointer handlers.
//
// Keyboard and text go to the focused InputField while there is one: typed text (SDL_TEXTINPUT or
// textInput) and key presses reach it in queue order, and getKeyDown does not report those presses.
// A press that does not hit the focused field's graphic (or one under it) ends its editing first.
//
// Who sees a pointer: when its press hits a UI graphic it goes to the first PointerHandler on that
// node or above, and gestures do not see it, unless the gesture has a view (GestureRecognizer::view)
// holding the hit graphic and no handler took the press (a map picture is fine, a button is not).
// A press that hits no UI is offered to every camera's PhysicsRaycaster (highest depth first) and to
// every gesture. A press on a UI graphic under a DragHandler (a scroll view) that moves more than
// dragThresholdCentimetres becomes that handler's drag instead of a click.
class Input {
public:
    static constexpr float dragThresholdCentimetres = 0.25f;

    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 pressPosition;
        double pressTime = 0; // game seconds
        bool simulated = false;
        bool overUi = false;           // the press hit a UI graphic
        bool claimedByHandler = false; // and a pointer handler took it
        Handle<Node> uiHit;            // node of the UI graphic hit at the press
        Handle<Component> pressed;     // the handler that got the down
        bool pressedInUi = false;
        bool exited = false;
        Handle<Component> dragTarget; // the DragHandler above the UI hit, if any
        bool dragging = false;        // moved past the drag threshold: no click at the release
        bool claimed = false;         // taken by claimPointer: only its position still changes
    };

    // Consumes the queue every frame in Engine::Phase::Input and clears all pointer and key state.
    static int install(Engine& engine);
    // Queues one SDL event (mouse, touch, wheel, keys, focus); others are ignored.
    static void handleSdlEvent(const SDL_Event& event);
    // Processes the queue now (what the installed system runs).
    static void processEvents();

    // Injection (automation, tests): queued for the next Input phase.
    static void pointerDown(int id, Vec2 screen);
    static void pointerMove(int id, Vec2 screen);
    static void pointerUp(int id, Vec2 screen);
    static void pointerCancel(int id);
    // Cancels every pointer (the window lost focus).
    static void cancelAllPointers();
    // Takes a pointer that is down from everything that had it, now: what it pressed gets an exit (and no
    // up or click later), a drag it made ends, every gesture sees it cancelled. It stays in pointers(),
    // following the finger, until it is released. For a hold that turns into something else (a loupe).
    static void claimPointer(int id);
    // Desktop pinch: each step scales the simulated finger distance by 1.1 (positive spreads them).
    static void scrollWheel(float steps, Vec2 screen);
    static void keyDown(std::string_view name);
    static void keyUp(std::string_view name);
    // Typed text in UTF-8, possibly several code points (an input method's result).
    static void textInput(std::string_view utf8);

    // Whether name (case ignored) names a key of the keyboard, as the key queries take it.
    static bool isKeyName(std::string_view name);
    // Keys by name, case ignored: "K", "C", "Escape", "Space", "Return", "KeypadEnter", "Backspace", ...
    static bool getKeyDown(std::string_view name); // went down this frame
    static bool getKey(std::string_view name);     // held
    static bool getKeyUp(std::string_view name);   // went up this frame

    static const std::vector<Pointer>& pointers(); // pointers that are down now
    static const Pointer* pointer(int id);
    // The mouse, or the first finger when no mouse button was pressed.
    static bool primaryPointerDownThisFrame();
    static Vec2 primaryPointerPosition();

    // Screen density used to turn gesture thresholds in centimetres into pixels (160 by default).
    static void setScreenDpi(float dotsPerInch);
    static float pixelsPerCentimetre();

    // Called by gestures as they are enabled and disabled.
    static void addRecognizer(GestureRecognizer& recognizer);
    static void removeRecognizer(GestureRecognizer& recognizer);
};

} // namespace engine
