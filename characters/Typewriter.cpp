#include "characters/Typewriter.h"

#include "platform/core/Utf8.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace engine;

Routine Typewriter::type(Handle<Text> label, std::string text, int charactersPerFrame) {
    const size_t total = Utf8::codePointCount(text);
    // Sized for the whole line from the first letter, so a larger text does not shrink as it grows.
    if (Text* target = label.get()) target->setFitText(text);
    for (size_t shown = 0; shown < total;) {
        shown += size_t(std::max(charactersPerFrame, 1));
        Text* target = label.get();
        if (!target) co_return;
        target->setText(std::string(Utf8::prefix(text, shown)));
        co_await nextFrame();
    }
}
