#pragma once
#include "app/ScriptRunner.h"

// Script verbs about where a level comes from:
//   wait-playable S         waits up to S seconds of game time until the level on screen takes taps
//   expect-package SOURCE   the level on screen came from "cache", "server" or "packaged"
//   wait-next-kept S        waits up to S seconds until the next level's package is in the package cache
class LevelVerbs {
public:
    static ScriptRunner::Verb waitPlayable();
    static ScriptRunner::Verb expectPackage();
    static ScriptRunner::Verb waitNextKept();
};
