#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class Node;
} // namespace engine

// The small window shown when a rewarded video is not ready: it pops in, and its OK button pops it
// out and destroys it.
class AdNotReadyPanel : public engine::Component {
public:
    static constexpr float showSeconds = 0.35f;
    static constexpr float hideSeconds = 0.2f;

    engine::Handle<engine::Canvas> canvas;   // takes the home camera
    engine::Handle<engine::Node> moveParent; // the part that scales in and out
    engine::Handle<engine::Button> okButton;

    // Shows the window: its canvas draws through homeCamera (when there is one) and moveParent scales in.
    void Init(engine::Camera* homeCamera);
    void OnClickOk();

protected:
    void start() override;

private:
    bool closing_ = false;
};
