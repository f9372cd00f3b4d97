/*
 * Parses an automation script into steps and plays them against the running game, turning them
 * into pointer, key and text input, checks and waits. Loading splits each line into words and
 * checks the verb and its argument count, so game verbs have to be added before it. Each frame
 * update() then runs steps until one needs more time; runStep() looks the verb up in the built-in
 * table first and in the added verbs second. A step that spans frames keeps its place in the
 * runner's start time and phase, which are reset for the next step. The first failure ends the
 * run.
 */
#include "app/ScriptRunner.h"

#include "app/StateHash.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

// Accepts a text only if all of it is a finite number: "1.5" passes, "1.5s" leaves a rest and
// "1e999" overflows to infinity, so both are refused. The empty text needs its own test, since
// strtod would leave end on the terminator and return 0.
std::optional<double> number(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Words of a line; a double-quoted word may hold spaces.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // any tells an empty quoted word from no word at all: "" gives one empty word, while a run of
    // spaces gives none.
    bool quoted = false, any = false;
    for (char c : line) {
        // A quote only switches the mode and is not kept, so it may also stand inside a word: a"b
        // c"d becomes the single word ab cd. A quote left open runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last word has no space after it to end it.
    if (any) words.push_back(cur);
    return words;
}

// A child of parent by one path segment: "Name" is the first child of that name, "Name[k]" the k-th
// (from 0) active one.
Node* childBySegment(const Node& parent, std::string_view segment) {
    const size_t open = segment.find('[');
    // An empty segment has no bracket and leaves at the first test, so back() is not called on it.
    if (open == std::string_view::npos || segment.back() != ']') return parent.find(segment);
    const std::string_view name = segment.substr(0, open);
    // For "Item[1]" the bracket is at 4 and the size is 7, so the index text is the 7 - 4 - 2 = 1
    // character from position 5.
    const auto index = number(std::string(segment.substr(open + 1, segment.size() - open - 2)));
    if (!index || *index < 0) return nullptr;
    int seen = 0;
    // The counter comes last in the condition, so only active children of that name are counted.
    // With children A (inactive), A, A, the segment "A[1]" gives the third.
    for (const auto& child : parent.children())
        if (child->name() == name && child->activeInHierarchy() && !child->isPendingDestroy() &&
            seen++ == int(*index))
            return child.get();
    return nullptr;
}

} // namespace

Node* ScriptRunner::findNode(const std::string& path) {
    // A path without an index is left to the engine's own lookup; the walk below handles indexed
    // ones.
    if (path.find('[') == std::string::npos) return Engine::current().findNode(path);
    for (Scene* scene : Engine::current().scenes()) {
        // The walk begins at the scene root itself, so the first segment names one of its
        // children. The first scene in which the whole path resolves wins.
        Node* cur = &scene->root();
        // For "A/B[1]", of size 6, the segments are "A" from 0 and "B[1]" from 2; start then
        // becomes 7 and the loop ends. A segment that is not found makes cur null and ends it
        // early.
        for (size_t start = 0; cur && start <= path.size();) {
            const size_t slash = std::min(path.find('/', start), path.size());
            cur = childBySegment(*cur, std::string_view(path).substr(start, slash - start));
            start = slash + 1;
        }
        if (cur) return cur;
    }
    return nullptr;
}

ScriptRunner::ScriptRunner(Driver driver) : driver_(std::move(driver)) {}

// Adding a name a second time replaces the earlier verb in its place, so the help keeps its order
// and names in added_ stay unique.
void ScriptRunner::addVerb(VerbSpec spec, Verb verb) {
    for (Added& a : added_)
        if (a.spec.name == spec.name) {
            a = {std::move(spec), std::move(verb)};
            return;
        }
    added_.push_back({std::move(spec), std::move(verb)});
}

// Built-in verbs are searched first, the same order as in runStep(), so the arguments checked on
// loading belong to the handler that runs. The pointer may lead into added_, so it must not be
// kept across addVerb().
const ScriptRunner::VerbSpec* ScriptRunner::findVerb(const std::string& name) const {
    for (const BuiltIn& b : builtIns())
        if (b.spec.name == name) return &b.spec;
    for (const Added& a : added_)
        if (a.spec.name == name) return &a.spec;
    return nullptr;
}

