#include "level/GameController.h"

#include "content/AudioMgr.h"
#include "content/DownloadProgress.h"
#include "content/LanaguageManager.h"
#include "core/AnimMgr.h"
#include "core/ComfortSettings.h"
#include "core/EventMgr.h"
#include "core/GameDataMgr.h"
#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "level/BottomChip.h"
#include "level/Chip.h"
#include "level/ClickParticle.h"
#include "level/ErrorMark.h"
#include "level/Game1FingerController.h"
#include "level/Game1UIController.h"
#include "level/LevelDataMgr.h"
#include "level/LevelPackages.h"
#include "level/LevelReplayMgr.h"
#include "level/LoadLevelJson.h"
#include "level/ScanItem.h"
#include "monetisation/ADController.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/WorkerPool.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/net/AssetPackage.h"
#include "platform/net/ImageHeader.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tutorial/Focus.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorMgr.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kTag = "GameController";

// Decoded pixels a level may hold when the build settings name no "levelPixelBudget": 32 M pixels
// (128 MB of RGBA), several times the largest level of the game.
constexpr std::int64_t kDefaultLevelPixelBudget = std::int64_t{32} << 20;
// Enough of a picture's start to hold its PNG or JPEG size.
constexpr std::size_t kPictureHeadBytes = 64 << 10;

std::int64_t levelPixelBudget() {
    const int configured = BuildSettings::instance().integer("levelPixelBudget", 0);
    return configured > 0 ? configured : kDefaultLevelPixelBudget;
}

// The map's picture at half its width and height, where the package has one: drawn while the map shows
// at half its size or less.
constexpr const char* kHalfMapName = "background_half";

// A picture's entry: the PNG, or a JPEG of that name where the package has no PNG (opaque pictures such
// as the map, which decode faster so).
std::string pictureEntry(const AssetPackage& package, const std::string& levelName, const std::string& name) {
    std::string png = LoadLevelJson::itemPicturePath(levelName, name);
    if (package.contains(png)) return png;
    std::string jpeg = png.substr(0, png.size() - 4) + ".jpg";
    return package.contains(jpeg) ? jpeg : png;
}

// The level's picture entries: every item's, then the half-size map's when the package has one.
std::vector<std::string> pictureEntries(const AssetPackage& package, const std::string& levelName) {
    std::vector<std::string> entries;
    entries.reserve(LoadLevelJson::levelData.size() + 1);
    for (const auto& [name, r] : LoadLevelJson::levelData)
        entries.push_back(pictureEntry(package, levelName, name));
    if (std::string half = pictureEntry(package, levelName, kHalfMapName); package.contains(half))
        entries.push_back(std::move(half));
    return entries;
}

// The half-size map joins the map when it is half its size (rounded either way); else it is left out.
void attachHalfMap(Texture& map, std::shared_ptr<Texture> half, const std::string& levelName) {
    auto halves = [](int full, int part) { return part == full / 2 || part == (full + 1) / 2; };
    if (!halves(map.width(), half->width()) || !halves(map.height(), half->height())) {
        Log::warning(kTag, "the half-size map of " + levelName + " is " + std::to_string(half->width()) +
                               " x " + std::to_string(half->height()) + ", not half of " +
                               std::to_string(map.width()) + " x " + std::to_string(map.height()) +
                               "; the map is drawn from itself alone");
        return;
    }
    map.setHalfSize(std::move(half));
}

// What the level's pictures decode to, from their headers. A picture that is missing or has no readable
// header counts nothing here: its own decode refuses it.
std::int64_t decodedPixels(const AssetPackage& package, const std::string& levelName) {
    std::int64_t total = 0;
    for (const std::string& entry : pictureEntries(package, levelName)) {
        const auto head = package.readHead(entry, kPictureHeadBytes);
        if (const auto header = head ? ImageHeader::read(*head) : std::nullopt)
            total += std::int64_t{header->width()} * header->height();
    }
    return total;
}

