#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Sprite;

// Traces the outlines of the opaque parts of an alpha mask: pixel-exact boundaries of the cells whose
// alpha is above a threshold, simplified to a bounded number of corners. Each island is one path
// (counter-clockwise) and each hole one path (clockwise); pixels that touch only at a corner are
// separate islands.
class OutlineTracer {
public:
    struct Options {
        float alphaThreshold = 0.1f;  // 0..1; cells with alpha above it are solid
        float tolerancePixels = 1.0f; // largest distance of a dropped corner from the simplified outline
        int maxVerticesPerPath = 64;  // the tolerance grows until every path fits
        float minAreaPixels = 2.0f;   // smaller islands and holes are dropped
        bool operator==(const Options&) const = default;
    };

    // alpha holds width * height values, row 0 at the BOTTOM. Points are in pixel units, origin at the
    // lower-left corner of the mask.
    static std::vector<std::vector<Vec2>> trace(std::span<const uint8_t> alpha, int width, int height,
                                                const Options& options);
    static std::vector<std::vector<Vec2>> trace(std::span<const uint8_t> alpha, int width, int height) {
        return trace(alpha, width, height, Options{});
    }
    // The sprite's outline in its local units (pivot at the origin, pixelsPerUnit applied). Empty when
    // the sprite has no pixels. With the default options, the outline the sprite was traced with ahead.
    static std::vector<std::vector<Vec2>> traceSprite(const Sprite& sprite, const Options& options);
    static std::vector<std::vector<Vec2>> traceSprite(const Sprite& sprite) {
        return traceSprite(sprite, Options{});
    }

    // Signed area (positive counter-clockwise).
    static float signedArea(const std::vector<Vec2>& path);
};

} // namespace engine
