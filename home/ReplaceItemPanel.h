#pragma once
#include "core/BasePanel.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/SpriteRenderer.h"

#include <string>

namespace engine {
class Node;
} // namespace engine
class ReplaceScrollView;

// The choice of a look for the selected furniture: a row of look cells previews them on the piece; the
// confirm button stores the pick (with smoke and the task's hand-back during a task), the close button
// puts the stored look back and leaves the task on offer.
class ReplaceItemPanel : public BasePanel {
public:
    static constexpr float slideSeconds = 0.35f;
    static constexpr float closeOut = -220, closeIn = 55; // anchored x of the close button
    static constexpr float confirmOut = 220, confirmIn = -55;

    std::string replaceScrollView = "UIPanel/ReplaceScrollView";               // template of the choice list
    engine::Handle<engine::Node> CloseButton, ConfirmButton, CloseOtherButton; // found by path
    engine::Handle<engine::Node> targetObj;
    engine::Handle<engine::Node> scrollViewObject;
    engine::SpriteRenderer::Material fliashShader = engine::SpriteRenderer::Material::HighlightFlash;
    engine::SpriteRenderer::Material defaultShader = engine::SpriteRenderer::Material::Default;

    void OnEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;

    void OnCloseButtonClickEvent();
    void ConfirmButtonClick();
    // Tutorial hooks once the confirm button has slid in.
    void ConfirmMoveComplete();
    ReplaceScrollView* scrollView() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine display();
    void slideButtonsOut();
    void setMaterial(engine::SpriteRenderer::Material material);
    void setInput(bool on);
};