// The pictures of these entries, decoded side by side on the worker threads (the package is read here:
// it is not to be read from two threads). A picture that fails is decoded again here, which logs why.
std::vector<std::shared_ptr<Texture>> decodePictures(const AssetPackage& package,
                                                     const std::vector<std::string>& entries) {
    std::vector<std::optional<std::string>> bytes;
    bytes.reserve(entries.size());
    for (const std::string& entry : entries)
        bytes.push_back(package.readBytes(entry));
    std::vector<std::shared_ptr<Texture>> textures(entries.size());
    auto span = [&bytes](std::size_t i) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes[i]->data()),
                                             bytes[i]->size());
    };
    WorkerPool::shared().forEach(entries.size(), [&](std::size_t i) {
        std::string error;
        if (bytes[i]) textures[i] = Texture::decodeBytes(span(i), entries[i], error);
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (bytes[i] && !textures[i]) textures[i] = Texture::loadBytes(span(i), entries[i]);
    return textures;
}

// The analytics properties of a replay: the level, its number and the layout shown.
OrbSDK::PropertyMap replayProperties(const std::string& levelName, int number, int layout) {
    OrbSDK::PropertyMap properties;
    properties["id"] = levelName;
    properties["sequence"] = number;
    properties["layout"] = layout;
    return properties;
}

} // namespace

void GameController::awake() {
    YaSingleMono::awake();
}

void GameController::start() {
    allFIndItems.clear();
    startRoutine(startSession());
}

void GameController::update() {
    // From the moment the session exists, downloads included.
    ShowDynamicAdsCD -= Time::deltaTime();
    if (ShowDynamicAdsCD <= 0) {
        EventMgr::ShowDynamicAd.raise();
        ShowDynamicAdsCD = promptSeconds;
    }
}

void GameController::onDestroy() {
    setTapParticles(true);
    if (myPackage) myPackage->unload();
    YaSingleMono::onDestroy();
}

void GameController::setTapParticles(bool on) {
    for (Scene* scene : Engine::current().scenes()) {
        std::vector<ClickParticle*> found;
        scene->root().getComponentsInChildren(found, true);
        for (ClickParticle* p : found)
            p->needShow = on;
    }
}

Routine GameController::startSession() {
    auto& levels = LevelDataMgr::Instance();
    levels.Init();
    // The catalogue may still be on its way when the play starts.
    if (!levels.gamelevels && !levels.loadFinished)
        co_await until(
            [] { return LevelDataMgr::Instance().gamelevels || LevelDataMgr::Instance().loadFinished; });
    // A replay asked for by the replay panel is this session's; the next one plays on as usual.
    replayLevel_ = std::exchange(LevelReplayMgr::Instance().replayLevel, 0);
    packageName = isReplay() ? LevelDataMgr::Instance().GetLevelName(replayLevel_)
                             : LevelDataMgr::Instance().GetCurLevelName();
    setTapParticles(false);
    if (packageName.empty()) {
        failLoad("no level name: the level catalogue did not load");
        co_return;
    }

    Node* progress = progressNode.get();
    DownloadProgress* download = progress ? progress->getComponent<DownloadProgress>() : nullptr;
    // A package kept from an earlier download plays without the network; one on its way in the background
    // is waited for, on the progress bar, rather than fetched twice.
    if (LevelPackages::isFetching(packageName)) {
        if (progress && progress->parent()) progress->parent()->setActive(true);
        while (LevelPackages::isFetching(packageName)) {
            if (Image* fill = download ? download->progressFill.get() : nullptr)
                fill->setFillAmount(std::max(0.0f, LevelPackages::fetchProgress(packageName)));
            co_await nextFrame();
        }
    }
    using Source = PackageSource;
    std::shared_ptr<AssetPackage> package = LevelPackages::fromCache(packageName);
    Source source = Source::Cache;
    if (!package) {
        if (progress && progress->parent()) progress->parent()->setActive(true);
        if (download) {
            package = co_await download->StartAsyncResources(LevelPackages::url(packageName));
        } else {
            Log::warning(kTag, "the level scene has no DownloadProgress on its progress node; wire one");
        }
        source = Source::Server;
    }
    if (!package) {
        package = LevelPackages::packagedCopy(packageName);
        source = Source::Packaged;
    }
    if (!package) {
        Log::line("assetBundle==null");
        failLoad("");
        co_return;
    }
    packageSource_ = source;
    const char* from[] = {"", "the package cache", "the server", "the copy packaged with the game"};
    Log::info(kTag, "playing " + packageName + " from " + from[int(source)]);
    std::shared_ptr<AssetPackage> kept = package;
    // Only a package that builds a level is kept, and a kept one that no longer does is dropped.
    if (GameInit(std::move(package))) {
        if (source == Source::Server) LevelPackages::keep(*kept);
    } else if (source == Source::Cache) {
        LevelPackages::cache().remove(packageName);
    }
}

