#include "content/LocalizedText.h"

#include "content/LanaguageManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// The table holds as many entries as the last parsed document (true before any load, as both are 0).
bool tableComplete() {
    LanaguageManager* m = LanaguageManager::Instance();
    return !m || m->localizedText.size() >= m->_listCount;
}
} // namespace

void LocalizedText::awake() {
    if (!selfText) selfText = node().getComponent<Text>();
}

void LocalizedText::onEnable() {
    startRoutine(apply());
}

Routine LocalizedText::apply() {
    if (!tableComplete()) co_await until(tableComplete);
    if (key.empty()) co_return;
    LanaguageManager* m = LanaguageManager::Instance();
    if (Text* label = selfText.get()) label->setText(m ? m->GetLocalizedValue(key) : std::string());
}
