#include "level/SearchLight.h"

// The overlay's drawing lives in the renderer; this type only names the role.
