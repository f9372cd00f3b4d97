#pragma once
#include "core/BasePanel.h"

#include "platform/core/Object.h"

namespace engine {
class Node;
} // namespace engine

// Shown when a task costs more stars than the player has: straight into a level to earn them.
class GetMoreStarsPanel : public BasePanel {
public:
    static constexpr float popSeconds = 0.35f;

    engine::Handle<engine::Node> closeButton,
        getMoreButton; // "IconPanel/CloseButton", "IconPanel/GetMoreButton"
    engine::Handle<engine::Node> Level_Img_en, Level_Img_cn;

    void OnEnter() override;
    void OnExit() override;
    void OnClose();
    void OnGetMore();

protected:
    void awake() override;
};
