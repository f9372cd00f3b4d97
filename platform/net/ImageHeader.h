#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Width and height of a PNG or JPEG read from its first bytes, so that pictures from the network or a
// package can be refused before they are decoded.
class ImageHeader {
public:
    enum class Format { Png, Jpeg };
    static constexpr int kMaxSidePixels = 4096;

    // Empty when the bytes do not start like a complete PNG or JPEG header.
    static std::optional<ImageHeader> read(std::string_view bytes);
    // True when the picture is a PNG or JPEG no larger than maxSidePixels on either side;
    // otherwise false with one log line naming source.
    static bool isAcceptable(std::string_view bytes, std::string_view source,
                             int maxSidePixels = kMaxSidePixels);

    Format format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    ImageHeader(Format format, int width, int height) : format_(format), width_(width), height_(height) {}

    Format format_;
    int width_;
    int height_;
};

} // namespace engine
