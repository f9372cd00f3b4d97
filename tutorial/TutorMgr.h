#pragma once
#include "core/YaSingleMono.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine
class Focus;

// The one guide overlay of the run: dims the screen around a target, points an arrow at it and
// optionally explains the step in a text panel or shows a long-press hand. One guide at a time.
class TutorMgr : public YaSingleMono<TutorMgr, SingletonPolicy::LastTakesOver, SingletonClaim::AtStart> {
public:
    // The hand's place relative to the highlight (canvas units).
    static constexpr engine::Vec2 handOffset{228, 120};

    // The running manager, or null.

    engine::Handle<engine::Node> parent;   // root of the overlay
    engine::Handle<engine::Node> focusObj; // the dimming highlight's node
    engine::Handle<Focus> focus;
    std::shared_ptr<engine::Sprite> defalutHighLightSp;
    engine::Handle<engine::Node> Arrow;         // carries TutorArrow
    engine::Handle<engine::Node> tutorDialogue; // carries TutorDIalogue
    engine::Handle<engine::Node> LongPressHand; // skeletal UI animation "animation"
    int arrowDirection = 0;                     // TutorArrow::ArrowDirection
    std::string curContent;
    engine::Vec2 offset;         // arrow travel: x start, y end distance from the target
    float dialogueOffset = 0;    // the text panel's distance from the target
    engine::Vec2 arrowPosOffset; // shift of the arrow's target point (arrow-only guides)
    std::int32_t UnlockTutorStep = 0;
    bool ChangeDecorateTutor = false;

    void InitWindow();
    // sp null: the default highlight picture. Sizes in canvas units, offsets as the fields above.
    void ShowArrowTutor(engine::Node* target, engine::Vec2 size, engine::Vec2 _Arrowoffset,
                        std::shared_ptr<engine::Sprite> sp, engine::Vec2 _ArrowPosoffset, int _arrowDirection,
                        bool needCircleAnim);
    void ShowArrowWithDialogueTutor(engine::Node* target, engine::Vec2 size, const std::string& content,
                                    std::shared_ptr<engine::Sprite> sp, engine::Vec2 _Arrowoffset,
                                    float _dialogueOffset, int _arrowDirection);
    void showLongPressHand(engine::Node* target, engine::Vec2 size, std::shared_ptr<engine::Sprite> sp,
                           const std::string& content, float _dialogueOffset);
    void HideTutor();

    // Completions of the highlight.
    void ArrowFocusComplete();
    void ArrowFocusComplete2();
    void LongPressFocusComplete();

    // The highlight rectangle's anchored position, where the arrow and the panel aim.
    engine::Vec2 highlightPosition() const;
    // The target's screen point in pixels (through its canvas, else the home camera).
    static engine::Vec2 screenPointOf(const engine::Node& target);

protected:
    void awake() override;
    void start() override;

private:
    void showFocus(engine::Node* target, engine::Vec2 size, std::shared_ptr<engine::Sprite> sp,
                   void (TutorMgr::*complete)(), bool needCircleAnim);
    void lockHomeCamera();
};
