#pragma once
#include "platform/core/Math.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

enum class HorizontalAlign : std::uint8_t { Left, Centre, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 32;
    // Lines break at spaces to fit this width; 0 breaks only at newlines.
    int wrapWidthPixels = 0;
    // Alignment of the lines among themselves; use the same for TextRenderer::place.
    HorizontalAlign align = HorizontalAlign::Left;
    bool bold = false;
};

// UTF-8 text to textures through SDL2_ttf. Text with any CJK character uses Noto Sans CJK (the SC face),
// other text DejaVu Sans. Texts are rendered white, so any colour is a draw-time multiply and never a new
// render. Results are cached by (text, font, size, wrap width, style) with least-recently-used eviction:
// an unchanged label costs one cache look-up per frame.
class TextRenderer {
public:
    static constexpr const char* defaultLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* defaultCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    // Face of Simplified Chinese in the Noto Sans CJK collection.
    static constexpr int defaultCjkFace = 2;

    // cacheCapacity: most texts kept.
    explicit TextRenderer(std::size_t cacheCapacity = 512);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    void setLatinFont(const std::string& path, int faceIndex = 0);
    void setCjkFont(const std::string& path, int faceIndex = defaultCjkFace);

    // White text, never null; an empty texture when there is nothing to draw (empty text, missing font).
    std::shared_ptr<Texture> render(std::string_view utf8, const TextStyle& style);
    // Size in pixels the rendered text takes (the same texture render() returns, so it fills the cache).
    Vec2 measure(std::string_view utf8, const TextStyle& style);
    // Rect of a text of this size aligned inside rect (screen pixels, bottom-left origin), whole pixels.
    static Rect place(Vec2 textSize, const Rect& rect, HorizontalAlign horizontal, VerticalAlign vertical);

    static bool containsCjk(std::string_view utf8);

    // Texts actually rasterised so far; a cache hit does not count.
    int renderCount() const { return renderCount_; }
    std::size_t cachedCount() const { return entries_.size(); }
    void clearCache();

private:
    struct FontChoice {
        std::string path;
        int face = 0;
    };
    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
    };

    TTF_Font* openFont(const FontChoice& font, int pixelSize);

    std::size_t capacity_;
    FontChoice latin_{defaultLatinFont, 0};
    FontChoice cjk_{defaultCjkFont, defaultCjkFace};
    std::map<std::string, TTF_Font*> fonts_; // by path, face and size
    std::set<std::string> missingFonts_;     // logged once each
    std::list<Entry> entries_;               // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::string keyScratch_;
    int renderCount_ = 0;
    bool ttfReady_ = false;
};

} // namespace engine
