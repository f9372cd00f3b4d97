#pragma once
#include <cstdint>

// What a character does at its target.
enum class RestState : int32_t { None = 0, Stroll = 1, PlayWithUnlockItem = 2, PlayWithLockItem = 3 };
