#include "app/ScriptRunner.h"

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
#include <sstream>

using namespace engine;

namespace {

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
    bool quoted = false, any = false;
    for (char c : line) {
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
    if (any) words.push_back(cur);
    return words;
}

struct Arity {
    const char* verb;
    size_t min, max;
};
constexpr Arity kArity[] = {{"wait", 1, 1},           {"wait-until", 1, 2},   {"tap", 1, 1},
                            {"tap-at", 2, 2},         {"long-press", 2, 2},   {"drag", 5, 5},
                            {"press-at", 2, 2},       {"release-at", 2, 2},
                            {"pinch", 2, 2},          {"key", 1, 1},          {"screenshot", 1, 1},
                            {"expect-active", 1, 1},  {"expect-setting", 2, 2}, {"set-setting", 3, 3},
                            {"expect-text", 2, 64},   {"type", 1, 64},
                            {"quit", 0, 0}};

// A child of parent by one path segment: "Name" is the first child of that name, "Name[k]" the k-th
// (from 0) active one.
Node* childBySegment(const Node& parent, std::string_view segment) {
    const size_t open = segment.find('[');
    if (open == std::string_view::npos || segment.back() != ']') return parent.find(segment);
    const std::string_view name = segment.substr(0, open);
    const auto index = number(std::string(segment.substr(open + 1, segment.size() - open - 2)));
    if (!index || *index < 0) return nullptr;
    int seen = 0;
    for (const auto& child : parent.children())
        if (child->name() == name && child->activeInHierarchy() && !child->isPendingDestroy() && seen++ == int(*index))
            return child.get();
    return nullptr;
}

} // namespace