bool GameController::GameInit(std::shared_ptr<AssetPackage> package) {
    myPackage = std::move(package);
    if (Node* progress = progressNode.get(); progress && progress->parent())
        progress->parent()->setActive(false);
    levelName = packageName;
    if (LoadLevelJson::LoadLevel(levelName, *myPackage) != 0) {
        failLoad("the level file of " + levelName + " was rejected");
        return false;
    }
    if (const std::string reason = LoadLevelJson::unplayableReason(); !reason.empty()) {
        failLoad("the level file of " + levelName + " " + reason);
        return false;
    }
    // A replay moves the items to another layout; a package without any replays the one it has.
    if (isReplay()) {
        layout_ = LevelReplayMgr::PickLayout(levelName, 1 + int(LoadLevelJson::layouts.size()));
        if (layout_ > 0) LoadLevelJson::UseLayout(std::size_t(layout_ - 1));
    } else {
        LevelReplayMgr::playedOwnLayout(levelName);
    }
    const Rect* background = LoadLevelJson::find("background");
    mapWidth = background->width;
    mapHeight = background->height;
    // Each picture is bounded by itself; the level as a whole is bounded before anything is decoded.
    if (const std::int64_t pixels = decodedPixels(*myPackage, levelName), budget = levelPixelBudget();
        pixels > budget) {
        failLoad("the pictures of " + levelName + " decode to " + std::to_string(pixels) +
                 " pixels, over the budget of " + std::to_string(budget) +
                 " (make them smaller, or raise \"levelPixelBudget\" in the build settings)");
        return false;
    }

    fingerController = node().getComponent<Game1FingerController>();
    if (Game1FingerController* fingers = fingerController.get()) {
        fingers->setEnabled(false);
        fingers->mapWidth = mapWidth;
        fingers->mapHeight = mapHeight;
    }
    if (!BuildLevel()) return false;

    startTime = float(Time::time());
    if (isReplay()) {
        TGAEvent::TrackEvent("level_replay_start", replayProperties(levelName, replayLevel_, layout_));
    } else {
        OrbSDK::PropertyMap properties;
        properties["id"] = levelName;
        properties["sequence"] = LevelDataMgr::Instance().getCurrentLevelIndex();
        TGAEvent::TrackEvent("level_start", properties);
    }
    playSwitchSceneAnimOpen();
    return true;
}

