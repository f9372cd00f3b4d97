#pragma once
#include "CairoHandles.h"
#include "Context.h"

#include <cairo.h>
#include <string>

namespace artgen {

// Screen art: buttons, panels, icons, bars, tutorial marks, the curtain, the title, the opening story,
// the finish star, reward and stamp animations, smoke, and their contact sheet.
class UiBuilder {
public:
    explicit UiBuilder(const Context& context) : ctx(context) {}
    void build();

private:
    void save(const std::string& path, SurfacePtr surface);
    // Buttons, panels, icons, bars, tutorial and level marks, and their colour-blind-safe looks: each a table
    // row of shapes.
    void buildPictures();
    void buildTitle();
    void buildStory();
    void buildAnimations();
    void writeSheet();
    const Context& ctx;
    std::vector<std::pair<std::string, SurfacePtr>> sheetItems;
};

} // namespace artgen
