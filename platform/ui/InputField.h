#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {

class Input;

// A one-line text entry on a node with a raycast-target graphic (its background). A tap focuses it;
// while focused, typed text (UTF-8, any number of code points at once) is appended, Backspace removes
// the last code point, and Return, KeypadEnter or Escape end editing, as does a press anywhere else.
// At most one field of the run has the focus. While focused the label shows a caret "|" that
// blinks every 0.5 s of game time. The text holds valid UTF-8 without control characters.
class InputField : public Component, public PointerHandler {
public:
    Handle<Text> textComponent; // shows the text (and the caret while focused)
    Handle<Node> placeholder;   // shown while the text is empty and the field is not focused
    int characterLimit = 0;     // code points; 0 = no limit
    bool interactable = true;
    Event<const std::string&> onValueChanged; // after every change of text()
    Event<const std::string&> onEndEdit;      // when focus leaves the field

    const std::string& text() const { return text_; }
    // Trims to characterLimit, updates the label, raises onValueChanged when it changed.
    void setText(const std::string& utf8);
    bool isFocused() const;
    // Takes the focus from any other field; refused while the field is inactive or disabled.
    void activate();
    // Drops the focus and raises onEndEdit; nothing when the field is not focused.
    void deactivate();
    // The focused field, or null.
    static InputField* focused();

    void onPointerClick(const PointerEvent&) override;

protected:
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Input;
    // What Input delivers to the focused field, in the order the events came.
    void typeText(std::string_view utf8);
    void pressKey(std::string_view normalizedKey);

    void changeText(std::string next);
    void dropFocus();
    void refresh();

    std::string text_;
    double caretStartTime_ = 0; // game seconds; the caret phase restarts here
};

} // namespace engine
