#include "scenes/LevelScene.h"

#include "content/AudioMgr.h"
#include "content/ConfigRoot.h"
#include "content/DownloadProgress.h"
#include "home/BaseTools.h"
#include "level/BottomChip.h"
#include "level/Chip.h"
#include "level/ErrorMark.h"
#include "level/Game1FingerController.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "level/SearchLight.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/layout/HorizontalLayoutGroup.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/SpriteCache.h"

using namespace engine;

namespace {

// Longest wait for the A/B group before the catalogue starts with the default group.
constexpr double kGroupWaitSeconds = 5.0;
// Above the home canvas.
constexpr int kLevelSortingOrder = 10;

Image* addImage(Node* node, const char* sprite, bool takesTaps = false) {
    auto* image = node->addComponent<Image>();
    if (sprite) image->setSprite(SpriteCache::load(sprite));
    image->setRaycastTarget(takesTaps);
    return image;
}

Node* chip(Node* parent) {
    Node* n = Node::createUi("Chip", parent, {100, 100});
    addImage(n, nullptr, true);
    n->addComponent<Chip>()->collectParticle = LevelScene::collectParticleTemplate;
    return n;
}

Node* bottomChip(Node* parent) {
    Node* n = Node::createUi("BottomChip", parent, {GameController::slotSize, GameController::slotSize});
    n->setAnchors({0, 0.5f}, {0, 0.5f});
    addImage(n, "UI/itembar_slot");
    Node* show = Node::createUi("ShowImg", n, {160, 160});
    auto* picture = addImage(show, nullptr);
    picture->setPreserveAspect(true);
    Node* done = Node::createUi("CompleteImg", n, {150, 150});
    auto* check = addImage(done, "UI/icon_check");
    check->setFillMethod(Image::FillMethod::Radial360);
    check->setFillAmount(0);
    auto* slot = n->addComponent<BottomChip>();
    slot->showImg = picture;
    slot->completeImg = check;
    return n;
}

Node* errorMark(Node* parent) {
    // Map units: at the smallest zoom it shows about 80 canvas units across, 120 at its pop.
    Node* n = Node::createUi("ErrorMark", parent, {220, 220});
    addImage(n, "UI/wrong_mark");
    n->addComponent<ErrorMark>();
    return n;
}

Node* collectBurst(Node* parent) {
    Node* n = Node::createUi("CollectParticle", parent, {10, 10});
    auto* b = n->addComponent<ParticleBurst>();
    b->sprite = SpriteCache::load("UI/found_sparkle");
    b->count = 18;
    b->speedMin = 220;
    b->speedMax = 520;
    b->startSize = 60;
    b->endSize = 10;
    b->lifetimeMin = 0.35f;
    b->lifetimeMax = 0.7f;
    b->startColor = Color::rgba8(255, 240, 160);
    b->endColor = Color::rgba8(255, 190, 80, 0);
    return n;
}

Camera* homeCamera() {
    if (BaseTools* tools = BaseTools::Instance())
        if (Camera* cam = tools->MainSceneCamera.get()) return cam;
    return Camera::main();
}

Node* stretched(const char* name, Node* parent) {
    Node* n = Node::createUi(name, parent);
    n->stretchToParent();
    return n;
}

} // namespace

void LevelScene::registerTemplates(Engine& engine) {
    engine.registerTemplate(chipTemplate, chip);
    engine.registerTemplate(bottomChipTemplate, bottomChip);
    engine.registerTemplate(errorTemplate, errorMark);
    engine.registerTemplate(collectParticleTemplate, collectBurst);
}

void LevelScene::registerWith(Engine& engine) {
    engine.registerScene(name, build);
    registerTemplates(engine);
}