std::vector<ScriptRunner::VerbSpec> ScriptRunner::verbs() const {
    std::vector<VerbSpec> all;
    for (const BuiltIn& b : builtIns())
        all.push_back(b.spec);
    // Compares addresses, not names: when a built-in has the same name, findVerb() returns the
    // built-in's spec, and the added one is left out.
    for (const Added& a : added_)
        if (findVerb(a.spec.name) == &a.spec) all.push_back(a.spec); // not hidden by a built-in
    return all;
}

std::string ScriptRunner::verbHelp() const {
    const std::vector<VerbSpec> all = verbs();
    auto usage = [](const VerbSpec& v) { return v.name + (v.args.empty() ? "" : " " + v.args); };
    // The widest usage sets the column for the help texts. With a width of 20, a usage of 8
    // characters gets 20 + 2 - 8 = 14 spaces; the widest gets 2, so the subtraction cannot go
    // below zero.
    size_t width = 0;
    for (const VerbSpec& v : all)
        width = std::max(width, usage(v).size());
    std::string text = "Script steps, one a line (\"#\" starts a comment), run in game time:\n";
    for (const VerbSpec& v : all) {
        const std::string u = usage(v);
        text += "  " + u + std::string(width + 2 - u.size(), ' ') + v.help + "\n";
    }
    return text;
}

// Both failures go through fail(), which also finishes the run, so a later update() does nothing.
bool ScriptRunner::load(const std::string& path) {
    std::error_code ec;
    // The overload with an error code reports a missing path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        fail("script " + path + " is not a file");
        return false;
    }
    auto text = Resources::readFile(path);
    if (!text) {
        fail("cannot read script " + path);
        return false;
    }
    return loadText(*text);
}

// Appends to the steps already loaded. When a line is refused, the lines before it stay in steps_,
// but fail() has finished the run, so update() does not play them.
bool ScriptRunner::loadText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line as a text
        // editor shows it.
        ++number;
        // A script saved with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto words = split(line);
        if (words.empty()) continue;
        const std::string& verb = words[0];
        const VerbSpec* spec = findVerb(verb);
        if (!spec) {
            fail("line " + std::to_string(number) + ": unknown step \"" + verb + "\"");
            return false;
        }
        const size_t args = words.size() - 1;
        // The handlers index their words without checking, and rely on this test for it.
        if (args < spec->minArgs || args > spec->maxArgs) {
            fail("line " + std::to_string(number) + ": " + verb + " takes " + std::to_string(spec->minArgs) +
                 (spec->maxArgs != spec->minArgs ? " to " + std::to_string(spec->maxArgs) : "") +
                 " arguments");
            return false;
        }
        // Moves the words out, so verb, a reference to the first of them, must not be used after
        // this.
        steps_.push_back({number, std::move(words)});
    }
    return true;
}

// Sets finished_ as well as failed_, which stops the loop in update(). A later call would replace
// the message.
void ScriptRunner::fail(const std::string& message) {
    failed_ = true;
    finished_ = true;
    error_ = message;
    Log::line("script: " + message);
}

