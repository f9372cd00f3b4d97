#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/PointerHandler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Node;
class Sprite;
class Text;
} // namespace engine

// The story window: a portrait slides in, the text panel pops open, the sentences (split on "|") type
// out two characters a frame, and each tap on the window shows the next one, also while one types.
// After the last it closes: in the first-entry tutorial by calling its completion back, otherwise by
// returning to the menu with the characters reset and the new tasks announced.
class DialogueWindow : public engine::Component, public engine::PointerHandler {
public:
    // A story outside the tutorial has closed back to the menu, the characters reset: the task flow
    // hears it and announces the new tasks.
    static inline engine::Event<> ClosedToMenu;

    engine::Handle<engine::Text> contentLbl;
    engine::Handle<engine::Image> roleImg;
    engine::Handle<engine::Image> ContentBg;
    engine::Handle<engine::Node> contentRect, roleRect;
    std::string content;
    std::vector<std::string> dialogueArr;
    size_t sentenceIndex = 0;
    std::function<void()> action;
    bool hided = false;
    engine::Handle<engine::Node> nextIcon;
    int wolrdShowCount = 2;

    // The sentences of _content and the completion; roleimg is not used.
    void setUp(const std::shared_ptr<engine::Sprite>& roleimg, const std::string& _content,
               std::function<void()> _action);
    void RoleShow();
    void ContentShow();
    // The next sentence, or the close after the last one.
    void showDialogue();
    void DialogueFinish();
    void hide();
    void RoleHide();
    void ContentHide();
    void RealHide();
    // True while a sentence is still typing.
    bool isTyping() const { return dialogueAnim != 0; }

protected:
    void onPointerClick(const engine::PointerEvent&) override { showDialogue(); }

private:
    engine::Routine typewriter(std::string sentence);
    void bobMarker();
    std::uint64_t dialogueAnim = 0; // the running typewriter
};
