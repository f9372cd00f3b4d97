/*
 * Builds the node trees of three home panels: the main menu with its settings popup, the
 * more-stars window and the replay grid. registerWith() ties each builder to a template path, so
 * the engine can run it when that path is instantiated. A builder switches its root off, creates
 * the children, adds the panel component, hands it the nodes it works with, and switches the root
 * on at the very end. Places are fixed canvas units, and later siblings draw over earlier ones, so
 * the order of creation matters.
 */
#include "scenes/MainMenuScene.h"

#include "core/LeftHandedMirror.h"
#include "home/GetMoreStarsPanel.h"
#include "home/MainMenuPanel.h"
#include "home/ReplayPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/ComplianceScene.h"
#include "scenes/SceneParts.h"

using namespace engine;

namespace {

const Color kInk = Color::rgba8(120, 80, 50);
// The settings popup's height: its pages share it.
constexpr float kPopupHeight = 1450;

// Makes a text with no string in it, for values filled in at run time such as the star count or
// the page number; captions with a text key go through SceneParts::label() instead. The result is
// bold and centred, and a caller that wants otherwise changes it on the returned component, as
// progressPage() does.
Text* plainText(Node* parent, const char* name, Vec2 size, int fontSize, Color color, Vec2 at) {
    Node* n = Node::createUi(name, parent, size);
    n->setAnchoredPosition(at);
    auto* text = n->addComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(Text::Align::MiddleCenter);
    text->setBold(true);
    return text;
}

// A switch of the settings popup: its "on" icon, and the child "close" showing the "off" one.
Node* soundSwitch(Node* parent, const char* name, const char* on, const char* off, const char* key, Vec2 at) {
    Node* button = SceneParts::button(parent, name, "UI/btn_round_blue", {190, 190}, at);
    Node* icon = Node::createUi("Icon", button, {130, 130});
    SceneParts::picture(icon, on);
    // As large as the button and created after the icon, so when shown it covers the "on" icon,
    // which stays active. It starts hidden: a new switch reads as on.
    Node* closed = Node::createUi("close", button, {190, 190});
    SceneParts::picture(closed, off);
    closed->setActive(false);
    // A label is moved through the node that holderOf() returns for it. Here the caption's top
    // edge, at -140 + 35 = -105, clears the button's lower edge at -95.
    SceneParts::holderOf(SceneParts::label(button, "Text", key, {260, 70}, 40, kInk))
        ->setAnchoredPosition({0, -140});
    return button;
}

// A link row of the settings popup.
Node* linkRow(Node* parent, const char* name, const char* icon, const char* key, float y) {
    Node* row = SceneParts::button(parent, name, "UI/panel_row", {800, 130}, {0, y});
    Node* picture = Node::createUi("Icon", row, {90, 90});
    picture->setAnchoredPosition({-320, 0});
    SceneParts::picture(picture, icon);
    SceneParts::holderOf(SceneParts::label(row, "Text", key, {560, 110}, 46, kInk))
        ->setAnchoredPosition({40, 0});
    return row;
}

// A switch row of the comfort page: the whole row toggles; its "On" and "Off" children show the state.
Node* comfortRow(Node* parent, const char* name, const char* key, float y) {
    Node* row = SceneParts::button(parent, name, "UI/panel_row", {860, 160}, {0, y});
    Text* text = SceneParts::label(row, "Text", key, {580, 140}, 46, kInk);
    text->setAlignment(Text::Align::MiddleLeft);
    SceneParts::holderOf(text)->setAnchoredPosition({-120, 0});
    // Both pictures share one spot, so just one should be active at a time. setActive(!on) hides
    // "On" and shows "Off": a row reads as off until the real option is applied to it.
    for (const bool on : {true, false}) {
        Node* state = Node::createUi(on ? "On" : "Off", row, {200, 100});
        state->setAnchoredPosition({300, 0});
        SceneParts::picture(state, on ? "UI/toggle_on" : "UI/toggle_off");
        state->setActive(!on);
    }
    return row;
}

// A page that covers the popup's first page while open: its title, and a way back to the first page.
Node* popupPage(Node* content, const char* name, const char* titleKey) {
    // Has the window's full size, so an open page hides the first one completely. Places on it
    // count from its centre: with a height of 1450, top is 725 and the title and back button stand
    // at 620. The page is returned switched off, for the caller to add its rows.
    Node* page = Node::createUi(name, content, content->size());
    const float top = content->size().y / 2;
    SceneParts::picture(page, "UI/panel_window", true);
    SceneParts::holderOf(SceneParts::label(page, "Title", titleKey, {700, 130}, 66, kInk))
        ->setAnchoredPosition({0, top - 105});
    Node* back = SceneParts::button(page, "BackButton", "UI/btn_round_blue", {140, 140}, {-400, top - 105});
    SceneParts::picture(Node::createUi("Icon", back, {90, 90}), "UI/icon_back");
    page->setActive(false);
    return page;
}

// The comfort page: a switch row per option.
Node* comfortPage(Node* content) {
    Node* page = popupPage(content, "ComfortPage", "UI_comfort");
    const char* rows[][2] = {{"LargeText", "UI_comfort_large_text"},
                             {"ColourSafe", "UI_comfort_colour_safe"},
                             {"ReducedMotion", "UI_comfort_reduced_motion"},
                             {"LeftHanded", "UI_comfort_left_handed"},
                             {"Magnifier", "UI_comfort_magnifier"}};
    // The first row is centred at 725 - 290 = 435 and the fifth at -345. Rows are 160 high, so a
    // step of 195 leaves 35 between them, and the last one ends at -425, above the window's edge
    // at -725.
    float y = content->size().y / 2 - 290;
    for (const auto& row : rows) {
        comfortRow(page, row[0], row[1], y);
        y -= 195;
    }
    return page;
}

// Carries two pointers out of progressPage() so that buildMainMenu() can give them to the
// MainMenuPanel, which is added only after the pages exist.
struct ProgressPage {
    Text* status;  // what the last save or restore did; empty until one is pressed
    Node* confirm; // asked before the player's progress is replaced
};

// The progress page: save and restore the backup, what that did, and the question before a restore.
ProgressPage progressPage(Node* content) {
    Node* page = popupPage(content, "ProgressPage", "UI_progress");
    const float top = content->size().y / 2;
    linkRow(page, "SaveProgress", "UI/icon_save", "UI_save_progress", top - 330);
    linkRow(page, "RestoreProgress", "UI/icon_restore", "UI_restore_progress", top - 480);
    Text* status = plainText(page, "ProgressStatus", {880, 300}, 34, kInk, {0, top - 760});
    // Undoes the bold of plainText(); a message longer than one line wraps inside the 880 wide
    // box.
    status->setBold(false);
    status->setWrap(true);
    // Created after the rows and the status text and as large as the page, so the question covers
    // them while it is shown. As a child of the page it disappears with it.
    Node* confirm = Node::createUi("RestoreConfirm", page, content->size());
    SceneParts::picture(confirm, "UI/panel_window", true);
    SceneParts::holderOf(SceneParts::label(confirm, "Text", "UI_restore_confirm", {820, 420}, 54, kInk))
        ->setAnchoredPosition({0, 180});
    Node* yes = SceneParts::button(confirm, "OK", "UI/btn_green", {380, 150}, {-210, -250});
    SceneParts::label(yes, "Text", "UI_confirm", {360, 140}, 54, Color::white());
    Node* no = SceneParts::button(confirm, "Cancel", "UI/btn_grey", {380, 150}, {210, -250});
    SceneParts::label(no, "Text", "UI_cancel", {360, 140}, 54, Color::white());
    confirm->setActive(false);
    return {status, confirm};
}

} // namespace