bool GameController::BuildLevel() {
    Node* root = pivot.get();
    Canvas* levelCanvas = canvas.get();
    if (!root || !levelCanvas) {
        failLoad("the level scene lacks its map root or canvas");
        return false;
    }
    activeChips.clear();
    needCollectCount = 0;
    root->setSize({mapWidth, mapHeight});
    auto& engine = Engine::current();
    const std::vector<std::string> entries = pictureEntries(*myPackage, levelName);
    auto textures = decodePictures(*myPackage, entries);
    std::shared_ptr<Texture> halfMap =
        entries.size() > LoadLevelJson::levelData.size() ? textures.back() : nullptr;
    std::size_t index = 0;
    for (const auto& [name, r] : LoadLevelJson::levelData) {
        auto& texture = textures[index++];
        // A missing entry leaves the item without a picture, as before.
        auto sprite = texture ? Sprite::whole(texture, name) : nullptr;
        Node* item = engine.instantiate(chipTemplate, root);
        if (!item) {
            failLoad("no item template " + chipTemplate);
            return false;
        }
        item->setName(name);
        if (auto* image = item->getComponent<Image>()) image->setSprite(sprite);
        item->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        item->setAnchoredPosition({r.x - mapWidth / 2, r.y - mapHeight / 2});
        item->setSize({r.width, r.height});
        item->setLocalScale({1, 1, 1});
        if (name == "background") {
            if (texture && halfMap) attachHalfMap(*texture, std::move(halfMap), levelName);
            item->setAsFirstSibling();
            if (auto* image = item->getComponent<Image>()) image->setRaycastTarget(false);
            if (auto* chip = item->getComponent<Chip>()) chip->destroy();
            BG = item;
            // The replay list shows the room it was won in.
            if (texture) LevelReplayMgr::keepThumbnail(levelName, *texture);
            continue;
        }
        needCollectCount += 1;
        Node* slotNode = engine.instantiate(bottomChipTemplate, bottomBar.get());
        BottomChip* slot = slotNode ? slotNode->getComponent<BottomChip>() : nullptr;
        if (slot) {
            slot->Init(this, sprite);
            slotNode->setSize({slotSize, slotSize});
            slotNode->setLocalPosition({0, 0, 0});
            slotNode->setLocalScale({1, 1, 1});
        }
        if (auto* chip = item->getComponent<Chip>()) chip->Init(this, false, slot);
        allFIndItems.push_back(item);
        activeChips.emplace_back(name, item);
    }
    curFindCount = 0;
    refreshProgress();

    // At rest the map fills the play area between the bars on every screen shape; zoomed all the way
    // in, every item shows large enough to tap.
    const float scaleFactor = levelCanvas->scaleFactor();
    Game1FingerController* fingers = fingerController.get();
    if (fingers) fingers->canvasScaler = scaleFactor;
    const float minScale = fingers ? fingers->RestZoom() : float(Screen::width()) / mapWidth / scaleFactor;
    float smallestItem = 0;
    for (const auto& [name, r] : LoadLevelJson::levelData)
        if (name != "background" && (smallestItem == 0 || std::min(r.width, r.height) < smallestItem))
            smallestItem = std::min(r.width, r.height);
    float maxScale = Game1FingerController::maxZoomRatio * minScale;
    if (smallestItem > 0) maxScale = std::max(maxScale, Game1FingerController::minItemShown / smallestItem);
    root->setAnchoredPosition(fingers ? fingers->RestPosition() : Vec2{0, 0});
    root->setLocalScale({maxScale, maxScale, maxScale});
    Handle<GameController> self(this);
    // A camera glide: with reduced motion the map is at once where it lands (the wait stays the same).
    Tweens::scale(*root, {minScale, minScale, minScale}, introSeconds)
        ->setMotion(Motion::Glide)
        ->onComplete([self, minScale, maxScale, scaleFactor] {
            if (!self) return;
            if (Game1FingerController* fingers = self->fingerController.get()) {
                fingers->setEnabled(true);
                fingers->minScale = minScale;
                fingers->maxScale = maxScale;
                fingers->curZoomFactor = minScale;
                fingers->targetZoomScale = minScale;
                fingers->canvasScaler = scaleFactor;
            }
            self->playable_ = true;
            // With fewer than three items the hooks that address the third one are skipped.
            if (Node* third = self->thirdItem()) self->ShowTutor(third);
        });
    return true;
}

void GameController::refreshProgress() {
    if (Text* count = progressText.get())
        count->setText(std::to_string(curFindCount) + " / " + std::to_string(needCollectCount));
    Image* fill = fillImage.get();
    if (!fill) return;
    const float share = needCollectCount > 0 ? float(curFindCount) / float(needCollectCount) : 0.0f;
    fill->node().setSize({share * progressWidth, progressHeight});
}

Node* GameController::thirdItem() const {
    return allFIndItems.size() >= 3 ? allFIndItems[2].get() : nullptr;
}

Node* GameController::firstRemainingItem() const {
    for (const auto& item : allFIndItems)
        if (item) return item.get();
    return nullptr;
}

void GameController::hideEffect(Node* rect) {
    if (TutorMgr* guide = TutorMgr::Instance(); showTutor && guide) guide->HideTutor();
    if (auto* scan = scanBar ? scanBar->getComponent<ScanItem>() : nullptr; scan && rect)
        scan->FoudItem(rect->name());
}

