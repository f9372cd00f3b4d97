#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Runs an automation script, one step a line ("#" starts a comment), a little every frame. The
// verbs, built-in and added by the game, each say their arguments and what they do (verbHelp(),
// `mira --script-help`); a line with an unknown verb or the wrong number of arguments is refused
// when the script loads. A PATH is node names joined by "/" from a scene root or from "Canvas";
// "Name[k]" picks the k-th (from 0) active node of that name among its siblings. Screen points are
// pixels, origin bottom left. A failed step ends the run with "script: line N: ..." and exit code 1.
class ScriptRunner {
public:
    // What the runner needs from the game: pointer, key and text injection and screenshots.
    struct Driver {
        std::function<void(int pointer, engine::Vec2 screen)> pointerDown, pointerMove, pointerUp;
        std::function<void(const std::string& key)> keyDown;
        std::function<void(const std::string& utf8)> textInput;
        std::function<bool(const std::string& path)> screenshot;
    };
    // A verb added by a game part: returns an error text, or nothing when the step is done. Called
    // every frame until it reports done (set *done), so a verb may take time.
    using Verb = std::function<std::optional<std::string>(const std::vector<std::string>& args, bool& done)>;
    // What the help shows of a verb and how many arguments a line of it must have.
    struct VerbSpec {
        std::string name;
        std::string args; // as the help writes them: "PATH [S]"
        size_t minArgs = 0, maxArgs = 0;
        std::string help; // what the step does, one line
    };

    explicit ScriptRunner(Driver driver);
    // Reads the script; false with error() set when the file cannot be read or a line does not parse.
    bool load(const std::string& path);
    bool loadText(const std::string& text);
    // Adds a verb (before load); a built-in verb of the same name stays the built-in one.
    void addVerb(VerbSpec spec, Verb verb);
    // Every verb, the built-in ones first, in the order of the help.
    std::vector<VerbSpec> verbs() const;
    // The help text: one line a verb, its arguments and what it does.
    std::string verbHelp() const;

    // Advances the script by one frame of game time.
    void update(double now);
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    int stepsRun() const { return stepsRun_; }
    // The exit code of the run: 0 ok, 1 failed.
    int exitCode() const { return failed_ ? 1 : 0; }

    // The node at a script PATH; a segment "Name[k]" is the k-th (from 0) active child of that name.
    static engine::Node* findNode(const std::string& path);
    // Centre of a node on screen (UI nodes through their canvas, world nodes through the main camera).
    static std::optional<engine::Vec2> screenCentre(const engine::Node& node);

private:
    struct Step {
        int line = 0;
        std::vector<std::string> words;
    };
    // One frame of one step, as a verb's handler sees it.
    struct Run;
    struct BuiltIn {
        VerbSpec spec;
        bool (*run)(Run&); // true when the step is done
    };
    struct Added {
        VerbSpec spec;
        Verb run;
    };
    static const std::vector<BuiltIn>& builtIns();
    const VerbSpec* findVerb(const std::string& name) const;
    void fail(const std::string& message);
    // Runs the current step for this frame; true when it is done.
    bool runStep(Step& step, double now);

    Driver driver_;
    std::vector<Added> added_;
    std::vector<Step> steps_;
    size_t current_ = 0;
    double stepStart_ = -1;
    int stepPhase_ = 0;
    int stepsRun_ = 0;
    bool finished_ = false, failed_ = false;
    std::string error_;
};
