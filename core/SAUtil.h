#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Node;
class RawImage;
class Sprite;
class Text;
} // namespace engine

// The motions every screen uses (slides, pops, fades, curved flights) and a few shared utilities.
// Each motion calls its callback once, when its tween or sequence completes; an absent callback is fine.
class SAUtil {
public:
    using Callback = std::function<void()>;

    // Windows (anchored positions, canvas units).
    static void MoveX(engine::Node* moveAbleDialogue, float startPos, float endPosX, float moveTime,
                      Callback Complete);
    static void MoveY(engine::Node* moveAbleDialogue, float startPosY, float _endYPos, float moveTime,
                      Callback moveComplete);
    static void MovePos(engine::Node* moveAbleDialogue, engine::Vec2 startPos, engine::Vec2 endPos,
                        float moveTime, Callback Complete);
    static void HideWindowMoveY(engine::Node* moveAbleDialogue, float startYOffset, float moveTime,
                                Callback moveComplete);
    // Zooms a window out of nothing to restScale (a window fitted to a short screen rests smaller).
    static void WindowScaleShow(engine::Node* moveAbleDialogue, float scaleTimer, Callback complete,
                                float restScale = 1.0f);
    static void HideWindowScale(engine::Node* moveAbleDialogue, float scaleTimer, Callback scaleComplete);
    static void DoScale(engine::Node* trans, engine::Vec3 target, float duration, Callback complete,
                        engine::EaseType ease);
    static void DoRotate(engine::Node* trans, float rotateTarget, float duration);

    // Colour fades.
    static void ColorFill(engine::Image* transSprite, float scalTimer, engine::Color color);
    static void ColorCLear(engine::Image* transSprite, float scalTimer);
    static void TextColorFill(engine::Text* text, engine::Color color, float scalTimer, float dealy);
    static void TextColorCLear(engine::Text* text, float scalTimer);

    // Curved flights along a quadratic Bezier curve (world positions).
    static void doBezierMove(engine::Node* trans, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                             float duration, int pointCount, engine::EaseType ease, Callback Complete,
                             float scaleAmount);
    static void doBezierMoveFlyStar(engine::Node* trans, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                    float duration, int pointCount, engine::EaseType ease, Callback Complete);
    static void doBezierMove2(engine::Node* trans, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                              float duration, int pointCount, engine::EaseType ease, Callback Complete,
                              float scale);
    // The curve sampled at t = i / pointCount for i = 1..pointCount (the start itself is not included).
    static std::vector<engine::Vec3> Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos,
                                                 engine::Vec3 endPos, int pointCount);

    // Utilities.
    static std::string FormatTime(float totalSeconds);
    static int DaysToTargetDate(const std::string& targetDate);
    static bool isWidthSreen();
    static bool IsIphoneXAbove();
    static std::string GetFolderInTemp(const std::string& folderName);
    static std::string GetFolderInPersist(const std::string& folderName);
    static std::string getJsonContent(const std::string& _filePath, const std::string& localFilePath);

    // Cached picture downloads, routines to run with startRoutine. The picture comes from
    // "thumbnail/" + cachedFolderName in the persistent data folder when cached there, else from url (and
    // is cached after a successful download from an http(s) URL). The file is url's last segment when that
    // is a plain file name, else a digest of url. A failure logs "RequestTexture Error" and keeps the view.
    static engine::Routine RequestTexture(std::string url, engine::Handle<engine::RawImage> thumbnail,
                                          std::string cachedFolderName);
    // As RequestTexture, into a sprite of the whole picture (pivot at its corner) set on thumbnail when
    // present; complete runs on success and failure alike. sprite is the routine's own slot: the caller's
    // pointer is not changed.
    static engine::Routine RequestSprit(std::string url, engine::Handle<engine::Image> thumbnail,
                                        std::string cachedFolderName, std::shared_ptr<engine::Sprite> sprite,
                                        Callback complete);

private:
    enum class FlightSpin { Local, World, None };
    static void bezierFlight(engine::Node* trans, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                             float duration, int pointCount, engine::EaseType ease, Callback Complete,
                             float scale, FlightSpin spin);
};