void GameController::OnTap(GestureRecognizer& gesture) {
    Node* bg = BG.get();
    Canvas* levelCanvas = canvas.get();
    Node* root = pivot.get();
    const Vec2 at = gesture.screenPosition();
    if (!bg || !levelCanvas || !root || !levelCanvas->rectContainsScreenPoint(*bg, at)) return;
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySoundByName(ErrorMark::missSound);
    if (Node* mark = Engine::current().instantiate(errorTemplate, root)) {
        mark->setLocalScale({0, 0, 0});
        const Vec2 world = levelCanvas->screenToWorld(at);
        mark->setPosition({world.x, world.y, root->position().z});
        if (auto* error = mark->getComponent<ErrorMark>()) error->show();
    }
    errorCount += 1;
    if (errorCount >= wrongTapsForPrompt) {
        EventMgr::ShowDynamicAd.raise();
        ShowDynamicAdsCD = promptSeconds;
        errorCount = 0;
    }
}

void GameController::CheckWin(Node* rect) {
    ShowDynamicAdsCD = promptSeconds;
    errorCount = 0;
    std::erase_if(allFIndItems, [rect](const Handle<Node>& n) { return !n || n.get() == rect; });
    if (rect) std::erase_if(activeChips, [rect](const auto& entry) { return entry.first == rect->name(); });
    if (curFindCount == 0) {
        if (ADController* ads = ADController::Instance()) ads->totalCount += 1;
    }
    curFindCount += 1;
    refreshProgress();
    if (curFindCount != needCollectCount) return;

    won_ = true;
    auto& levels = LevelDataMgr::Instance();
    if (isReplay()) {
        // The level was won before: no star, and the level number stays.
        invoke(finishDelaySeconds, [this] { ShowFinishiUI(); });
        OrbSDK::PropertyMap properties = replayProperties(levelName, replayLevel_, layout_);
        properties["duration"] = float(Time::time()) - startTime;
        TGAEvent::TrackEvent("level_replay_complete", properties);
        LevelPackages::prefetch(levels.GetCurLevelName());
        return;
    }
    recordWin();
    // The next level downloads while the finish screen plays, so it starts without the network.
    LevelPackages::prefetch(levels.GetCurLevelName());
    invoke(finishDelaySeconds, [this] { ShowFinishiUI(); });
    OrbSDK::PropertyMap properties;
    properties["id"] = levelName;
    properties["sequence"] = levels.getCurrentLevelIndex();
    properties["duration"] = float(Time::time()) - startTime;
    TGAEvent::TrackEvent("level_complete", properties);
}

void GameController::recordWin() {
    Settings::Transaction win;
    LevelDataMgr::Instance().levelFinish();
    auto& data = GameDataMgr::Instance();
    data.Init();
    data.addStar(1);
}

bool GameController::canClickScanBtn() {
    if (allFIndItems.empty()) return false;
    if (auto* scan = scanBar ? scanBar->getComponent<ScanItem>() : nullptr)
        scan->StartMove(activeChips, pivot.get());
    else
        Log::warning(kTag, "the scan bar has no ScanItem; the scan shows nothing");
    return true;
}

bool GameController::canClickFindBtn() {
    if (allFIndItems.empty()) return false;
    startRoutine(findRoutine(firstRemainingItem()));
    return true;
}

Routine GameController::findRoutine(Handle<Node> target) {
    if (!target) co_return;
    MoveChipToViewport(target.get(), 1.0f);
    auto* chip = target->getComponent<Chip>();
    if (chip && chip->CheckVisible())
        co_await nextFrame();
    else
        co_await seconds(1.0);
    if (target) MaskHilightItem(target.get());
}

bool GameController::MoveChipToViewport(Node* rt, float duration) {
    Game1FingerController* fingers = fingerController.get();
    Node* root = pivot.get();
    if (!rt || !fingers || !root) return false;
    if (fingers->IsRtInsideScreen(*rt)) return false;
    // The item's offset from the map root's centre as the player sees it (map units times the zoom),
    // so the map root moves by what brings the item to the rest point.
    const Vec2 shown = rt->anchoredPosition() * root->localScale().x;
    Tweens::kill(*root);
    Tweens::anchorPos(*root, fingers->ClampPosition(fingers->RestPosition() - shown), duration)
        ->setMotion(Motion::Glide);
    return true;
}

