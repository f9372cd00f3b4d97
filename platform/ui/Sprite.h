#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texture;

// A picture cut from a texture: the rectangle in texture pixels, its pivot (0..1 of the rectangle)
// and how many pixels make one world unit.
class Sprite {
public:
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect pixelRect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          std::string name = {});
    // The whole texture, pivot centred.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, std::string name = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Size in world units.
    Vec2 boundsSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

    // Its alpha outline in local units as traced with the default options, when it was traced ahead
    // (while the picture was decoded off the main thread).
    const std::optional<std::vector<std::vector<Vec2>>>& outline() const { return outline_; }
    void setOutline(std::vector<std::vector<Vec2>> paths) { outline_ = std::move(paths); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    std::string name_;
    std::optional<std::vector<std::vector<Vec2>>> outline_;
};

} // namespace engine
