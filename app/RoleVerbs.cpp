/*
 * Three script verbs for the home's characters: one taps a character through the input system, one
 * checks its state at once, and one waits for a state within a time limit. Each factory returns a
 * closure that the script runner calls once a frame until it sets done or returns an error text.
 * The tap and the wait span several frames, so they keep their progress in shared state and reset
 * it when they end, ready for the next step that uses the verb.
 */
#include "app/RoleVerbs.h"

#include "characters/ActionState.h"
#include "characters/BaseTools.h"
#include "characters/RoleAction.h"
#include "characters/RoleMgr.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Camera.h"

#include <charconv>
#include <memory>

using namespace engine;

namespace {

constexpr int kPointer = 0;
// The middle of the body, above the feet (world units).
constexpr float kBodyMiddle = 1.0f;

// The whole text must be a number: "12" gives 12, while "12a" stops at the a and gives nothing, as
// do an empty text and a value too big for an int.
std::optional<int> roleId(const std::string& text) {
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// The character of that id, or an error text (the runner has checked the number of arguments).
RoleAction* findRole(const std::string& idText, const char* verb, std::string& error) {
    const auto id = roleId(idText);
    RoleMgr* roles = RoleMgr::Instance();
    // A bad number, a missing manager and an id without a character all end as null, with one
    // error text for the three.
    RoleAction* role = id && roles ? roles->role(*id) : nullptr;
    if (!role) error = std::string(verb) + ": no character " + idText;
    return role;
}

std::optional<ActionState> stateNamed(const std::string& name, const char* verb, std::string& error) {
    ActionState state{};
    if (actionStateFromName(name, state)) return state;
    error = std::string(verb) + ": no state \"" + name + "\"";
    return std::nullopt;
}

} // namespace

ScriptRunner::Verb RoleVerbs::tapRole() {
    // Down, up the next frame, done the frame after, once the click has reached the character.
    struct Press {
        int phase = 0;
        Vec2 at;
    };
    // Held by pointer so that the phase outlives the call and copies of the closure share it.
    auto press = std::make_shared<Press>();
    return [press](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
        done = false;
        // The release needs no lookup: the pointer goes up where it went down, even if the
        // character has moved or gone since.
        if (press->phase == 1) {
            Input::pointerUp(kPointer, press->at);
            press->phase = 2;
            return std::nullopt;
        }
        if (press->phase == 2) {
            press->phase = 0;
            done = true;
            return std::nullopt;
        }
        done = true;
        std::string error;
        RoleAction* role = findRole(args[0], "tap-role", error);
        if (!role) return error;
        Camera* cam = BaseTools::HomeCamera();
        // Checked before the pointer goes down, so a failure here leaves no press pending.
        if (!cam || !cam->node().activeInHierarchy()) return std::string("tap-role: the home camera is off");
        const Vec3 body = role->node().position() + Vec3{0, kBodyMiddle, 0};
        press->at = cam->worldToScreenPoint(body).xy();
        press->phase = 1;
        Input::pointerDown(kPointer, press->at);
        done = false;
        return std::nullopt;
    };
}

ScriptRunner::Verb RoleVerbs::expectRoleState() {
    return [](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
        done = true;
        std::string error;
        RoleAction* role = findRole(args[0], "expect-role-state", error);
        if (!role) return error;
        const auto expected = stateNamed(args[1], "expect-role-state", error);
        if (!expected) return error;
        if (role->actionState != *expected)
            return "expect-role-state: character " + args[0] + " is " +
                   std::string(actionStateName(role->actionState)) + ", expected " + args[1];
        return std::nullopt;
    };
}

ScriptRunner::Verb RoleVerbs::waitRoleState() {
    // Game time at which the wait began; below 0 no wait is running.
    auto started = std::make_shared<double>(-1);
    return [started](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
        done = true;
        double limit = 0;
        auto [end, ec] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), limit);
        if (ec != std::errc() || end != args[2].data() + args[2].size() || limit < 0)
            return "wait-role-state: not a time: " + args[2];
        std::string error;
        // A misspelt state name fails in the first frame instead of using up the whole wait.
        const auto expected = stateNamed(args[1], "wait-role-state", error);
        if (!expected) return error;
        // The character may not be made yet: that is waited for too.
        RoleAction* role = findRole(args[0], "wait-role-state", error);
        const double now = Time::time();
        if (*started < 0) *started = now;
        // Tested before the limit, so a match in the last frame still counts. With S 2 and a start
        // at 10.0, a frame at 12.0 goes on waiting and one at 12.1 fails.
        if (role && role->actionState == *expected) {
            *started = -1;
            return std::nullopt;
        }
        if (now - *started > limit) {
            *started = -1;
            if (!role) return error;
            return "wait-role-state: character " + args[0] + " is still " +
                   std::string(actionStateName(role->actionState)) + " after " + args[2] + " s";
        }
        done = false;
        return std::nullopt;
    };
}
