#pragma once
#include "core/YaSingleMono.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AssetPackage;
class Canvas;
class GestureRecognizer;
class Image;
class Node;
class Text;
} // namespace engine
class Game1FingerController;
class Game1UIController;

// One play-through of a hidden-object level: downloads the level's package, builds the map, the
// items and the item bar, turns taps into collects and wrong taps, answers the hint buttons, and on
// the last find advances the level, pays one star and opens the finish screen.
class GameController : public YaSingleMono<GameController> {
public:
    static constexpr float introSeconds = 0.5f;   // zoom-out of the intro
    static constexpr float promptSeconds = 20.0f; // dynamic-hint countdown
    static constexpr int wrongTapsForPrompt = 3;
    static constexpr float progressWidth = 800.0f, progressHeight = 30.0f;
    static constexpr float slotSize = 200.0f;
    static constexpr float finishDelaySeconds = 0.5f;
    static constexpr const char* packagePath = "/resource/inookfind/test/Android/";

    // The session of the loaded level scene, or null.

    // Wiring of the scene.
    engine::Handle<engine::Node> UIController; // the level screen
    engine::Handle<engine::Node> scanBar;
    engine::Handle<engine::Node> focus;        // the focus overlay (its SearchLight darkens)
    engine::Handle<engine::Node> progressNode; // carries DownloadProgress; its parent shows while loading
    engine::Handle<engine::Node> pivot;        // the map root
    engine::Handle<engine::Node> mapView;      // the map's touch area, parent of the map root
    std::string chipTemplate, bottomChipTemplate, errorTemplate;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Node> bottomBar;
    engine::Handle<engine::Image> fillImage;
    engine::Handle<engine::Text> progressText; // "found / all" over the progress bar

    // State.
    std::string packageName, levelName;
    std::shared_ptr<engine::AssetPackage> myPackage;
    float mapWidth = 4000, mapHeight = 4000;
    engine::Handle<Game1FingerController> fingerController;
    int needCollectCount = 0;
    int curFindCount = 0;
    std::vector<engine::Handle<engine::Node>> allFIndItems; // uncollected, in level-file order
    std::vector<std::pair<std::string, engine::Handle<engine::Node>>> activeChips;
    engine::Handle<engine::Node> BG;
    float startTime = 0;
    float ShowDynamicAdsCD = promptSeconds;
    int errorCount = 0;
    bool showTutor = false;
    bool focusShow = false;

    void OnTap(engine::GestureRecognizer& gesture);
    // A hidden item's collect animation has ended.
    void CheckWin(engine::Node* rect);
    // Stores a won level: the next level number and its star, in one store transaction.
    static void recordWin();
    void HideFocus();
    void hideEffect(engine::Node* rect);
    // False when no item is left (nothing done).
    bool canClickScanBtn();
    bool canClickFindBtn();
    // Pans the map so the item is in the play area (duration seconds); false when it already is.
    bool MoveChipToViewport(engine::Node* rt, float duration);
    void MaskHilightItem(engine::Node* rt);
    void ShowTutor(engine::Node* target);
    void ShowFinishiUI();

    // The third uncollected item in file order (the tutorials' target), or null with fewer items.
    engine::Node* thirdItem() const;
    // The find target: the earliest uncollected item, or null.
    engine::Node* firstRemainingItem() const;
    // The intro has ended and the map takes gestures.
    bool isPlayable() const { return playable_; }
    bool isWon() const { return won_; }
    // A replay of a won level (LevelReplayMgr): no star, no change of the level number, its own events.
    bool isReplay() const { return replayLevel_ > 0; }
    // The layout the items are at: 0 the level file's own, k its k-th replay layout.
    int layout() const { return layout_; }
    // Where the level's package came from; None until it has come.
    enum class PackageSource { None, Cache, Server, Packaged };
    PackageSource packageSource() const { return packageSource_; }
    // The package or the level file failed and the load-failure path ran.
    bool loadFailed() const { return loadFailed_; }
    // Lays out an already opened package (what the download leads to).
    bool GameInit(std::shared_ptr<engine::AssetPackage> package);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine startSession();
    engine::Routine findRoutine(engine::Handle<engine::Node> target);
    bool BuildLevel();
    void refreshProgress();
    void failLoad(const std::string& why);
    void setTapParticles(bool on);
    // Null (logged) when the level screen lacks its controller.
    Game1UIController* levelScreen() const;
    // The curtain.
    void playSwitchSceneAnimOpen();

    bool playable_ = false, won_ = false, loadFailed_ = false;
    PackageSource packageSource_ = PackageSource::None;
    int replayLevel_ = 0; // the replayed level's number; 0 in a normal play
    int layout_ = 0;
};