Node* ScriptRunner::findNode(const std::string& path) {
    if (path.find('[') == std::string::npos) return Engine::current().findNode(path);
    for (Scene* scene : Engine::current().scenes()) {
        Node* cur = &scene->root();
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

void ScriptRunner::addVerb(const std::string& name, Verb verb) { verbs_[name] = std::move(verb); }

bool ScriptRunner::load(const std::string& path) {
    std::error_code ec;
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

bool ScriptRunner::loadText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A script saved with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto words = split(line);
        if (words.empty()) continue;
        const std::string& verb = words[0];
        bool known = verbs_.count(verb) > 0;
        for (auto& a : kArity) {
            if (verb != a.verb) continue;
            known = true;
            size_t args = words.size() - 1;
            if (args < a.min || args > a.max) {
                fail("line " + std::to_string(number) + ": " + verb + " takes " + std::to_string(a.min) +
                     (a.max != a.min ? " to " + std::to_string(a.max) : "") + " arguments");
                return false;
            }
        }
        if (!known) {
            fail("line " + std::to_string(number) + ": unknown step \"" + verb + "\"");
            return false;
        }
        steps_.push_back({number, std::move(words)});
    }
    return true;
}

void ScriptRunner::fail(const std::string& message) {
    failed_ = true;
    finished_ = true;
    error_ = message;
    Log::line("script: " + message);
}

std::optional<Vec2> ScriptRunner::screenCentre(const Node& node) {
    if (node.hasRect()) {
        Canvas* canvas = Canvas::of(node);
        if (!canvas) return std::nullopt;
        Rect r = node.rect();
        return canvas->worldToScreen(node.transformPoint(r.center()));
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return cam->worldToScreenPoint(node.position()).xy();
}

void ScriptRunner::update(double now) {
    while (!finished_) {
        if (current_ >= steps_.size()) {
            finished_ = true;
            Log::line("script ok: " + std::to_string(stepsRun_) + " steps");
            return;
        }
        Step& step = steps_[current_];
        if (stepStart_ < 0) {
            stepStart_ = now;
            stepPhase_ = 0;
        }
        if (!runStep(step, now)) return; // continues next frame
        if (failed_) return;
        ++stepsRun_;
        ++current_;
        stepStart_ = -1;
    }
}

bool ScriptRunner::runStep(Step& step, double now) {
    const auto& w = step.words;
    const std::string& verb = w[0];
    auto where = [&] { return "line " + std::to_string(step.line) + ": "; };
    auto node = [&](const std::string& path) -> Node* { return findNode(path); };
    auto num = [&](size_t i) -> std::optional<double> {
        auto v = number(w[i]);
        if (!v) fail(where() + "not a number: " + w[i]);
        return v;
    };
    // A number of seconds: a time cannot run backwards.
    auto duration = [&](size_t i) -> std::optional<double> {
        auto v = num(i);
        if (v && *v < 0) {
            fail(where() + "a time cannot be negative: " + w[i]);
            return std::nullopt;
        }
        return v;
    };
    double elapsed = now - stepStart_;

    if (verb == "wait") {
        auto s = duration(1);
        return !s || elapsed + 1e-9 >= *s;
    }
    if (verb == "wait-until") {
        double limit = 30;
        if (w.size() > 2) {
            auto s = duration(2);
            if (!s) return true;
            limit = *s;
        }
        Node* n = node(w[1]);
        if (n && n->activeInHierarchy()) return true;
        if (elapsed > limit) fail(where() + w[1] + " did not appear within " + w[w.size() > 2 ? 2 : 1]);
        return elapsed > limit;
    }
    if (verb == "tap" || verb == "long-press") {
        Node* n = node(w[1]);
        if (!n || !n->activeInHierarchy()) {
            fail(where() + "no active node " + w[1]);
            return true;
        }
        auto centre = screenCentre(*n);
        if (!centre) {
            fail(where() + w[1] + " is not on any screen");
            return true;
        }
        double hold = 0;
        if (verb == "long-press") {
            auto s = duration(2);
            if (!s) return true;
            hold = *s;
        }
        if (stepPhase_ == 0) {
            if (driver_.pointerDown) driver_.pointerDown(0, *centre);
            stepPhase_ = 1;
            return false;
        }
        if (elapsed + 1e-9 < hold) return false;
        if (driver_.pointerUp) driver_.pointerUp(0, *centre);
        return true;
    }
    if (verb == "tap-at") {
        auto x = num(1), y = num(2);
        if (!x || !y) return true;
        Vec2 p{float(*x), float(*y)};
        if (stepPhase_ == 0) {
            if (driver_.pointerDown) driver_.pointerDown(0, p);
            stepPhase_ = 1;
            return false;
        }
        if (driver_.pointerUp) driver_.pointerUp(0, p);
        return true;
    }
    // A finger that stays down across the next steps (a screenshot of what a hold shows), until released.
    if (verb == "press-at" || verb == "release-at") {
        auto x = num(1), y = num(2);
        if (!x || !y) return true;
        const Vec2 p{float(*x), float(*y)};
        if (verb == "press-at" && driver_.pointerDown) driver_.pointerDown(0, p);
        if (verb == "release-at" && driver_.pointerUp) driver_.pointerUp(0, p);
        return true;
    }
    if (verb == "drag") {
        auto x1 = num(1), y1 = num(2), x2 = num(3), y2 = num(4), s = duration(5);
        if (!x1 || !y1 || !x2 || !y2 || !s) return true;
        Vec2 a{float(*x1), float(*y1)}, b{float(*x2), float(*y2)};
        if (stepPhase_ == 0) {
            if (driver_.pointerDown) driver_.pointerDown(0, a);
            stepPhase_ = 1;
            return false;
        }
        float f = *s > 0 ? float(std::min(1.0, elapsed / *s)) : 1.0f;
        if (driver_.pointerMove) driver_.pointerMove(0, math::lerp(a, b, f));
        if (f < 1.0f) return false;
        if (driver_.pointerUp) driver_.pointerUp(0, b);
        return true;
    }
    if (verb == "pinch") {
        // Two fingers around the screen centre, spreading (or closing) by FACTOR over S seconds.
        auto factor = num(1), s = duration(2);
        if (!factor || !s) return true;
        Vec2 centre{float(Screen::width()) / 2, float(Screen::height()) / 2};
        float r0 = 100, r1 = 100 * float(*factor);
        float f = *s > 0 ? float(std::min(1.0, elapsed / *s)) : 1.0f;
        float r = math::lerp(r0, r1, f);
        if (stepPhase_ == 0) {
            if (driver_.pointerDown) {
                driver_.pointerDown(1, centre + Vec2{-r0, 0});
                driver_.pointerDown(2, centre + Vec2{r0, 0});
            }
            stepPhase_ = 1;
            return false;
        }
        if (driver_.pointerMove) {
            driver_.pointerMove(1, centre + Vec2{-r, 0});
            driver_.pointerMove(2, centre + Vec2{r, 0});
        }
        if (f < 1.0f) return false;
        if (driver_.pointerUp) {
            driver_.pointerUp(1, centre + Vec2{-r1, 0});
            driver_.pointerUp(2, centre + Vec2{r1, 0});
        }
        return true;
    }
    if (verb == "key") {
        if (!Input::isKeyName(w[1]))
            fail(where() + "unknown key name \"" + w[1] + "\"");
        else if (driver_.keyDown)
            driver_.keyDown(w[1]);
        return true;
    }
    if (verb == "type") {
        // A frame before, so a tap just sent has focused its field, and one after, so the next step
        // sees the text in it.
        if (stepPhase_ == 0) {
            stepPhase_ = 1;
            return false;
        }
        if (stepPhase_ == 2) return true;
        if (!InputField::focused()) {
            fail(where() + "type: no text field has the focus");
            return true;
        }
        std::string text = w[1];
        for (size_t i = 2; i < w.size(); ++i) text += " " + w[i];
        if (driver_.textInput) driver_.textInput(text);
        stepPhase_ = 2;
        return false;
    }
    if (verb == "screenshot") {
        if (!driver_.screenshot || !driver_.screenshot(w[1])) fail(where() + "screenshot failed: " + w[1]);
        return true;
    }
    if (verb == "expect-active") {
        Node* n = node(w[1]);
        if (!n || !n->activeInHierarchy()) fail(where() + "expected " + w[1] + " to be active");
        return true;
    }
    if (verb == "expect-text") {
        std::string expected = w[2];
        for (size_t i = 3; i < w.size(); ++i) expected += " " + w[i];
        Node* n = node(w[1]);
        const Text* text = n ? n->getComponentInChildren<Text>() : nullptr;
        if (!n || !n->activeInHierarchy() || !text) fail(where() + "no active text at " + w[1]);
        else if (text->text() != expected)
            fail(where() + w[1] + " shows \"" + text->text() + "\", expected \"" + expected + "\"");
        return true;
    }
    if (verb == "expect-setting") {
        auto& s = Settings::current();
        if (!s.hasKey(w[1])) {
            fail(where() + "setting " + w[1] + " is not stored");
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
            auto e = number(expected);
            ok = e && double(v) == *e;
            break;
        }
        case Settings::ValueType::Float: {
            float v = s.get(SettingKey<float>{w[1]});
            actual = std::to_string(v);
            auto e = number(expected);
            ok = e && std::fabs(double(v) - *e) < 1e-4;
            break;
        }
        case Settings::ValueType::None: break;
        }
        if (!ok) fail(where() + "setting " + w[1] + " is " + actual + ", expected " + expected);
        return true;
    }
    if (verb == "set-setting") {
        auto& s = Settings::current();
        const std::string& type = w[2];
        if (type == "string") {
            s.set(SettingKey<std::string>{w[1]}, w[3]);
        } else if (type == "int") {
            const auto v = JsonNumber::integerText(w[3]);
            if (!v)
                fail(where() + "not an int from " + std::to_string(INT_MIN) + " to " +
                     std::to_string(INT_MAX) + ": " + w[3]);
            else
                s.set(SettingKey<int>{w[1]}, *v);
        } else if (type == "float") {
            const auto v = JsonNumber::realText(w[3]);
            if (!v)
                fail(where() + "not a finite float: " + w[3]);
            else
                s.set(SettingKey<float>{w[1]}, *v);
        } else {
            fail(where() + "type must be int, float or string");
        }
        return true;
    }
    if (verb == "quit") {
        finished_ = true;
        Log::line("script ok: " + std::to_string(stepsRun_ + 1) + " steps");
        return true;
    }
    auto it = verbs_.find(verb);
    if (it != verbs_.end()) {
        bool done = true;
        if (auto err = it->second(std::vector<std::string>(w.begin() + 1, w.end()), done)) {
            fail(where() + *err);
            return true;
        }
        return done;
    }
    fail(where() + "unknown step \"" + verb + "\"");
    return true;
}