// A node with a rect is measured at the middle of the rect, which its pivot need not be; any other
// node at its position. Empty when there is no canvas or no main camera to project with.
std::optional<Vec2> ScriptRunner::screenCentre(const Node& node) {
    if (node.hasRect()) {
        Canvas* canvas = Canvas::of(node);
        if (!canvas) return std::nullopt;
        Rect r = node.rect();
        // The rect is in the node's own space, so its centre goes to world space first and to the
        // screen from there.
        return canvas->worldToScreen(node.transformPoint(r.center()));
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return cam->worldToScreenPoint(node.position()).xy();
}

// Steps that finish at once run one after another in the same frame, and the first that returns
// false ends the frame. An empty script succeeds on the first call with 0 steps.
void ScriptRunner::update(double now) {
    while (!finished_) {
        if (current_ >= steps_.size()) {
            finished_ = true;
            Log::line("script ok: " + std::to_string(stepsRun_) + " steps");
            return;
        }
        Step& step = steps_[current_];
        // A negative start marks a step that has not begun, so now must not be negative. Setting
        // it here gives the step an elapsed time of 0 in its first frame.
        if (stepStart_ < 0) {
            stepStart_ = now;
            stepPhase_ = 0;
        }
        if (!runStep(step, now)) return; // continues next frame
        // Left before the counters move, so a failed step is not counted as run.
        if (failed_) return;
        ++stepsRun_;
        ++current_;
        stepStart_ = -1;
    }
}

// Made anew for each call of runStep(), so nothing stored in it lasts to the next frame; what a
// handler must remember goes into phase(), which lives in the runner.
struct ScriptRunner::Run {
    ScriptRunner& runner;
    const Step& step;
    double elapsed; // game time since the step began

    const std::vector<std::string>& w() const { return step.words; }
    // 0 in the first frame of a step; each handler gives the other values its own meaning.
    int& phase() { return runner.stepPhase_; }
    const Driver& driver() const { return runner.driver_; }
    std::string where() const { return "line " + std::to_string(step.line) + ": "; }
    void fail(const std::string& message) { runner.fail(where() + message); }
    // On a bad number the step has already failed when this returns, so a handler only has to
    // return true.
    std::optional<double> num(size_t i) {
        auto v = number(w()[i]);
        if (!v) fail("not a number: " + w()[i]);
        return v;
    }
    // A number of seconds: a time cannot run backwards.
    std::optional<double> duration(size_t i) {
        auto v = num(i);
        if (v && *v < 0) {
            fail("a time cannot be negative: " + w()[i]);
            return std::nullopt;
        }
        return v;
    }
    // The words from i on, joined by single spaces.
    std::string joined(size_t i) const {
        std::string text = w()[i];
        for (size_t k = i + 1; k < w().size(); ++k)
            text += " " + w()[k];
        return text;
    }
    // Down on the node at PATH (w[1]) in the first frame, up after hold seconds.
    bool press(double hold) {
        // Looked up again each frame, so the release follows a node that has moved during the
        // hold.
        Node* n = findNode(w()[1]);
        if (!n || !n->activeInHierarchy()) {
            fail("no active node " + w()[1]);
            return true;
        }
        auto centre = screenCentre(*n);
        if (!centre) {
            fail(w()[1] + " is not on any screen");
            return true;
        }
        if (phase() == 0) {
            if (driver().pointerDown) driver().pointerDown(0, *centre);
            phase() = 1;
            return false;
        }
        // The small margin absorbs rounding in the subtraction of times: 2.3 - 2.0 comes out just
        // below 0.3 and would cost a hold of 0.3 one more frame. With hold 0 the release comes in
        // the frame after the press.
        if (elapsed + 1e-9 < hold) return false;
        if (driver().pointerUp) driver().pointerUp(0, *centre);
        return true;
    }
};

// The table's order is the order of the help. Handlers are plain function pointers, so their
// lambdas cannot capture and reach everything through Run. A handler may index words only up to
// its minArgs without a check of its own, and returns true after a failure as well as on success.
const std::vector<ScriptRunner::BuiltIn>& ScriptRunner::builtIns() {
    static const std::vector<BuiltIn> table = {
        {{"wait", "S", 1, 1, "waits S seconds of game time"},
         [](Run& r) {
             auto s = r.duration(1);
             // A wait of 0 ends in the frame it starts, so the next step runs in that frame too.
             return !s || r.elapsed + 1e-9 >= *s;
         }},
        {{"wait-until", "PATH [S]", 1, 2,
          "waits until the node at PATH is active (at most S seconds, default 30)"},
         [](Run& r) {
             const auto& w = r.w();
             double limit = 30;
             if (w.size() > 2) {
                 auto s = r.duration(2);
                 if (!s) return true;
                 limit = *s;
             }
             Node* n = findNode(w[1]);
             // Tested before the limit, so a node that turns active in the last frame still
             // passes.
             if (n && n->activeInHierarchy()) return true;
             if (r.elapsed > limit) r.fail(w[1] + " did not appear within " + w[w.size() > 2 ? 2 : 1]);
             return r.elapsed > limit;
         }},
        {{"tap", "PATH", 1, 1, "taps the centre of the active node at PATH"},
         [](Run& r) { return r.press(0); }},
        {{"tap-at", "X Y", 2, 2, "taps the screen point X Y"},
         [](Run& r) {
             auto x = r.num(1), y = r.num(2);
             if (!x || !y) return true;
             Vec2 p{float(*x), float(*y)};
             if (r.phase() == 0) {
                 // A driver function that was not supplied is skipped: the step keeps its timing
                 // but sends nothing.
                 if (r.driver().pointerDown) r.driver().pointerDown(0, p);
                 r.phase() = 1;
                 return false;
             }
             if (r.driver().pointerUp) r.driver().pointerUp(0, p);
             return true;
         }},
        {{"long-press", "PATH S", 2, 2, "holds a finger on the node at PATH for S seconds"},
         [](Run& r) {
             auto s = r.duration(2);
             return !s || r.press(*s);
         }},
        // A finger that stays down across the next steps (a screenshot of what a hold shows), until released.
        {{"press-at", "X Y", 2, 2, "puts a finger down at the screen point X Y and leaves it there"},
         [](Run& r) {
             auto x = r.num(1), y = r.num(2);
             // Uses pointer 0, the same as the tap and drag steps, so such a step between press-at
             // and release-at acts on this very finger.
             if (x && y && r.driver().pointerDown) r.driver().pointerDown(0, Vec2{float(*x), float(*y)});
             return true;
         }},
        {{"release-at", "X Y", 2, 2, "lifts the finger put down by press-at, at the screen point X Y"},
         [](Run& r) {
             auto x = r.num(1), y = r.num(2);
             if (x && y && r.driver().pointerUp) r.driver().pointerUp(0, Vec2{float(*x), float(*y)});
             return true;
         }},
        {{"drag", "X1 Y1 X2 Y2 S", 5, 5, "drags a finger from X1 Y1 to X2 Y2 in S seconds"},
         [](Run& r) {
             auto x1 = r.num(1), y1 = r.num(2), x2 = r.num(3), y2 = r.num(4), s = r.duration(5);
             if (!x1 || !y1 || !x2 || !y2 || !s) return true;
             Vec2 a{float(*x1), float(*y1)}, b{float(*x2), float(*y2)};
             if (r.phase() == 0) {
                 if (r.driver().pointerDown) r.driver().pointerDown(0, a);
                 r.phase() = 1;
                 return false;
             }
             // The share of the way covered, at most 1: with S 2 and 0.5 s elapsed it is 0.25, so
             // a drag from x 100 to 300 is at 150. S 0 jumps to the end and avoids a division by
             // zero.
             float f = *s > 0 ? float(std::min(1.0, r.elapsed / *s)) : 1.0f;
             if (r.driver().pointerMove) r.driver().pointerMove(0, math::lerp(a, b, f));
             // The last move is sent with f at 1, so the finger reaches the end point before it is
             // lifted there.
             if (f < 1.0f) return false;
             if (r.driver().pointerUp) r.driver().pointerUp(0, b);
             return true;
         }},
        {{"pinch", "FACTOR S", 2, 2,
          "spreads (or closes) two fingers around the screen centre by FACTOR in S seconds"},
         [](Run& r) {
             auto factor = r.num(1), s = r.duration(2);
             if (!factor || !s) return true;
             const Driver& d = r.driver();
             Vec2 centre{float(Screen::width()) / 2, float(Screen::height()) / 2};
             // Distance of each finger from the centre, in pixels. A factor of 1.5 moves them from
             // 100 to 150, so the gap grows from 200 to 300; a factor below 1 brings them
             // together.
             float r0 = 100, r1 = 100 * float(*factor);
             float f = *s > 0 ? float(std::min(1.0, r.elapsed / *s)) : 1.0f;
             float radius = math::lerp(r0, r1, f);
             if (r.phase() == 0) {
                 if (d.pointerDown) {
                     // Pointers 1 and 2 leave pointer 0, used by the one-finger steps, alone.
                     d.pointerDown(1, centre + Vec2{-r0, 0});
                     d.pointerDown(2, centre + Vec2{r0, 0});
                 }
                 r.phase() = 1;
                 return false;
             }
             if (d.pointerMove) {
                 d.pointerMove(1, centre + Vec2{-radius, 0});
                 d.pointerMove(2, centre + Vec2{radius, 0});
             }
             if (f < 1.0f) return false;
             if (d.pointerUp) {
                 d.pointerUp(1, centre + Vec2{-r1, 0});
                 d.pointerUp(2, centre + Vec2{r1, 0});
             }
             return true;
         }},
        {{"key", "NAME", 1, 1, "presses and releases the key NAME (Escape, Return, KeypadEnter, ...)"},
         [](Run& r) {
             // The name is checked even when the driver takes no keys, so a misspelt one fails
             // either way.
             if (!Input::isKeyName(r.w()[1]))
                 r.fail("unknown key name \"" + r.w()[1] + "\"");
             else if (r.driver().keyDown)
                 r.driver().keyDown(r.w()[1]);
             return true;
         }},
        {{"screenshot", "FILE", 1, 1, "writes the current frame as a PNG"},
         [](Run& r) {
             // A driver without a screenshot function counts as a failure, unlike one without
             // pointer input: later use of the file depends on it.
             if (!r.driver().screenshot || !r.driver().screenshot(r.w()[1]))
                 r.fail("screenshot failed: " + r.w()[1]);
             return true;
         }},
        {{"expect-active", "PATH", 1, 1, "fails unless the node at PATH is active"},
         [](Run& r) {
             Node* n = findNode(r.w()[1]);
             if (!n || !n->activeInHierarchy()) r.fail("expected " + r.w()[1] + " to be active");
             return true;
         }},
        {{"expect-setting", "KEY VALUE", 2, 2, "fails unless the stored setting KEY equals VALUE"},
         [](Run& r) {
             const auto& w = r.w();
             auto& s = Settings::current();
             // Asked first, so that a default value cannot pass for a stored one.
             if (!s.hasKey(w[1])) {
                 r.fail("setting " + w[1] + " is not stored");
                 return true;
             }
             // The stored type decides how VALUE compares; a script names keys of any type.
             const std::string& expected = w[2];
             std::string actual;
             bool ok = false;
             switch (s.typeOf(w[1])) {
             case Settings::ValueType::String:
                 actual = s.get(SettingKey<std::string>{w[1]});
                 ok = actual == expected;
                 break;
             case Settings::ValueType::Int: {
                 int v = s.get(SettingKey<int>{w[1]});
                 actual = std::to_string(v);
                 // Compared as numbers, so 3 and 3.0 both match a stored 3.
                 auto e = number(expected);
                 ok = e && double(v) == *e;
                 break;
             }
             case Settings::ValueType::Float: {
                 float v = s.get(SettingKey<float>{w[1]});
                 actual = std::to_string(v);
                 auto e = number(expected);
                 // A float seldom equals the decimal in the script exactly: 0.1 stored as float is
                 // about 1.5e-9 off the double. The tolerance covers that and values written with
                 // few digits.
                 ok = e && std::fabs(double(v) - *e) < 1e-4;
                 break;
             }
             case Settings::ValueType::None:
                 // ok stays false here, so a value of no known type fails the step.
                 break;
             }
             if (!ok) r.fail("setting " + w[1] + " is " + actual + ", expected " + expected);
             return true;
         }},
        {{"set-setting", "KEY TYPE VALUE", 3, 3, "stores VALUE under KEY as TYPE: int, float or string"},
         [](Run& r) {
             const auto& w = r.w();
             auto& s = Settings::current();
             const std::string& type = w[2];
             if (type == "string") {
                 s.set(SettingKey<std::string>{w[1]}, w[3]);
             } else if (type == "int") {
                 // The text is parsed before anything is stored, so a refused value leaves the
                 // setting as it was.
                 const auto v = JsonNumber::integerText(w[3]);
                 if (!v)
                     r.fail("not an int from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) +
                            ": " + w[3]);
                 else
                     s.set(SettingKey<int>{w[1]}, *v);
             } else if (type == "float") {
                 const auto v = JsonNumber::realText(w[3]);
                 if (!v)
                     r.fail("not a finite float: " + w[3]);
                 else
                     s.set(SettingKey<float>{w[1]}, *v);
             } else {
                 r.fail("type must be int, float or string");
             }
             return true;
         }},
        {{"expect-text", "PATH TEXT", 2, 64,
          "fails unless the text at PATH shows TEXT (its words joined by spaces)"},
         [](Run& r) {
             // Words are joined by one space, so a text with several spaces in a row has to be
             // quoted in the script.
             const std::string expected = r.joined(2);
             Node* n = findNode(r.w()[1]);
             // The text component may sit on the node or below it, so PATH can name a button
             // instead of its label.
             const Text* text = n ? n->getComponentInChildren<Text>() : nullptr;
             if (!n || !n->activeInHierarchy() || !text)
                 r.fail("no active text at " + r.w()[1]);
             else if (text->text() != expected)
                 r.fail(r.w()[1] + " shows \"" + text->text() + "\", expected \"" + expected + "\"");
             return true;
         }},
        {{"type", "TEXT", 1, 64, "types TEXT (its words joined by spaces) into the focused text field"},
         [](Run& r) {
             // A frame before, so a tap just sent has focused its field, and one after, so the next step
             // sees the text in it.
             if (r.phase() == 0) {
                 r.phase() = 1;
                 return false;
             }
             if (r.phase() == 2) return true;
             // Phase 1, the frame that types. The focus is tested here and not in phase 0, when
             // the tap before may not have taken effect yet.
             if (!InputField::focused()) {
                 r.fail("type: no text field has the focus");
                 return true;
             }
             if (r.driver().textInput) r.driver().textInput(r.joined(1));
             r.phase() = 2;
             return false;
         }},
        {{"expect-state", "HASH", 1, 1,
          "fails unless the hash of the node trees and settings is HASH (the state is then written to "
          "state.txt)"},
         [](Run& r) {
             const std::string state = StateHash::describe();
             const std::string hash = StateHash::of(state);
             if (hash == r.w()[1]) return true;
             // Writes the very string that was hashed, in binary mode so that line ends stay the
             // same on every platform. A matching hash returns earlier and writes no file.
             std::ofstream("state.txt", std::ios::binary) << state;
             r.fail("the state hash is " + hash + ", expected " + r.w()[1] + "; the state is in state.txt");
             return true;
         }},
        {{"quit", "", 0, 0, "ends the script here, successfully"},
         [](Run& r) {
             r.runner.finished_ = true;
             // update() counts this step only after the handler returns, hence the 1: a quit as
             // third step reports 3.
             Log::line("script ok: " + std::to_string(r.runner.stepsRun_ + 1) + " steps");
             return true;
         }},
    };
    return table;
}

// Returns true after a failure too; update() tells the two apart by failed_.
bool ScriptRunner::runStep(Step& step, double now) {
    const std::string& verb = step.words[0];
    Run run{*this, step, now - stepStart_};
    for (const BuiltIn& b : builtIns())
        if (b.spec.name == verb) return b.run(run);
    for (Added& a : added_) {
        if (a.spec.name != verb) continue;
        // Starts as true, so an added verb that leaves done alone ends in one frame.
        bool done = true;
        // The verb's own name is left out, so args[0] is the first word after it. An error text
        // ends the step whatever done says.
        if (auto err = a.run(std::vector<std::string>(step.words.begin() + 1, step.words.end()), done)) {
            run.fail(*err);
            return true;
        }
        return done;
    }
    // loadText() has refused unknown names already; this covers a step whose verb neither list
    // holds.
    run.fail("unknown step \"" + verb + "\"");
    return true;
}
