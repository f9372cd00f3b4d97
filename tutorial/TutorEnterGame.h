#pragma once

// The guided first entry into the home. Here: whether it has been completed (stored "tutorEnterGame"),
// which the start-up, the opening story and the menu ask before they go on.
class TutorEnterGame {
public:
    static bool IsCompletedEnterGameTutor();
};