void GameController::MaskHilightItem(Node* rt) {
    focusShow = true;
    auto* spotlight = focus ? focus->getComponent<Focus>() : nullptr;
    if (!rt || !spotlight) return;
    const float side = rt->size().y;
    // The safe highlights add the rings around the hole: a shape that marks the item whatever its colours.
    const bool rings = ComfortSettings::isOn(ComfortSettings::Option::ColourSafe);
    spotlight->Show(rt->position(), {side, side}, nullptr, nullptr, rings);
}

void GameController::HideFocus() {
    focusShow = false;
    if (auto* spotlight = focus ? focus->getComponent<Focus>() : nullptr)
        spotlight->Hide();
    else if (Node* overlay = focus.get())
        overlay->setActive(false);
}

void GameController::ShowTutor(Node* target) {
    // A replayed level was won before: its guides are over.
    if (isReplay()) return;
    auto& settings = Settings::current();
    TutorMgr* guide = TutorMgr::Instance();
    const int level = LevelDataMgr::Instance().getCurrentLevelIndex();
    if (level == 1) {
        if (!settings.hasKey(SettingKeys::HuntPlayTutor1)) {
            Node* third = thirdItem();
            if (!third) return;
            TGAEvent::TrackGuide(2);
            settings.set(SettingKeys::HuntPlayTutor1, 1);
            auto* chip = third->getComponent<Chip>();
            if (BottomChip* slot = chip ? chip->bottomChip.get() : nullptr) {
                slot->EnableClick();
                if (guide)
                    guide->ShowArrowWithDialogueTutor(&slot->node(), slot->node().size(),
                                                      LanaguageManager::Localize("UI_guide_dialogue2"),
                                                      nullptr, {300, 270}, 600, TutorArrow::FaceBot);
            }
        } else if (settings.get(SettingKeys::HuntPlayTutor2) == 0) {
            if (!target) return;
            TGAEvent::TrackGuide(3);
            showTutor = true;
            settings.set(SettingKeys::HuntPlayTutor2, 1);
            if (guide)
                guide->ShowArrowTutor(target, {200, 200}, {300, 240}, nullptr, {0, 0}, TutorArrow::FaceUp,
                                      true);
        } else {
            showTutor = false;
        }
    } else if (level == 2 && !settings.hasKey(SettingKeys::FindBtnTutor)) {
        TGAEvent::TrackGuide(6);
        auto* screen = UIController ? UIController->getComponent<Game1UIController>() : nullptr;
        if (Node* button = screen ? screen->findBtn.get() : nullptr; button && guide) {
            const Image* picture = button->getComponent<Image>();
            guide->ShowArrowWithDialogueTutor(
                button, button->size(), LanaguageManager::Localize("UI_guide_dialogue4"),
                picture ? picture->sprite() : nullptr, {300, 200}, 600, TutorArrow::FaceBot);
        }
    }
}

void GameController::ShowFinishiUI() {
    if (Game1UIController* screen = levelScreen()) screen->showFinishPanel();
}

void GameController::failLoad(const std::string& why) {
    if (!why.empty()) Log::warning(kTag, why + "; the level cannot be played");
    loadFailed_ = true;
    if (Node* progress = progressNode.get(); progress && progress->parent())
        progress->parent()->setActive(false);
    TGAEvent::TrackEvent("level_loadfail");
    playSwitchSceneAnimOpen();
    if (Game1UIController* screen = levelScreen()) screen->showLevelFailPanel();
}

Game1UIController* GameController::levelScreen() const {
    Game1UIController* screen = UIController ? UIController->getComponent<Game1UIController>() : nullptr;
    if (!screen) Log::warning(kTag, "the level screen has no Game1UIController; wire one on UIController");
    return screen;
}

void GameController::playSwitchSceneAnimOpen() {
    if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimOpen();
}
