#pragma once
#include "characters/TaskEventArgs.h"
#include "core/YaSingleMono.h"

#include "platform/core/Event.h"

#include <memory>
#include <string>

// The message relay between the furniture change, the characters and the task flow. The events are
// class-wide so that the task manager, which lives for the whole run, can subscribe before the home
// scene makes its relay; raising one with no subscriber does nothing.
class MesCallBack : public YaSingleMono<MesCallBack> {
public:
    // A task's furniture change or floor unlock has played.
    static inline engine::Event<std::shared_ptr<TaskEventArgs>> checkEvent;
    // A character asks for the story dialogue of a day (the day number as decimal text).
    static inline engine::Event<std::string> ShowDialogueUIEvent;

    static void Check(std::shared_ptr<TaskEventArgs> e);
    static void ShowDialogueUI(const std::string& _curDay);
};
