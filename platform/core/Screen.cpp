/*
 * Keeps one process-wide screen size, 720 by 1280 until setSize changes it.
 */
#include "platform/core/Screen.h"

namespace engine {
namespace {
int screenWidth = 720;
int screenHeight = 1280;
} // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

// Each side is checked on its own: setSize(0, 800) changes only the height.
void Screen::setSize(int width, int height) {
    if (width > 0) screenWidth = width;
    if (height > 0) screenHeight = height;
}

} // namespace engine
