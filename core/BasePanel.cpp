/*
 * Supplies the default pause and resume of a stacked panel by switching its canvas group's raycast
 * blocking, and the close action, which pops the stack's top panel.
 */
#include "core/BasePanel.h"

#include "core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"

void BasePanel::OnCloseButtonClick() {
    engine::Log::line("current panel  ----  On CloseButton");
    UIManager::Instance().PopPanel();
}

void BasePanel::OnPause() {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
}

void BasePanel::OnResume() {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
}
