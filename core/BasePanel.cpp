#include "core/BasePanel.h"

#include "core/UIManager.h"
#include "platform/core/Log.h"

void BasePanel::OnCloseButtonClick() {
    engine::Log::line("current panel  ----  On CloseButton");
    UIManager::Instance().PopPanel();
}
