#pragma once
#include <cstdint>

// Development test modes of a character.
enum class TestType : int32_t { Manual = 0, Automatic = 1 };
