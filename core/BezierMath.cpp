/*
 * Evaluates a quadratic curve by interpolating twice: at t = 0.5 the weights of p0, p1 and p2 are
 * 0.25, 0.5 and 0.25.
 */
#include "core/BezierMath.h"

using engine::Vec3;

Vec3 BezierMath::Bezier_2(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    float u = 1.0f - t;
    Vec3 a = p0 * u + p1 * t;
    Vec3 b = p1 * u + p2 * t;
    return a * u + b * t;
}
