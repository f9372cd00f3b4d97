#pragma once
#include "platform/ui/Graphic.h"

#include <memory>

namespace engine {

class Texture;

// A UI view of a whole texture (downloaded pictures).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

private:
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
