/*
 * Gives character components two states that start at None and two virtual hooks that do nothing
 * unless overridden.
 */
#pragma once
#include "characters/ActionState.h"
#include "characters/RestState.h"

#include "platform/core/Component.h"

#include <cstdint>

// The behaviour state every character carries.
class ActionBase : public engine::Component {
public:
    ActionState actionState = ActionState::None;
    RestState restState = RestState::None;

    virtual void Init(int32_t ID) { (void)ID; }
    virtual void CheckCurrentState() {}
};
