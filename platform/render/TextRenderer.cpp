/*
 * Turns UTF-8 strings into white textures and keeps them in a least-recently-used cache. A request
 * picks one font for the whole string, builds a key from what affects the pixels, and rasterises
 * only when that key is not cached. entries_ holds the textures in order of use while index_ finds
 * them by key, so the two must change together. Failures yield the shared empty texture instead of
 * null.
 */
#include "platform/render/TextRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/render/Texture.h"

#include <SDL_ttf.h>

#include <charconv>
#include <cmath>

namespace engine {
namespace {

constexpr const char* tag = "TEXT";

bool isCjk(std::uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// The closing bar keeps neighbouring numbers apart in a key: 1 then 23 gives 1|23|, while 12 then
// 3 gives 12|3|. Sixteen characters hold any 32-bit int with its sign.
void appendNumber(std::string& out, int value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
    out.push_back('|');
}

int toTtfAlign(HorizontalAlign align) {
    switch (align) {
    case HorizontalAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case HorizontalAlign::Centre:
        return TTF_WRAPPED_ALIGN_CENTER;
    case HorizontalAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

TextRenderer::TextRenderer(std::size_t cacheCapacity) : capacity_(cacheCapacity > 0 ? cacheCapacity : 1) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        Log::warning(tag, std::string("SDL_ttf did not start: ") + TTF_GetError() + "; texts stay empty");
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

void TextRenderer::setLatinFont(const std::string& path, int faceIndex) {
    latin_ = {path, faceIndex};
    clearCache();
}

void TextRenderer::setCjkFont(const std::string& path, int faceIndex) {
    cjk_ = {path, faceIndex};
    clearCache();
}

void TextRenderer::clearCache() {
    entries_.clear();
    index_.clear();
}

bool TextRenderer::containsCjk(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); i += Utf8::sequenceLength(utf8, i)) {
        auto cp = Utf8::decode(utf8, i);
        if (cp && cp->bytes > 1 && isCjk(cp->value)) return true;
    }
    return false;
}

TTF_Font* TextRenderer::openFont(const FontChoice& font, int pixelSize) {
    std::string key = font.path + '|' + std::to_string(font.face) + '|' + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // The size is left out, so a font that fails at one size is neither tried nor logged again at
    // another.
    std::string fontId = font.path + '|' + std::to_string(font.face);
    if (!ttfReady_ || missingFonts_.count(fontId)) return nullptr;
    TTF_Font* opened = TTF_OpenFontIndex(font.path.c_str(), pixelSize, font.face);
    if (!opened) {
        missingFonts_.insert(fontId);
        Log::warning(tag, "cannot open font " + font.path + " (face " + std::to_string(font.face) +
                              "): " + TTF_GetError() + "; install it or set another font path");
        return nullptr;
    }
    fonts_.emplace(std::move(key), opened);
    return opened;
}

std::shared_ptr<Texture> TextRenderer::render(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty() || style.pixelSize <= 0) return Texture::empty();
    const FontChoice& font = containsCjk(utf8) ? cjk_ : latin_;

    // Reusing one string keeps its capacity between calls, so building the key need not allocate
    // once it has grown.
    std::string& key = keyScratch_;
    key.assign(utf8);
    key.push_back('\0');
    key.append(font.path);
    key.push_back('|');
    appendNumber(key, font.face);
    appendNumber(key, style.pixelSize);
    appendNumber(key, std::max(0, style.wrapWidthPixels));
    appendNumber(key, int(style.align));
    appendNumber(key, style.bold ? 1 : 0);
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node to the front without invalidating the iterator stored in index_.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture;
    }

    TTF_Font* ttf = openFont(font, style.pixelSize);
    if (!ttf) return Texture::empty();
    // One TTF_Font serves both weights and all alignments of its size, so these are set anew
    // before each render.
    TTF_SetFontStyle(ttf, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(ttf, toTtfAlign(style.align));
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          Uint32(std::max(0, style.wrapWidthPixels)));
    ++renderCount_;
    if (!surface) {
        Log::warning(tag, std::string("cannot render a text of ") + std::to_string(utf8.size()) +
                              " bytes: " + TTF_GetError());
        return Texture::empty();
    }
    // adoptSurface takes over the surface. A text too large for a texture comes back empty and is
    // cached like the others.
    std::shared_ptr<Texture> texture = Texture::adoptSurface(surface);

    entries_.push_front(Entry{key, texture});
    index_.emplace(entries_.front().key, entries_.begin());
    // Capacity is at least 1, so the entry just added survives. The index entry goes first because
    // its key is read from the node being removed. Evicted textures live on while a caller holds
    // them.
    while (entries_.size() > capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return texture;
}

Vec2 TextRenderer::measure(std::string_view utf8, const TextStyle& style) {
    std::shared_ptr<Texture> texture = render(utf8, style);
    return {float(texture->width()), float(texture->height())};
}

// With the origin at the bottom left, Top uses yMax and Bottom keeps rect.y. Centring 50 pixels in
// a width of 101 from x 0 gives 25.5, rounded to 26.
Rect TextRenderer::place(Vec2 textSize, const Rect& rect, HorizontalAlign horizontal,
                         VerticalAlign vertical) {
    float x = rect.x;
    if (horizontal == HorizontalAlign::Centre)
        x = rect.x + (rect.width - textSize.x) / 2;
    else if (horizontal == HorizontalAlign::Right)
        x = rect.xMax() - textSize.x;
    float y = rect.y;
    if (vertical == VerticalAlign::Top)
        y = rect.yMax() - textSize.y;
    else if (vertical == VerticalAlign::Middle)
        y = rect.y + (rect.height - textSize.y) / 2;
    // Whole pixels keep glyphs sharp.
    return {std::round(x), std::round(y), textSize.x, textSize.y};
}

} // namespace engine
