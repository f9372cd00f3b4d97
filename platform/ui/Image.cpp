/*
 * Resizes the node to its sprite's rect; without a sprite nothing changes.
 */
#include "platform/ui/Image.h"

#include "platform/core/Node.h"
#include "platform/ui/Sprite.h"

namespace engine {

void Image::setNativeSize() {
    if (sprite_) node().setSize(sprite_->rect().size());
}

} // namespace engine
