#pragma once
#include "characters/DialogueData.h"

#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class DialogueDataMgr;
class DialogueWindow;
class RoleDialogueWindow;

// Turns dialogue keys into localised text and drives the story window and the characters' speech
// bubble. One per run.
class DialogueMgr {
public:
    static DialogueMgr& Instance();

    engine::Handle<DialogueDataMgr> dataMgr;
    engine::Handle<DialogueWindow> dialogueUI;         // the story window, created on first use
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
    // The story of key, then _action in the first-entry tutorial (outside it the window's close returns
    // to the menu). A key without an entry shows nothing and closes at once, as if it had been read.
    void ShowDialogueUI(const std::string& key, std::function<void()> _action);
    void HideDialogueUI();
    // Destroys the story window now; the next story makes a new one.
    void DestoryObj();

    // Forgets the windows and the table's owner (tests make a fresh engine each time).
    static void resetForTests();

    // Whether the first-entry tutorial is running (its camera frames the story, and the story's
    // close calls it back instead of returning to the menu). The tutorial, a floor above, fills it
    // as it wakes, reading its instance of the moment; unfilled it answers no, as without a tutorial.
    static inline std::function<bool()> TutorRunning;
    static bool tutorRunning() { return TutorRunning && TutorRunning(); }

private:
    const DialogueData* entry(const std::string& key) const;
    std::string localized(const std::string& key, std::string DialogueData::*field) const;
    static std::string getMultiLanguage(const std::string& key);
};