void LevelScene::build(Scene& scene) {
    Node* root = &scene.root();
    const int uiLayer = LayerMask::nameToLayer("UI");

    Node::create("EventSystem", root)->addComponent<EventSystem>();

    Node* canvasNode = Node::createUi("GameCanvas", root);
    canvasNode->setLayer(uiLayer);
    auto* canvas = canvasNode->addComponent<Canvas>();
    canvas->mode = Canvas::Mode::Camera;
    canvas->camera = homeCamera();
    canvas->sortingOrder = kLevelSortingOrder;
    canvas->layout();

    // The map's touch area: a clear picture over the screen that lets the map gestures see touches.
    Node* mapView = stretched("MapView", canvasNode);
    addImage(mapView, nullptr, true)->setColor(Color::rgba8(40, 36, 44));
    Node* pivot = Node::createUi("pivot", mapView, {4000, 4000});

    Node* ui = stretched("Game1UI", canvasNode);

    Node* topBar = Node::createUi("TopBar", ui, {1440, Game1FingerController::topBarNotch});
    topBar->setAnchors({0, 1}, {1, 1});
    topBar->setPivot({0.5f, 1});
    topBar->setSizeDelta({0, Game1FingerController::topBarNotch});
    addImage(topBar, nullptr)->setColor(Color::rgba8(60, 44, 70, 200));
    Node* progressBg = Node::createUi("ProgressBg", topBar, {840, 60});
    progressBg->setAnchors({0.5f, 0}, {0.5f, 0});
    progressBg->setPivot({0.5f, 0});
    progressBg->setAnchoredPosition({0, 60});
    addImage(progressBg, "UI/progress_bg");
    Node* fillNode = Node::createUi("Fill", progressBg, {0, GameController::progressHeight});
    fillNode->setAnchors({0, 0.5f}, {0, 0.5f});
    fillNode->setPivot({0, 0.5f});
    fillNode->setAnchoredPosition({20, 0});
    auto* fill = addImage(fillNode, "UI/progress_fill");

    Node* itemBar = Node::createUi("ItemBar", ui, {1440, Game1FingerController::bottomBarHeight});
    itemBar->setAnchors({0, 0}, {1, 0});
    itemBar->setPivot({0.5f, 0});
    itemBar->setSizeDelta({0, Game1FingerController::bottomBarHeight});
    addImage(itemBar, "UI/itembar_bg");
    Node* content = Node::createUi("Content", itemBar, {0, GameController::slotSize});
    content->setAnchors({0, 0.5f}, {0, 0.5f});
    content->setPivot({0, 0.5f});
    auto* row = content->addComponent<HorizontalLayoutGroup>();
    row->setPadding({40, 40, 0, 0});
    row->setSpacing(30);
    row->setChildAlignment(LayoutGroup::Alignment::MiddleLeft);
    row->setFitContentSize(true);

    Node* loading = Node::createUi("Loading", ui, {900, 120});
    addImage(loading, "UI/loading_bg");
    Node* progressNode = Node::createUi("ProgressNode", loading, {860, 80});
    auto* loadingFill = addImage(progressNode, "UI/loading_fill");
    loadingFill->setFillMethod(Image::FillMethod::Horizontal);
    loadingFill->setFillAmount(0);
    progressNode->addComponent<DownloadProgress>()->progressFill = loadingFill;
    loading->setActive(false);

    Node* focus = stretched("Focus", ui);
    auto* light = focus->addComponent<SearchLight>();
    light->setColor(Color(0, 0, 0, 0.5f));
    light->setRaycastTarget(false);
    focus->setActive(false);

    Node* scanBar = Node::createUi("ScanBar", ui, {1440, 120});
    scanBar->setActive(false);

    Node* sessionNode = Node::create("GameController", root);
    sessionNode->setActive(false);
    auto* session = sessionNode->addComponent<GameController>();
    session->UIController = ui;
    session->scanBar = scanBar;
    session->focus = focus;
    session->progressNode = progressNode;
    session->pivot = pivot;
    session->mapView = mapView;
    session->chipTemplate = chipTemplate;
    session->bottomChipTemplate = bottomChipTemplate;
    session->errorTemplate = errorTemplate;
    session->canvas = canvas;
    session->bottomBar = content;
    session->fillImage = fill;
    auto* fingers = sessionNode->addComponent<Game1FingerController>();
    fingers->controller = session;
    fingers->targetPivot = pivot;
    sessionNode->setActive(true);
}

Routine LevelScene::playFromHome() {
    const double since = Time::time();
    co_await until([since] {
        ConfigRoot* root = ConfigRoot::instance();
        return (root && !root->CurrentAB.empty()) || Time::time() - since > kGroupWaitSeconds;
    });
    LevelDataMgr::instance().Init();
    auto& engine = Engine::current();
    if (!engine.hasSceneBuilder(name)) {
        Log::warning("LevelScene", "the level scene is not registered; call LevelScene::registerWith");
        co_return;
    }
    engine.loadAdditive(name);
    if (BaseTools* tools = BaseTools::Instance()) tools->MainSceneActivite(false);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(2);
}
