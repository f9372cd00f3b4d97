#pragma once
#include "characters/DialogueData.h"

#include "platform/core/Object.h"

#include <string>

namespace engine {
class Node;
}

class DialogueDataMgr;
class RoleDialogueWindow;

// Turns dialogue keys into localised text and drives the characters' speech bubble. One per run.
class DialogueMgr {
public:
    static DialogueMgr& instance();

    engine::Handle<DialogueDataMgr> dataMgr;
    engine::Handle<RoleDialogueWindow> RoleDialogueUI; // created on first use

    // Makes the dialogue table's owner when there is none and starts its load.
    void Init();
    // The entry's texts, localised; empty (one log line) for a key without an entry.
    std::string getUnlockContent(const std::string& key) const;
    std::string getLockContent(const std::string& key) const;
    std::string getCompleteTaskContent(const std::string& key) const;
    std::string getDialogueContent(const std::string& key) const;
    // The bubble over player: the lock text for type 2, the unlock text for 1, the task text otherwise.
    // Nothing shows for a key without an entry.
    void showRoleDialogue(const std::string& key, int type, engine::Node* player);
    void HideRoleDialogue();

    // Forgets the windows and the table's owner (tests make a fresh engine each time).
    static void resetForTests();

private:
    const DialogueData* entry(const std::string& key) const;
    std::string localized(const std::string& key, std::string DialogueData::*field) const;
    static std::string getMultiLanguage(const std::string& key);
};
