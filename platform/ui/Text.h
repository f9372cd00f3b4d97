#pragma once
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

class SceneRenderer;

// A text label drawn inside its node's rect.
class Text : public Graphic {
public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    // Every label's font size is drawn this many times larger (the player's larger-text setting, 1 = as
    // set). A label that would then no longer fit its rect is drawn at the largest size, between its own
    // and the scaled one, at which it does.
    static float sizeScale() { return sizeScale_; }
    static void setSizeScale(float scale) { sizeScale_ = scale > 1 ? scale : 1; }

    Text() { raycastTarget_ = false; }
    const std::string& text() const { return text_; }
    void setText(std::string t) {
        if (t == text_) return;
        text_ = std::move(t);
        ++revision_;
    }
    int fontSize() const { return fontSize_; }
    void setFontSize(int px) {
        fontSize_ = px;
        ++revision_;
    }
    Align alignment() const { return alignment_; }
    void setAlignment(Align a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) {
        wrap_ = on;
        ++revision_;
    }
    bool bold() const { return bold_; }
    void setBold(bool on) {
        bold_ = on;
        ++revision_;
    }
    // While the shown text is the start of this one (a line being typed out), the size that fits is
    // chosen for the whole line, so the label keeps one size as it grows. Empty: the shown text decides.
    void setFitText(std::string full) {
        fitText_ = std::move(full);
        ++revision_;
    }
    const std::string& fitText() const { return fitText_; }
    // The pixel size the label was last drawn at (0 before its first draw).
    int drawnPixelSize() const { return fit_.chosenPixels; }

private:
    friend class SceneRenderer;
    // What the renderer chose for the label, and what it chose it for.
    struct Fit {
        unsigned revision = 0;
        float scale = 0;
        int basePixels = 0, widthPixels = 0, heightPixels = 0;
        int chosenPixels = 0;
    };

    static inline float sizeScale_ = 1;
    std::string text_;
    std::string fitText_;
    int fontSize_ = 36;
    Align alignment_ = Align::MiddleCenter;
    bool wrap_ = true;
    bool bold_ = false;
    unsigned revision_ = 0;
    Fit fit_;
};

} // namespace engine
