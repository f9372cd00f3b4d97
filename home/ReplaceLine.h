#pragma once
#include "home/ListLine.h"

// The row of the replacement panel's choice list.
class ReplaceLine : public ListLine {};
