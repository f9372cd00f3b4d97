#include "scenes/LevelScene.h"

#include "characters/BaseTools.h"
#include "content/DownloadProgress.h"
#include "content/LocalizedText.h"
#include "core/ColourSafeImage.h"
#include "core/LeftHandedMirror.h"
#include "core/PrefebSpawner.h"
#include "level/BottomChip.h"
#include "level/Chip.h"
#include "level/DynamicBtn.h"
#include "level/ErrorMark.h"
#include "level/FailedWindowUI.h"
#include "level/FindBtn.h"
#include "level/FinishUI.h"
#include "level/Game1FingerController.h"
#include "level/Game1UIController.h"
#include "level/GameController.h"
#include "level/GiftBtn.h"
#include "level/GiftPanel.h"
#include "level/LevelLoadFailWindow.h"
#include "level/Magnifier.h"
#include "level/ScanBtn.h"
#include "level/ScanItem.h"
#include "level/SettingUI.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/layout/HorizontalLayoutGroup.h"
#include "platform/layout/ScrollRect.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loupe.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/SceneParts.h"
#include "tutorial/Focus.h"
#include "tutorial/SearchLight.h"

#include <algorithm>

using namespace engine;

namespace {

// Above the home canvas.
constexpr int kLevelSortingOrder = 10;

// The second look of a highlight for colour-blind-safe highlights (the node's picture shows plain first).
void colourSafe(Node* n, const char* plain, const char* safe, Color plainColor = Color::white(),
                Color safeColor = Color::white(), Node* safeOnly = nullptr) {
    auto* look = n->addComponent<ColourSafeImage>();
    look->plainSprite = plain;
    look->safeSprite = safe;
    look->plainColor = plainColor;
    look->safeColor = safeColor;
    if (safeOnly) look->safeOnly.emplace_back(safeOnly);
    look->refresh();
}

Node* chip(Node* parent) {
    Node* n = Node::createUi("Chip", parent, {100, 100});
    SceneParts::picture(n, nullptr, true);
    n->addComponent<Chip>()->collectParticle = LevelScene::collectParticleTemplate;
    return n;
}

Node* bottomChip(Node* parent) {
    Node* n = Node::createUi("BottomChip", parent, {GameController::slotSize, GameController::slotSize});
    n->setAnchors({0, 0.5f}, {0, 0.5f});
    SceneParts::picture(n, "UI/itembar_slot");
    Node* show = Node::createUi("ShowImg", n, {160, 160});
    auto* picture = SceneParts::picture(show, nullptr);
    picture->setPreserveAspect(true);
    Node* done = Node::createUi("CompleteImg", n, {150, 150});
    auto* check = SceneParts::picture(done, "UI/icon_check");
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
    SceneParts::picture(n, "UI/wrong_mark");
    colourSafe(n, "UI/wrong_mark", "UI/wrong_mark_cvd");
    n->addComponent<ErrorMark>();
    return n;
}

Node* collectBurst(Node* parent) {
    Node* n = Node::createUi("CollectParticle", parent, {10, 10});
    auto* b = n->addComponent<ParticleBurst>();
    b->sprite = SpriteCache::load("UI/found_sparkle");
    // Bright enough to read on a busy map (it bursts over the item), gone before the item flies.
    b->count = 18;
    b->speedMin = 240;
    b->speedMax = 560;
    b->startSize = 70;
    b->endSize = 10;
    b->lifetimeMin = 0.3f;
    b->lifetimeMax = 0.5f;
    b->startColor = Color::rgba8(255, 255, 230);
    b->endColor = Color::rgba8(255, 200, 70, 0);
    return n;
}

Node* stretched(const char* name, Node* parent) {
    Node* n = Node::createUi(name, parent);
    n->stretchToParent();
    return n;
}

// The windows that end a level, and the level screen's own buttons.
constexpr const char* kFinishTemplate = "Game/FinishUI";
constexpr const char* kFailedTemplate = "Game/FailedWindow";
constexpr const char* kLoadFailTemplate = "Game/LevelLoadFail";
constexpr const char* kScanHighlightTemplate = "Game/ScanHighlight";

Button* button(const char* name, Node* parent, const char* sprite, Vec2 size, Vec2 at) {
    Node* n = Node::createUi(name, parent, size);
    n->setAnchoredPosition(at);
    SceneParts::picture(n, sprite, true);
    return n->addComponent<Button>();
}

Text* label(Node* parent, const char* key, int fontSize, Color color, Vec2 size, Vec2 at = {0, 0}) {
    Node* n = Node::createUi("Text", parent, size);
    // Inactive while the key is set: the label looks its text up when it is enabled.
    n->setActive(false);
    n->setAnchoredPosition(at);
    auto* text = n->addComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(Text::Align::MiddleCenter);
    if (key) n->addComponent<LocalizedText>()->key = key;
    n->setActive(true);
    return text;
}

Node* skeleton(const char* name, Node* parent, const char* path, Vec2 at) {
    Node* n = Node::createUi(name, parent, {600, 600});
    n->setAnchoredPosition(at);
    // Loaded here: a dataPath left for start would be read after initialize overwrote it.
    n->addComponent<SkeletonGraphic>()->initialize(path);
    return n;
}

// A dark backdrop over the whole screen that keeps taps off the map.
Node* windowRoot(const char* name, Node* parent) {
    Node* n = stretched(name, parent);
    SceneParts::picture(n, "UI/mask_dark", true);
    return n;
}

// The finish screen's body, top to bottom, canvas units from its centre: the title, the big star, Mira
// (her feet), continue, the gift with its caption. kFinishHeight holds them all.
constexpr float kFinishHeight = 1860;
constexpr float kFinishTitleY = 800, kFinishStarY = 555, kFinishRoleY = -390, kFinishContinueY = -500,
                kFinishGiftY = -710, kFinishCaptionBelow = 160;
// Kept free above the body for the top bar and the star counter, and below it.
constexpr float kFinishCounterTop = 20, kFinishCounterHeight = 130, kFinishTopRoom = 560,
                kFinishBottomRoom = 40;

Node* finishWindow(Node* parent) {
    Node* n = windowRoot("FinishUI", parent);
    auto* finish = n->addComponent<FinishUI>();
    // The body fills the room between the star counter and the bottom edge; on a short screen (a
    // tablet) its parts shrink together so that none covers another.
    const float screenHeight = Canvas::height();
    const float room = screenHeight - kFinishTopRoom - kFinishBottomRoom;
    const float fit = std::clamp(room / kFinishHeight, 0.1f, 1.0f);
    Node* body = Node::createUi("moveParent", n, {1440, kFinishHeight});
    body->setAnchoredPosition({0, (kFinishBottomRoom - kFinishTopRoom) / 2});
    auto place = [fit](Node* part, float y) {
        part->setAnchoredPosition({part->anchoredPosition().x, y * fit});
        part->setLocalScale({fit, fit, 1});
        return part;
    };
    Node* rays = Node::createUi("Rays", body, {1300, 1300});
    SceneParts::picture(rays, "UI/finish_rays");
    place(rays, (kFinishStarY + kFinishRoleY) / 2 + 200);
    place(&label(body, "UI_finish_title", 96, Color::white(), {1200, 160})->node(), kFinishTitleY);
    finish->roleAnim = place(skeleton("roleAnim", body, "Skeleton/finish_role", {0, 0}), kFinishRoleY)
                           ->getComponent<SkeletonGraphic>();
    finish->starAnim = place(skeleton("starAnim", body, "Skeleton/finish_star", {0, 0}), kFinishStarY)
                           ->getComponent<SkeletonGraphic>();
    Text* replayText = label(body, "UI_replay_done", 64, Color::white(), {1100, 320});
    replayText->setWrap(true);
    replayText->node().setName("ReplayText");
    finish->replayText = place(&replayText->node(), kFinishStarY);
    replayText->node().setActive(false);
    Button* go = button("continueBtn", body, "UI/btn_green", {420, 150}, {0, 0});
    place(&go->node(), kFinishContinueY);
    label(&go->node(), "UI_finish_continue", 60, Color::white(), {400, 140});
    go->onClick.add(finish, &FinishUI::OnContinue);
    finish->continueBtn = go;
    Button* gift = button("GiftBtn", body, "UI/btn_gift", {220, 220}, {0, 0});
    place(&gift->node(), kFinishGiftY);
    auto* giftBtn = gift->node().addComponent<GiftBtn>();
    gift->onClick.add(giftBtn, &GiftBtn::Click);
    finish->GiftBtn = &gift->node();
    // Under the gift and part of it: whatever hides the gift hides its caption.
    finish->GiftDesc =
        &label(&gift->node(), "UI_gift_title", 48, Color::white(), {900, 90}, {0, -kFinishCaptionBelow})
             ->node();

    // The counter sits at the top of the screen, outside the popping body, under the top bar.
    Node* counter = Node::createUi("StarCounter", n, {360, kFinishCounterHeight});
    counter->setAnchors({0.5f, 1}, {0.5f, 1});
    counter->setPivot({0.5f, 1});
    counter->setAnchoredPosition({0, -Game1FingerController::topBarHeight() - kFinishCounterTop});
    SceneParts::picture(counter, "UI/star_counter_bg");
    Node* icon = Node::createUi("starImage", counter, {120, 120});
    icon->setAnchoredPosition({-110, 0});
    SceneParts::picture(icon, "UI/icon_star");
    finish->starImage = icon;
    finish->starCount = label(counter, nullptr, 64, Color::white(), {200, 120}, {50, 0});
    // Flies from the big star.
    Node* flying = Node::createUi("finishiStar", n, {200, 200});
    flying->setAnchoredPosition({0, body->anchoredPosition().y + kFinishStarY * fit});
    flying->setLocalScale({fit, fit, 1});
    SceneParts::picture(flying, "UI/star_big");
    flying->setActive(false);
    finish->finishiStar = flying;
    finish->moveParent = body;
    return n;
}

Node* failedWindow(Node* parent) {
    Node* n = windowRoot("FailedWindow", parent);
    auto* dialog = n->addComponent<FailedWindowUI>();
    Node* body = Node::createUi("moveParent", n, {1100, 900});
    SceneParts::picture(body, "UI/panel_window", true);
    label(body, "UI_quit_title", 80, Color::rgba8(120, 80, 50), {900, 140}, {0, 330});
    label(body, "UI_quit_text", 56, Color::rgba8(120, 80, 50), {900, 260}, {0, 90})->setWrap(true);
    Button* leave = button("exitButton", body, "UI/btn_red", {420, 150}, {-240, -260});
    label(&leave->node(), "UI_quit_leave", 56, Color::white(), {400, 140});
    Button* stay = button("continueButton", body, "UI/btn_green", {420, 150}, {240, -260});
    label(&stay->node(), "UI_quit_stay", 56, Color::white(), {400, 140});
    Button* close = button("closeButton", body, "UI/btn_close", {170, 170}, {500, 400});
    leave->onClick.add(dialog, &FailedWindowUI::OnExit);
    stay->onClick.add(dialog, &FailedWindowUI::OnContinue);
    close->onClick.add(dialog, &FailedWindowUI::OnContinue);
    dialog->moveParent = body;
    dialog->exitButton = leave;
    dialog->continueButton = stay;
    dialog->closeButton = close;
    return n;
}

Node* loadFailWindow(Node* parent) {
    Node* n = windowRoot("LevelLoadFail", parent);
    auto* window = n->addComponent<LevelLoadFailWindow>();
    Node* body = Node::createUi("moveParent", n, {900, 700});
    SceneParts::picture(body, "UI/panel_small", true);
    Node* icon = Node::createUi("Icon", body, {200, 200});
    icon->setAnchoredPosition({0, 120});
    SceneParts::picture(icon, "UI/icon_exit");
    Button* home = button("exitButton", body, "UI/btn_home", {220, 220}, {0, -170});
    home->onClick.add(window, &LevelLoadFailWindow::OnExit);
    window->moveParent = body;
    window->exitButton = home;
    return n;
}

// The glow under a scanned item: a ring with a soft inner light (sizes come from the scan).
Node* scanHighlight(Node* parent) {
    Node* n = Node::createUi("ScanHighlight", parent, {0, 0});
    SceneParts::picture(n, "UI/scan_highlight");
    colourSafe(n, "UI/scan_highlight", "UI/scan_highlight_cvd");
    Node* inner = Node::createUi("Inner", n, {0, 0});
    const Color warm = Color::rgba8(255, 244, 170, 150);
    SceneParts::picture(inner, "UI/tutor_spot")->setColor(warm);
    colourSafe(inner, "UI/tutor_spot", "UI/tutor_spot", warm, Color::rgba8(86, 180, 233, 150));
    return n;
}

// The reward panel: the scan or hint animation with the number of charges granted.
Node* giftPanel(Node* parent) {
    Node* n = windowRoot("GiftPanel", parent);
    n->setActive(false);
    auto* panel = n->addComponent<GiftPanel>();
    Node* body = Node::createUi("moveParent", n, {900, 900});
    panel->hintAnim =
        skeleton("hintAnim", body, "Skeleton/reward_hint", {0, 60})->getComponent<SkeletonGraphic>();
    panel->ScanAnim =
        skeleton("ScanAnim", body, "Skeleton/reward_scan", {0, 60})->getComponent<SkeletonGraphic>();
    panel->AddNum = label(body, nullptr, 120, Color::rgba8(255, 236, 120), {500, 160}, {0, -330});
    panel->AddNum->setBold(true);
    panel->moveParent = body;
    n->setActive(true);
    return n;
}

// A hint button with its charge badge and its video badge (bottom right, above the item bar).
template <class T>
T* chargeButton(const char* name, Node* ui, const char* sprite, float y, GameController* session) {
    Button* b = button(name, ui, sprite, {210, 210}, {0, 0});
    Node& n = b->node();
    n.setActive(false);
    n.setAnchors({1, 0}, {1, 0});
    n.setAnchoredPosition({-150, y});
    // On the left with the left-handed layout.
    n.addComponent<LeftHandedMirror>();
    Node* badge = Node::createUi("Count", &n, {90, 90});
    badge->setAnchoredPosition({70, 70});
    SceneParts::picture(badge, "UI/badge_count");
    Text* count = label(badge, nullptr, 48, Color::white(), {90, 90});
    count->setBold(true);
    Node* video = Node::createUi("AdImage", &n, {96, 96});
    video->setAnchoredPosition({70, 70});
    SceneParts::picture(video, "UI/badge_video");
    video->setActive(false);
    auto* hint = n.addComponent<T>();
    hint->AdImage = video;
    hint->count = count;
    hint->controller = session;
    b->onClick.add(static_cast<ChargeBtn*>(hint), &ChargeBtn::Click);
    n.setActive(true);
    return hint;
}

// The scan bar: a beam that starts just above the screen and ends just below it.
Node* scanBar(Node* ui, float screenHeight) {
    Node* n = Node::createUi("ScanBar", ui, {1440, 160});
    n->setActive(false);
    n->setAnchors({0.5f, 1}, {0.5f, 1});
    n->setPivot({0.5f, 0});
    n->setAnchoredPosition({0, 0});
    SceneParts::picture(n, "UI/scan_beam");
    auto clip = AudioClip::load("Audio/star");
    for (int i = 0; i < 4; ++i)
        n->addComponent<AudioSource>()->setClip(clip);
    auto* scan = n->addComponent<ScanItem>();
    scan->hilightTemplate = kScanHighlightTemplate;
    // Configured so that, moved down by the bar's height and 1280, the bar ends below the screen.
    scan->targetPos = {0, ScanItem::travelBelow - screenHeight, 0};
    n->setActive(true);
    return n;
}

// The quit button, and the settings drop-down under its button (top right).
Game1UIController* levelScreen(Node* ui) {
    auto* screen = ui->addComponent<Game1UIController>();
    screen->finishUIPrefeb = kFinishTemplate;
    screen->failedPanelPrefeb = kFailedTemplate;
    screen->LoadFailPrefeb = kLoadFailTemplate;
    const float top = -Game1FingerController::topBarHeight() - 40;
    Button* quit = button("quitButton", ui, "UI/btn_quit", {170, 170}, {0, 0});
    quit->node().setAnchors({0, 1}, {0, 1});
    quit->node().setPivot({0, 1});
    quit->node().setAnchoredPosition({40, top});
    quit->onClick.add(screen, &Game1UIController::showFailedPanel);
    screen->quitButton = quit;

    Node* settingNode = Node::createUi("Setting", ui, {198, 198});
    settingNode->setAnchors({1, 1}, {1, 1});
    settingNode->setPivot({1, 1});
    settingNode->setAnchoredPosition({-40, top});
    auto* setting = settingNode->addComponent<SettingUI>();
    Node* dropdown = Node::createUi("parent", settingNode, {SettingUI::width, SettingUI::closedHeight});
    dropdown->setPivot({0.5f, 1});
    dropdown->setAnchoredPosition({0, -99});
    SceneParts::picture(dropdown, "UI/panel_dropdown");
    const char* icons[3][3] = {{"music", "UI/icon_music_on", "UI/icon_music_off"},
                               {"voice", "UI/icon_sound_on", "UI/icon_sound_off"},
                               {"vibrate", "UI/icon_vibrate_on", "UI/icon_vibrate_off"}};
    Button* switches[3];
    for (int i = 0; i < 3; ++i) {
        switches[i] = button(icons[i][0], dropdown, icons[i][1], {150, 150}, {0, 0});
        // Held at the drop-down's top edge, so its growing leaves them where their tweens put them.
        switches[i]->node().setAnchors({0.5f, 1}, {0.5f, 1});
        Node* off = Node::createUi("close", &switches[i]->node(), {150, 150});
        SceneParts::picture(off, icons[i][2]);
        off->setActive(false);
        setting->moveObj[size_t(i)] = &switches[i]->node();
    }
    dropdown->setActive(false);
    Button* open = button("settingButton", settingNode, "UI/btn_settings", {198, 198}, {-99, -99});
    open->onClick.add(setting, &SettingUI::ClickOntSettingBtn);
    setting->settingButton = &open->node();
    setting->parent = dropdown;
    switches[0]->onClick.add(screen, &Game1UIController::OnMusicButton);
    switches[0]->onClick.add(setting, &SettingUI::OnMusicButton);
    switches[1]->onClick.add(screen, &Game1UIController::OnVoiceButton);
    switches[1]->onClick.add(setting, &SettingUI::OnVoiceButton);
    switches[2]->onClick.add(screen, &Game1UIController::OnVibrateButton);
    switches[2]->onClick.add(setting, &SettingUI::OnVibrateButton);
    screen->musicButton = switches[0];
    screen->voiceButton = switches[1];
    screen->vibrateButton = switches[2];
    screen->setting = setting;
    return screen;
}

} // namespace

