/*
 * Polls the language table on each update and, once it is ready, activates the direct children and
 * disables itself, which ends the polling.
 */
#include "content/ShowWhenLanguageReady.h"

#include "content/LanaguageManager.h"
#include "platform/core/Node.h"

void ShowWhenLanguageReady::update() {
    const LanaguageManager* language = LanaguageManager::Instance();
    if (!language || !language->GetIsReady()) return;
    for (auto& child : node().children())
        child->setActive(true);
    setEnabled(false);
}
