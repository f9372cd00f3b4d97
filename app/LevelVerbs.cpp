/*
 * Builds script verbs that wait for a level or its package, or check where the level came from.
 * The two waiting verbs share waitUntil(), which turns a condition and a failure text into a verb
 * polled with done = false until the condition holds or the time is up. The package check answers
 * on its first call.
 */
#include "app/LevelVerbs.h"

#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "level/LevelPackages.h"
#include "platform/core/Time.h"

#include <charconv>
#include <functional>
#include <memory>

using namespace engine;

namespace {

// A verb that waits until ready() holds, for at most its one argument in seconds of game time; failure()
// says what was found instead when the time is up.
ScriptRunner::Verb waitUntil(std::string name, std::function<bool()> ready,
                             std::function<std::string()> failure) {
    // Start time of the current wait, with -1 for none. It is shared state because the verb is
    // called anew each frame, and both ways out of a wait reset it so that a later use gets its
    // full time.
    auto started = std::make_shared<double>(-1);
    return [=](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
        done = true;
        double limit = 0;
        const std::string text = args.size() == 1 ? args[0] : std::string();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
        // The whole argument must be a number: "2.5" is accepted, while "2s", an empty text and a
        // negative value are refused before any wait starts.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || limit < 0)
            return name + " takes a time in seconds";
        const double now = Time::time();
        if (*started < 0) *started = now;
        // Readiness is tested before the limit, so a limit of 0 still succeeds when the condition
        // already holds.
        if (ready()) {
            *started = -1;
            return std::nullopt;
        }
        // With a limit of 5 and a start at 12.0, the call at 17.0 still waits and the first one
        // after it fails.
        if (now - *started > limit) {
            *started = -1;
            return name + ": " + failure() + " after " + text + " s";
        }
        done = false;
        return std::nullopt;
    };
}

} // namespace

ScriptRunner::Verb LevelVerbs::waitPlayable() {
    return waitUntil(
        "wait-playable",
        [] {
            const GameController* session = GameController::Instance();
            // A failed load also ends the wait without an error, so passing this verb does not by
            // itself mean the level can be played.
            return session && (session->isPlayable() || session->loadFailed());
        },
        [] {
            return std::string(GameController::Instance() ? "the level is still loading"
                                                          : "no level is loading");
        });
}

ScriptRunner::Verb LevelVerbs::expectPackage() {
    return [](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
        done = true;
        const GameController* session = GameController::Instance();
        if (!session) return std::string("expect-package: no level");
        // Indexed by the numeric value of packageSource(), so the order must match that enum: 0
        // gives "none", 2 gives "server". A new source needs its name added here.
        const char* names[] = {"none", "cache", "server", "packaged"};
        const std::string found = names[int(session->packageSource())];
        if (args.size() != 1 || args[0] != found)
            return "expect-package: the level came from " + found + ", expected " +
                   (args.empty() ? "" : args[0]);
        return std::nullopt;
    };
}

ScriptRunner::Verb LevelVerbs::waitNextKept() {
    // The name is asked for on each poll, so the wait follows the current level if it changes.
    auto next = [] { return LevelDataMgr::Instance().GetCurLevelName(); };
    return waitUntil(
        "wait-next-kept",
        [next] {
            const std::string name = next();
            // A package still being fetched does not count as kept, whatever the cache says, and
            // an empty level name keeps the verb waiting until its limit.
            return !name.empty() && !LevelPackages::isFetching(name) && LevelPackages::cache().contains(name);
        },
        [next] { return "the package of " + next() + " is not kept"; });
}
