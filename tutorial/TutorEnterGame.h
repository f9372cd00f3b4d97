#pragma once
#include "characters/FirstEnterGameInfo.h"
#include "core/YaSingleMono.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <optional>

namespace engine {
class Node;
}

// The guided first entry into the home, once per install: the tutorial camera frames the house while
// character 1 walks from shot to shot, plays an animation and tells a story at each, the camera gliding
// and zooming between them; then the main menu opens. The last instance created is the instance.
class TutorEnterGame : public YaSingleMono<TutorEnterGame> {
public:
    bool isStartTutor = false;
    std::optional<FirstEnterGameInfo> gameInfo; // the current step
    engine::Handle<engine::Node> obj;           // hidden while the tutorial runs (the menu)
    bool isFirstStep = false;
    bool isNeedMove = false;
    engine::Vec3 targetCameraPos;
    bool isNeedZoom = false;
    float targetZoom = 0;
    float moveSpeed = 1, zoomSpeed = 1;
    int32_t roleID = 1;

    // True once "tutorEnterGame" is stored (set when the tutorial starts).
    static bool IsCompletedEnterGameTutor();
    void StartTutor(engine::Node* _obj);

protected:
    // Fills the dialogue's question whether the tutorial runs.
    void awake() override;
    // The camera's glide and zoom, every frame after the updates.
    void lateUpdate() override;

private:
    void DoTutor();
    void OnMoveCompletedCallback();
    void OnAnimCompletedCallback();
    void OnDialogCompletedCallback();
    void OnCompletedCallback();
};