// Works from names alone and touches no node, so it can run before the menu is built. A name helps
// only if it is exactly the one the builder later passes for the picture.
void MainMenuScene::preloadPictures() {
    SpriteCache::preload(
        {"UI/panel_window",   "UI/panel_privacy",   "UI/panel_row",       "UI/star_counter_bg",
         "UI/name_tag",       "UI/star_big",        "UI/btn_play",        "UI/btn_task",
         "UI/btn_settings",   "UI/btn_close",       "UI/btn_green",       "UI/btn_round_blue",
         "UI/btn_round_red",  "UI/icon_star",       "UI/icon_contact",    "UI/icon_policy",
         "UI/icon_terms",     "UI/icon_music_on",   "UI/icon_music_off",  "UI/icon_sound_on",
         "UI/icon_sound_off", "UI/icon_vibrate_on", "UI/icon_vibrate_off"});
}

void MainMenuScene::registerWith(Engine& engine) {
    engine.registerTemplate(mainMenuPath, buildMainMenu);
    engine.registerTemplate(moreStarsPath, buildGetMoreStars);
    engine.registerTemplate(replayPath, buildReplay);
}

// Draw order comes from the order below: the counter and the buttons first, the settings popup
// over them as the last child of icons, and the legal page, built under root after icons, over
// both.
Node* MainMenuScene::buildMainMenu(Node* parent) {
    Node* root = Node::createUi("MainMenuPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    Node* icons = Node::createUi("IconPanel", root);
    icons->stretchToParent();

    // The star counter, top left; its icon is where the task stars fly from.
    Node* star = SceneParts::anchored(Node::createUi("StarImage", icons, {380, starCounterHeight}), {0, 1},
                                      {0.5f, 0.5f}, {246.7f, -starCounterY});
    SceneParts::picture(star, "UI/star_counter_bg");
    Node* starIcon = Node::createUi("Starbg", star, {120, 120});
    starIcon->setAnchoredPosition({-120, 0});
    SceneParts::picture(starIcon, "UI/icon_star");
    Text* starText = plainText(star, "StarText", {220, 110}, 64, Color::white(), {50, 0});

    // The task button, bottom left, with the guide's target and the red dot.
    Node* task =
        SceneParts::anchored(SceneParts::button(icons, "TaskButton", "UI/btn_task", {230, 230}, {0, 0}),
                             {0, 0}, {0, 0}, {98, 330});
    // The target carries the button's own picture at the button's size but in a clear colour, so
    // the picture is not seen twice.
    Node* taskPos = Node::createUi("pos", task, {230, 230});
    SceneParts::picture(taskPos, "UI/btn_task")->setColor(Color::clear());
    Node* redDot = Node::createUi("RedTips", task, {60, 60});
    redDot->setAnchoredPosition({85, 85});
    SceneParts::picture(redDot, "UI/btn_round_red");
    redDot->setActive(false);
    SceneParts::holderOf(SceneParts::label(task, "Text", "UI_task_title", {300, 70}, 44, kInk))
        ->setAnchoredPosition({0, -150});

    task->addComponent<LeftHandedMirror>();

    // The replay button, above the task button (and on its side), once a level is won.
    Node* replay = SceneParts::anchored(
        SceneParts::button(icons, "ReplayButton", "UI/btn_round_orange", {200, 200}, {0, 0}), {0, 0}, {0, 0},
        {98, 640});
    SceneParts::picture(Node::createUi("Icon", replay, {140, 140}), "UI/icon_replay");
    // This caption spans 570 to 640 above the bottom edge: right under its own button, which
    // starts at 640, and 10 above the task button, which ends at 330 + 230 = 560. Moving either
    // button or enlarging the caption uses up that gap.
    SceneParts::holderOf(SceneParts::label(replay, "Text", "UI_replay", {300, 70}, 44, kInk))
        ->setAnchoredPosition({0, -135});
    replay->addComponent<LeftHandedMirror>();
    replay->setActive(false);

    // The play button, bottom right, with the level number.
    Node* play =
        SceneParts::anchored(SceneParts::button(icons, "PlayButton", "UI/btn_play", {380, 380}, {0, 0}),
                             {1, 0}, {1, 0}, {-73, 280});
    // Under the left thumb with the left-handed layout; the task button takes its side.
    play->addComponent<LeftHandedMirror>();
    Node::createUi("pos", play, {380, 380});
    Node* level = Node::createUi("Level", play, {300, 90});
    level->setAnchoredPosition({0, -230});
    SceneParts::picture(level, "UI/name_tag");
    // The caption box runs from -130 to 40 on the tag and the number's box from 40 to 150, so they
    // meet without overlapping. Widening one means moving the other.
    Text* levelCaption = SceneParts::label(level, "Caption", "UI_level", {170, 80}, 44, kInk);
    SceneParts::holderOf(levelCaption)->setAnchoredPosition({-45, 0});
    Text* levelText = plainText(level, "LevelText", {110, 80}, 48, kInk, {95, 0});

    // Shown while the last request of the game reached no server.
    Node* offline =
        SceneParts::anchored(Node::createUi("Offline", icons, {300, 96}), {0.5f, 1}, {0.5f, 0.5f}, {0, -260});
    // Its centre is 260 below the top, the same as starCounterY, which puts the marker in line
    // with the star counter. Change both together to keep that.
    SceneParts::picture(offline, "UI/panel_tip");
    Node* offlineIcon = Node::createUi("Icon", offline, {76, 76});
    offlineIcon->setAnchoredPosition({-95, 0});
    SceneParts::picture(offlineIcon, "UI/icon_offline");
    SceneParts::holderOf(SceneParts::label(offline, "Text", "UI_offline", {180, 80}, 40, Color::white()))
        ->setAnchoredPosition({40, 0});
    offline->setActive(false);

    // The settings button, top right, and its popup.
    SceneParts::anchored(SceneParts::button(icons, "SettingButton", "UI/btn_settings", {170, 170}, {0, 0}),
                         {1, 1}, {1, 1}, {-55, -180});
    Node* popup = Node::createUi("SettingPanel2", icons);
    popup->stretchToParent();
    SceneParts::picture(popup, nullptr, true)->setColor(Color::rgba8(0, 0, 0, 130));
    // Three pages: the sound switches and the links, and behind two of the links the comfort switches
    // and the progress backup (pages of their own, so all fit the shortest screen with room for larger
    // text).
    Node* content = Node::createUi("settingParent", popup, {1000, kPopupHeight});
    // Heights count down from the window's top edge at 725. The switches stand at 330 and the
    // links run from 40 to -560 in steps of 150; the last, 130 high, ends at -625. One more link
    // would end at -775, outside the window.
    const float top = kPopupHeight / 2;
    SceneParts::picture(content, "UI/panel_window", true);
    SceneParts::holderOf(SceneParts::label(content, "Title", "UI_settings_title", {700, 130}, 66, kInk))
        ->setAnchoredPosition({0, top - 105});
    soundSwitch(content, "music", "UI/icon_music_on", "UI/icon_music_off", "UI_music", {-280, top - 395});
    soundSwitch(content, "voice", "UI/icon_sound_on", "UI/icon_sound_off", "UI_sound", {0, top - 395});
    soundSwitch(content, "vibrate", "UI/icon_vibrate_on", "UI/icon_vibrate_off", "UI_vibrate",
                {280, top - 395});
    linkRow(content, "Pravicy", "UI/icon_policy", "UI_privacy", top - 685);
    linkRow(content, "termofUse", "UI/icon_terms", "UI_terms", top - 835);
    linkRow(content, "ContactUs", "UI/icon_contact", "UI_contact_us", top - 985);
    linkRow(content, "Comfort", "UI/icon_settings", "UI_comfort", top - 1135);
    linkRow(content, "Progress", "UI/icon_save", "UI_progress", top - 1285);
    comfortPage(content);
    const ProgressPage progress = progressPage(content);
    // Last: it closes the popup from any page.
    SceneParts::button(content, "HideSettingBtn", "UI/btn_close", {150, 150}, {450, top - 55});
    popup->setActive(false);

    Node* legal = ComplianceScene::buildCompliancePanel(root);

    // Added once the nodes exist and filled while the root is still inactive, so the panel does
    // not become active with these pointers unset. A new field belongs before setActive(true) too.
    auto* menu = root->addComponent<MainMenuPanel>();
    menu->canvasGroup = group;
    menu->starText = starText;
    menu->levelText = levelText;
    menu->taskRedTips = redDot;
    menu->offlineMarker = offline;
    menu->parent = content;
    menu->settingObj = popup;
    menu->progressStatus = progress.status;
    menu->restoreConfirm = progress.confirm;
    menu->CompliancePanelObj = legal;
    // Reaches the nodes that are in the tree at this moment, so it comes after the last child is
    // made; a node added later needs its layer set separately.
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}

Node* MainMenuScene::buildGetMoreStars(Node* parent) {
    Node* root = Node::createUi("GetMoreStarsPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    SceneParts::picture(root, nullptr, true)->setColor(Color::rgba8(0, 0, 0, 140));
    Node* window = Node::createUi("IconPanel", root, {1100, 1000});
    SceneParts::picture(window, "UI/panel_window", true);
    SceneParts::holderOf(SceneParts::label(window, "Title", "UI_more_stars_title", {900, 130}, 68, kInk))
        ->setAnchoredPosition({0, 400});
    // The two stars have the same place, size and picture, so the window looks the same whichever
    // of them the panel shows.
    Node* cn = Node::createUi("Level_Img_cn", window, {300, 300});
    cn->setAnchoredPosition({0, 130});
    SceneParts::picture(cn, "UI/star_big");
    Node* en = Node::createUi("Level_Img_en", window, {300, 300});
    en->setAnchoredPosition({0, 130});
    SceneParts::picture(en, "UI/star_big");
    SceneParts::holderOf(SceneParts::label(window, "Text", "UI_more_stars_text", {900, 160}, 48, kInk))
        ->setAnchoredPosition({0, -120});
    Node* go = SceneParts::button(window, "GetMoreButton", "UI/btn_green", {460, 160}, {0, -330});
    SceneParts::label(go, "Text", "UI_play", {440, 150}, 58, Color::white());
    SceneParts::button(window, "CloseButton", "UI/btn_close", {150, 150}, {500, 450});

    auto* panel = root->addComponent<GetMoreStarsPanel>();
    panel->canvasGroup = group;
    panel->Level_Img_cn = cn;
    panel->Level_Img_en = en;
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}

Node* MainMenuScene::buildReplay(Node* parent) {
    // The three rows fit between the header and the page buttons: the grid is centred at gridY.
    constexpr float cardWidth = 380, cardHeight = 400, thumbSide = 290, gridY = 35;
    Node* root = Node::createUi("ReplayPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    SceneParts::picture(root, "UI/mask_dark", true)->setColor(Color::rgba8(0, 0, 0, 140));

    // Why gridY is 35: the header's lower edge is at 770 - 75 = 695, the page buttons' upper edge
    // at -700 + 75 = -625, and 35 is the middle. Three rows of 400 with gaps of 25 fill 660 to
    // -590, leaving 35 free at both ends.
    Node* bg = Node::createUi("BG", root, {1320, 1720});
    SceneParts::picture(bg, "UI/panel_window", true);
    Node* header = Node::createUi("Header", bg, {900, 150});
    header->setAnchoredPosition({0, 770});
    SceneParts::picture(header, "UI/panel_header");
    SceneParts::label(header, "Title", "UI_replay_title", {860, 140}, 66, Color::white());
    Node* close = SceneParts::button(bg, "CloseButton", "UI/btn_close", {150, 150}, {600, 800});

    auto* panel = root->addComponent<ReplayPanel>();
    // Three rows of three cards; a card is the room's thumbnail (or its number) and "Level N".
    for (int i = 0; i < ReplayPanel::cardsPerPage; ++i) {
        // i % 3 is the column and i / 3 the row, each shifted by one so the middle card stands at
        // x 0. Card 0 lands at (-400, 460), card 5 at (400, 35), card 8 at (400, -390). A tenth
        // card would land at y -815, over the page buttons, so this layout holds nine at most.
        const float x = float(i % 3 - 1) * (cardWidth + 20), y = gridY - float(i / 3 - 1) * (cardHeight + 25);
        Node* card = SceneParts::button(bg, "Card", "UI/panel_cell", {cardWidth, cardHeight}, {x, y});
        card->setName("Card" + std::to_string(i));
        Node* thumb = Node::createUi("Thumb", card, {thumbSide, thumbSide});
        thumb->setAnchoredPosition({0, 35});
        // Empty until a thumbnail is set; keeping the aspect stops one that is not square from
        // being stretched to the 290 square.
        SceneParts::picture(thumb, nullptr)->setPreserveAspect(true);
        Text* number = plainText(card, "Number", {thumbSide, thumbSide}, 150, kInk, {0, 35});
        // The number lies on the same square as the thumbnail, so it starts hidden and only one of
        // the two should show.
        number->node().setActive(false);
        Text* caption = plainText(card, "Caption", {cardWidth - 20, 64}, 44, kInk, {0, -148});
        caption->setBold(true);
        panel->cards.push_back(card);
    }
    Node* previous = SceneParts::button(bg, "PreviousButton", "UI/btn_round_blue", {150, 150}, {-300, -700});
    SceneParts::picture(Node::createUi("Icon", previous, {100, 100}), "UI/icon_back");
    Node* next = SceneParts::button(bg, "NextButton", "UI/btn_round_blue", {150, 150}, {300, -700});
    Node* nextIcon = Node::createUi("Icon", next, {100, 100});
    SceneParts::picture(nextIcon, "UI/icon_back");
    // Mirrors the back arrow to point forward. Only the icon is flipped, not the button around it.
    nextIcon->setLocalScale({-1, 1, 1});
    Text* page = plainText(bg, "PageText", {300, 100}, 52, kInk, {0, -700});

    panel->canvasGroup = group;
    panel->closeButton = close;
    panel->previousButton = previous;
    panel->nextButton = next;
    panel->pageText = page;
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}
