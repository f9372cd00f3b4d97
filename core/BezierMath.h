#pragma once
#include "platform/core/Math.h"

class BezierMath {
public:
    // The point of the quadratic curve at t (not clamped), by repeated interpolation.
    static engine::Vec3 Bezier_2(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
};
