#pragma once
#include "app/ScriptRunner.h"

// Script verbs about the home's characters:
//   tap-role ID                    taps the character's body
//   expect-role-state ID STATE     the character's state is STATE ("Idle", "Moving", "Play", …)
//   wait-role-state ID STATE S     waits up to S seconds of game time for that state
class RoleVerbs {
public:
    static ScriptRunner::Verb tapRole();
    static ScriptRunner::Verb expectRoleState();
    static ScriptRunner::Verb waitRoleState();
};
