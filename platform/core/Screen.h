#pragma once

namespace engine {

// The screen (window or off-screen surface) in pixels; set by the device, read by cameras and canvases.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

} // namespace engine
