#include "tutorial/TutorEnterGame.h"

#include "platform/settings/Settings.h"

bool TutorEnterGame::IsCompletedEnterGameTutor() {
    return engine::Settings::current().getInt("tutorEnterGame", 0) != 0;
}
