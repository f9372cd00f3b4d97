/*
 * Builds sprites over a shared texture, with whole() deriving the rectangle and leaving the rest
 * to create().
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = pixelRect;
    s->pivot_ = pivot;
    // Zero, negative or NaN becomes 100, because boundsSize() divides by this value.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->name_ = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture, std::string name) {
    // Measured before the texture is moved away below; a null texture gives a 0 x 0 rectangle.
    Rect r{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
    return create(std::move(texture), r, {0.5f, 0.5f}, 100.0f, std::move(name));
}

} // namespace engine
