#include "platform/ui/InputField.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/Utf8.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {
constexpr double kCaretBlinkSeconds = 0.5;

Handle<InputField>& focusHandle() {
    static Handle<InputField> field;
    return field;
}

// A one-line field: line breaks, tabs and other controls have no place in it.
bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// Appends the code points of add that fit under limit (0: no limit); malformed bytes are skipped.
void appendWithin(std::string& text, std::string_view add, int limit) {
    size_t count = Utf8::codePointCount(text);
    for (size_t i = 0; i < add.size();) {
        auto cp = Utf8::decode(add, i);
        if (!cp || isControl(cp->value)) {
            ++i;
            continue;
        }
        if (limit > 0 && count >= size_t(limit)) return;
        text.append(add.substr(i, cp->bytes));
        ++count;
        i += cp->bytes;
    }
}

// Text input events only flow while a window asked for them; headless there is no video at all.
void setTextInputWanted(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
} // namespace

void InputField::setText(const std::string& utf8) {
    std::string next;
    appendWithin(next, utf8, characterLimit);
    changeText(std::move(next));
}

bool InputField::isFocused() const {
    return focused() == this;
}

InputField* InputField::focused() {
    InputField* field = focusHandle().get();
    // A field on its way out no longer takes keys, even before its teardown runs.
    if (!field || field->isPendingDestroy() || field->node().isPendingDestroy()) return nullptr;
    return field;
}

void InputField::activate() {
    if (isFocused()) return;
    if (!isActiveAndEnabled() || isPendingDestroy() || node().isPendingDestroy()) return;
    if (InputField* other = focused()) other->deactivate();
    // The other field's onEndEdit may have switched this one off, or focused a third one.
    if (!isActiveAndEnabled() || focused()) return;
    focusHandle() = this;
    caretStartTime_ = Time::time();
    setTextInputWanted(true);
    refresh();
}

void InputField::deactivate() {
    if (focusHandle().get() != this) return;
    dropFocus();
    refresh();
    onEndEdit.raise(text_);
}

void InputField::onPointerClick(const PointerEvent&) {
    if (interactable && isActiveAndEnabled()) activate();
}

void InputField::start() {
    refresh();
}

void InputField::update() {
    refresh();
}

void InputField::onDisable() {
    if (focusHandle().get() != this) return;
    // Going away with its panel ends the edit quietly; hidden while alive, it ends like any other.
    if (isPendingDestroy() || node().isPendingDestroy())
        dropFocus();
    else
        deactivate();
}

void InputField::onDestroy() {
    if (focusHandle().get() == this) dropFocus();
}

void InputField::typeText(std::string_view utf8) {
    if (!interactable) return;
    std::string next = text_;
    appendWithin(next, utf8, characterLimit);
    changeText(std::move(next));
}

void InputField::pressKey(std::string_view key) {
    if (key == "return" || key == "keypadenter" || key == "escape") {
        deactivate();
        return;
    }
    if (key == "backspace" && interactable && !text_.empty()) {
        changeText(std::string(Utf8::dropLast(text_)));
    }
}

void InputField::changeText(std::string next) {
    if (next == text_) return;
    text_ = std::move(next);
    // The caret stays on while the player types.
    caretStartTime_ = Time::time();
    refresh();
    onValueChanged.raise(text_);
}

void InputField::dropFocus() {
    focusHandle().reset();
    setTextInputWanted(false);
}

void InputField::refresh() {
    bool focusedNow = isFocused();
    if (Text* label = textComponent.get()) {
        std::string shown = text_;
        if (focusedNow) {
            double shownFor = Time::time() - caretStartTime_;
            auto phase = static_cast<long long>(std::floor(shownFor / kCaretBlinkSeconds + 1e-9));
            if (phase % 2 == 0) shown += '|';
        }
        if (label->text() != shown) label->setText(std::move(shown));
    }
    if (Node* p = placeholder.get()) {
        bool show = text_.empty() && !focusedNow;
        if (p->activeSelf() != show) p->setActive(show);
    }
}

} // namespace engine