void LevelScene::registerTemplates(Engine& engine) {
    engine.registerTemplate(chipTemplate, chip);
    engine.registerTemplate(bottomChipTemplate, bottomChip);
    engine.registerTemplate(errorTemplate, errorMark);
    engine.registerTemplate(collectParticleTemplate, collectBurst);
    engine.registerTemplate(kFinishTemplate, finishWindow);
    engine.registerTemplate(kFailedTemplate, failedWindow);
    engine.registerTemplate(kLoadFailTemplate, loadFailWindow);
    engine.registerTemplate(kScanHighlightTemplate, scanHighlight);
    engine.registerTemplate(PrefebSpawner::giftPanelPath, giftPanel);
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
    canvas->camera = BaseTools::HomeCamera();
    canvas->sortingOrder = kLevelSortingOrder;
    canvas->layout();

    // The map's touch area: a clear picture over the screen that lets the map gestures see touches.
    Node* mapView = stretched("MapView", canvasNode);
    SceneParts::picture(mapView, nullptr, true)->setColor(Color::rgba8(40, 36, 44));
    Node* pivot = Node::createUi("pivot", mapView, {4000, 4000});

    Node* ui = stretched("Game1UI", canvasNode);
    // Over the map, under the bars.
    Node* scan = scanBar(ui, canvasNode->size().y);

    const float topBarHeight = Game1FingerController::topBarHeight();
    Node* topBar = Node::createUi("TopBar", ui, {1440, topBarHeight});
    topBar->setAnchors({0, 1}, {1, 1});
    topBar->setPivot({0.5f, 1});
    topBar->setSizeDelta({0, topBarHeight});
    SceneParts::picture(topBar, nullptr)->setColor(Color::rgba8(60, 44, 70, 200));
    Node* progressBg = Node::createUi("ProgressBg", topBar, {840, 60});
    progressBg->setAnchors({0.5f, 0}, {0.5f, 0});
    progressBg->setPivot({0.5f, 0});
    progressBg->setAnchoredPosition({0, 60});
    SceneParts::picture(progressBg, "UI/progress_bg");
    Node* fillNode = Node::createUi("Fill", progressBg, {0, GameController::progressHeight});
    fillNode->setAnchors({0, 0.5f}, {0, 0.5f});
    fillNode->setPivot({0, 0.5f});
    fillNode->setAnchoredPosition({20, 0});
    auto* fill = SceneParts::picture(fillNode, "UI/progress_fill");
    // The safe look marks the fill's end with a diamond, so how far it reached is a shape too.
    Node* marker = Node::createUi("Marker", fillNode, {54, 54});
    marker->setAnchors({1, 0.5f}, {1, 0.5f});
    SceneParts::picture(marker, "UI/progress_marker_cvd");
    marker->setActive(false);
    colourSafe(fillNode, "UI/progress_fill", "UI/progress_fill_cvd", Color::white(), Color::white(), marker);
    // The count found so far over the bar ("3 / 12").
    Text* found = label(progressBg, nullptr, 46, Color::white(), {400, 60});
    found->setBold(true);
    found->setRaycastTarget(false);
    found->node().setName("Count");

    Node* itemBar = Node::createUi("ItemBar", ui, {1440, Game1FingerController::bottomBarHeight});
    itemBar->setAnchors({0, 0}, {1, 0});
    itemBar->setPivot({0.5f, 0});
    itemBar->setSizeDelta({0, Game1FingerController::bottomBarHeight});
    // The bar takes the touches on it (they never reach the map below), and a finger drags its row.
    SceneParts::picture(itemBar, "UI/itembar_bg", true);
    Node* content = Node::createUi("Content", itemBar, {0, GameController::slotSize});
    content->setAnchors({0, 0.5f}, {0, 0.5f});
    content->setPivot({0, 0.5f});
    auto* barScroll = itemBar->addComponent<ScrollRect>();
    barScroll->setContent(content);
    barScroll->vertical = false;
    auto* row = content->addComponent<HorizontalLayoutGroup>();
    row->setPadding({40, 40, 0, 0});
    row->setSpacing(30);
    row->setChildAlignment(LayoutGroup::Alignment::MiddleLeft);
    row->setFitContentSize(true);

    Node* loading = Node::createUi("Loading", ui, {900, 120});
    SceneParts::picture(loading, "UI/loading_bg");
    Node* progressNode = Node::createUi("ProgressNode", loading, {860, 80});
    auto* loadingFill = SceneParts::picture(progressNode, "UI/loading_fill");
    loadingFill->setFillMethod(Image::FillMethod::Horizontal);
    loadingFill->setFillAmount(0);
    progressNode->addComponent<DownloadProgress>()->progressFill = loadingFill;
    loading->setActive(false);

    // Over the map and its bars, under the buttons; the player keeps playing under it.
    Node* focus = buildSpotlight(ui);

    Game1UIController* screen = levelScreen(ui);

    Node* sessionNode = Node::create("GameController", root);
    sessionNode->setActive(false);
    auto* session = sessionNode->addComponent<GameController>();
    session->UIController = ui;
    session->scanBar = scan;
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
    session->progressText = found;
    auto* fingers = sessionNode->addComponent<Game1FingerController>();
    fingers->controller = session;
    fingers->targetPivot = pivot;
    screen->controller = session;

    const float hintsBottom = Game1FingerController::bottomBarHeight + 150;
    screen->findBtn = &chargeButton<FindBtn>("FindBtn", ui, "UI/btn_hint_find", hintsBottom, session)->node();
    Node* scanButton =
        &chargeButton<ScanBtn>("ScanBtn", ui, "UI/btn_hint_scan", hintsBottom + 250, session)->node();
    // The buttons over the map: the camera keeps room to bring every item out from under them.
    fingers->overlays = {Handle<Node>(&screen->quitButton->node()),
                         Handle<Node>(screen->setting->settingButton.get()),
                         Handle<Node>(screen->findBtn.get()), Handle<Node>(scanButton)};
    // The dynamic hint slides out from under the top bar: its area starts there and clips it.
    Node* dynamicArea = Node::createUi("DynamicArea", ui, {0, 700});
    dynamicArea->setAnchors({0, 1}, {1, 1});
    dynamicArea->setPivot({0.5f, 1});
    dynamicArea->setSizeDelta({0, 700});
    dynamicArea->setAnchoredPosition({0, -topBarHeight});
    dynamicArea->addComponent<RectMask>();
    Button* dynamic = button("DynamicBtn", dynamicArea, "UI/btn_hint_dynamic", {230, 230}, {0, 0});
    dynamic->node().setActive(false);
    dynamic->node().setAnchors({0.5f, 1}, {0.5f, 1});
    dynamic->node().setAnchoredPosition(DynamicBtn::hiddenPos);
    auto* dynamicBtn = dynamic->node().addComponent<DynamicBtn>();
    dynamic->onClick.add(dynamicBtn, &DynamicBtn::Click);
    dynamic->node().setActive(true);

    // The loupe of a long press: the map again, magnified, in a rim; over the buttons.
    Node* glass = Node::createUi("Loupe", ui, {Magnifier::diameter, Magnifier::diameter});
    glass->addComponent<Loupe>()->source = mapView;
    SceneParts::picture(Node::createUi("Frame", glass, {Magnifier::diameter, Magnifier::diameter}),
                        "UI/loupe_frame");
    glass->setActive(false);
    auto* magnifier = sessionNode->addComponent<Magnifier>();
    magnifier->loupe = glass;
    magnifier->mapView = mapView;
    magnifier->controller = session;
    sessionNode->setActive(true);
}

Node* LevelScene::buildSpotlight(Node* parent) {
    Node* n = stretched("Focus", parent);
    n->setActive(false);
    auto* focus = n->addComponent<Focus>();
    Node* area = Node::createUi("tutorShowArea", n, {200, 200});
    // Only shapes the hole; never drawn.
    SceneParts::picture(area, spotlightHole)->setColor(Color::clear());
    Node* dark = Node::createUi("SearchLight", area, {12000, 12000});
    auto* light = dark->addComponent<SearchLight>();
    light->setColor(Focus::darkening);
    light->setRaycastTarget(false);
    focus->tutorShowArea = area;
    for (int k = 0; k < 2; ++k) {
        Node* ring = Node::createUi("Circle", n, {200, 200});
        SceneParts::picture(ring, "UI/tutor_highlight");
        colourSafe(ring, "UI/tutor_highlight", "UI/tutor_highlight_cvd");
        ring->setActive(false);
        focus->circles.emplace_back(ring);
    }
    n->setActive(true);
    return n;
}
