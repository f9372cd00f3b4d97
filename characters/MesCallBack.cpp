/*
 * Forwards each call's argument to the subscribers of one class-wide event.
 */
#include "characters/MesCallBack.h"

void MesCallBack::Check(std::shared_ptr<TaskEventArgs> e) {
    checkEvent.raise(std::move(e));
}

void MesCallBack::ShowDialogueUI(const std::string& _curDay) {
    ShowDialogueUIEvent.raise(_curDay);
}
