#pragma once
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

// A text label drawn inside its node's rect.
class Text : public Graphic {
public:
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    Text() { raycastTarget_ = false; }
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int px) { fontSize_ = px; }
    Align alignment() const { return alignment_; }
    void setAlignment(Align a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }

private:
    std::string text_;
    int fontSize_ = 36;
    Align alignment_ = Align::MiddleCenter;
    bool wrap_ = true;
    bool bold_ = false;
};

} // namespace engine
