#pragma once
#include "core/BasePanel.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
} // namespace engine

// The opening picture story of the first start: full-screen pictures that cross-fade into each other,
// in Chinese or English by the device language, then the main menu. It can be skipped at any moment.
class ActionPanel : public BasePanel {
public:
    engine::Handle<engine::Image> image1;
    engine::Handle<engine::Image> image2; // drawn above image1; the next picture fades in here
    std::vector<std::shared_ptr<engine::Sprite>> en_images;
    std::vector<std::shared_ptr<engine::Sprite>> cn_images;
    std::vector<std::shared_ptr<engine::Sprite>> currentImages;
    float waitTime = 2;     // seconds a picture stays before the next one fades in
    float animTime = 2;     // seconds of a fade
    engine::TweenPtr tween; // the running fade
    int32_t idx = 0;        // the picture on top

    void OnEnter() override;
    void OnExit() override;
    // The skip button and the story's own end: stores the story as seen, opens the main menu. Only the
    // first call of a story does anything.
    void OnClickBtnSkipCallback();

protected:
    void awake() override;

private:
    engine::Routine waitThenFade();
    engine::Routine endNextFrame();
    void fadeEnded();

    bool ended_ = false;
};
