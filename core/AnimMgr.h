#pragma once
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"

namespace engine {
class Node;
class Image;
class SkeletonGraphic;
} // namespace engine

// The curtain that covers every switch between the home and a level, drawn over everything. With reduced
// motion a plain cover fades in and out instead of the sliding halves.
class AnimMgr : public YaSingleMono<AnimMgr> {
public:
    static constexpr const char* curtainPath = "Skeleton/curtain";
    static constexpr int curtainSortingOrder = 1000; // above every other canvas
    static constexpr float designHeight = 2560;      // canvas units of the screen the curtain is drawn for
    static constexpr float fadeSeconds = 0.25f;      // the cover's fade with reduced motion

    // Builds the curtain's canvas and skeleton (hidden until first played) under parent.
    static AnimMgr* create(engine::Node* parent);

    engine::Handle<engine::SkeletonGraphic> switchSceneAnim;
    engine::Handle<engine::Image> cover; // the whole screen in the curtain's colour

    // Shows the curtain and closes it ("guanbi", once).
    void PlaySwitchSceneAnimClose();
    // Shows the curtain and opens it ("dakai", once); once open it is hidden.
    void PlaySwitchSceneAnimOpen();

private:
    void play(const char* animation);
    void fade(bool closing);
};
