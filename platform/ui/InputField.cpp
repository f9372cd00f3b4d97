#include "platform/ui/InputField.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>

namespace engine {
namespace {
constexpr double kCaretBlinkSeconds = 0.5;

Handle<InputField>& focusHandle() {
    static Handle<InputField> field;
    return field;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the well-formed, printable UTF-8 sequence at s[i]; 0 when the bytes there are not one.
size_t sequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
    if (n == 0 || i + n > s.size()) return 0;
    uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        if (!isContinuation(byte(i + k))) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // A one-line field: line breaks, tabs and other controls have no place in it.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return 0;
    return n;
}

size_t codePointCount(std::string_view s) {
    size_t count = 0;
    for (char c : s) count += !isContinuation(static_cast<unsigned char>(c));
    return count;
}

// Appends the code points of add that fit under limit (0: no limit); malformed bytes are skipped.
void appendWithin(std::string& text, std::string_view add, int limit) {
    size_t count = codePointCount(text);
    for (size_t i = 0; i < add.size();) {
        size_t n = sequenceLength(add, i);
        if (n == 0) {
            ++i;
            continue;
        }
        if (limit > 0 && count >= size_t(limit)) return;
        text.append(add.substr(i, n));
        ++count;
        i += n;
    }
}

// Text input events only flow while a window asked for them; headless there is no video at all.
void setTextInputWanted(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}
} // namespace

void InputField::setText(const std::string& utf8) {
    std::string next;
    appendWithin(next, utf8, characterLimit);
    changeText(std::move(next));
}

bool InputField::isFocused() const { return focused() == this; }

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

void InputField::start() { refresh(); }

void InputField::update() { refresh(); }

void InputField::onDisable() {
    if (focusHandle().get() != this) return;
    // Going away with its panel ends the edit quietly; hidden while alive, it ends like any other.
    if (isPendingDestroy() || node().isPendingDestroy()) dropFocus();
    else deactivate();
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
        std::string next = text_;
        while (!next.empty() && isContinuation(static_cast<unsigned char>(next.back()))) next.pop_back();
        if (!next.empty()) next.pop_back();
        changeText(std::move(next));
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
