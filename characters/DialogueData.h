#pragma once
#include <cstdint>
#include <string>

// One entry of the dialogue table; the texts are localisation keys.
struct DialogueData {
    std::string id;
    std::string unlockText;       // bubble at an unlocked piece and for taps (type 1)
    std::string lockText;         // bubble at a locked piece (type 2)
    std::string dialogueContent;  // story: sentences separated by "|"
    std::string completeTaskText; // bubble after a task's completion (type 3 and any other)
    int32_t type = 0;
};
