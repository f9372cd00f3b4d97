/*
 * Builds the task panel, its rows, the new-task card, the star trail and the notification layer as
 * node trees wired to their home components. The first four are registered under their paths, and
 * the panel passes cellPath to its TaskPanelView, which ties the list to the row template by name.
 * buildNotification also takes a camera, so it is not registered as a template here. Panel, row
 * and card stay inactive until their fields and layer are set. Row sizes are derived from
 * TaskCell's slide and move-up distances, so layout and row movement share the same figures.
 */
#include "scenes/TaskScene.h"

#include "core/PrefebSpawner.h"
#include "home/NewTasks.h"
#include "home/Notification.h"
#include "home/TaskCell.h"
#include "home/TaskCellAnimController.h"
#include "home/TaskPanel.h"
#include "home/TaskPanelView.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/layout/VerticalLayoutGroup.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/Text.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneParts.h"

#include <algorithm>

using namespace engine;

namespace {

const Color kInk = Color::rgba8(120, 80, 50);

// Row pitch: the row height plus the spacing is the distance a row moves up into its place.
constexpr float kRowHeight = 300, kRowSpacing = TaskCell::moveUpDistance - kRowHeight;
constexpr float kListWidth = 2 * TaskCell::slideFromX; // a row centred in it sits at x = slideFromX

// The window's height, its close button's centre and size, and how far that button reaches above the
// window's centre.
constexpr float kWindowHeight = 1750, kCloseY = 820, kCloseSize = 150, kWindowTop = kCloseY + kCloseSize / 2;

// The menu's star counter stays while the panel is open: on a short screen (a tablet) the window
// moves down and, when it must, shrinks so that the counter shows above it. Returns the window's scale.
float fitUnderStarCounter(Node* window) {
    constexpr float margin = 20, bottomRoom = 40;
    const float screenHeight = Canvas::height();
    // Both limits are measured from the screen's centre, upwards positive. starCounterY is a
    // distance down from the top edge, so half the counter's height and the margin come off after
    // it.
    const float roomTop =
        screenHeight / 2 - MainMenuScene::starCounterY - MainMenuScene::starCounterHeight / 2 - margin;
    const float roomBottom = -screenHeight / 2 + bottomRoom;
    // The span to fit runs from the close button's top, 895 above the window's centre, to the
    // window's bottom, 875 below it: 1770 in all. With 1593 of room the scale is 0.9. It never
    // exceeds 1, and the floor of 0.1 keeps it positive when there is no room.
    const float fit = std::clamp((roomTop - roomBottom) / (kWindowTop + kWindowHeight / 2), 0.1f, 1.0f);
    window->setLocalScale({fit, fit, 1});
    // Moves down only by the overlap. With roomTop at 800 and a scale of 1, the button's top at
    // 895 is 95 too high, so y becomes -95 and the top ends exactly at 800.
    if (kWindowTop * fit > roomTop) window->setAnchoredPosition({0, roomTop - kWindowTop * fit});
    return fit;
}

Text* plainText(Node* parent, const char* name, Vec2 size, int fontSize, Color color, Vec2 at,
                Text::Align align) {
    Node* n = Node::createUi(name, parent, size);
    n->setAnchoredPosition(at);
    auto* text = n->addComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(align);
    text->setWrap(true);
    return text;
}

ParticleBurst* burst(Node* n, int count, float speedMax, Color from, Color to) {
    auto* b = n->addComponent<ParticleBurst>();
    b->count = count;
    // Speeds spread from 30 percent of the maximum up to it: a speedMax of 320 gives 96 to 320.
    b->speedMin = speedMax * 0.3f;
    b->speedMax = speedMax;
    b->startColor = from;
    b->endColor = to;
    return b;
}

} // namespace

void TaskScene::registerWith(Engine& engine) {
    engine.registerTemplate(panelPath, buildPanel);
    engine.registerTemplate(cellPath, buildCell);
    engine.registerTemplate(cardPath, buildCard);
    // The path is read from a default-made PrefebSpawner, so the template's name and the one the
    // spawner holds by default cannot drift apart.
    engine.registerTemplate(PrefebSpawner().trailParticle, buildTrail);
}

Node* TaskScene::buildPanel(Node* parent) {
    Node* root = Node::createUi("TaskPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    SceneParts::picture(root, "UI/mask_dark", true)->setColor(Color::rgba8(0, 0, 0, 140));

    Node* bg = Node::createUi("BG", root, {kListWidth + 120, kWindowHeight});
    SceneParts::picture(bg, "UI/panel_window", true);
    // The window's children below are placed in its own unscaled units and follow its scale and
    // position.
    const float fit = fitUnderStarCounter(bg);
    Node* header = Node::createUi("Header", bg, {900, 150});
    header->setAnchoredPosition({0, 790});
    SceneParts::picture(header, "UI/panel_header");
    SceneParts::label(header, "Title", "UI_task_title", {860, 140}, 70, Color::white());
    Node* close = SceneParts::button(bg, "CloseButton", "UI/btn_close", {kCloseSize, kCloseSize},
                                     {(kListWidth + 120) / 2 - 40, kCloseY});

    Node* content = Node::createUi("Content", bg, {kListWidth, 1500});
    content->setAnchoredPosition({0, -60});
    auto* layout = content->addComponent<VerticalLayoutGroup>();
    layout->setSpacing(kRowSpacing);
    layout->setChildAlignment(LayoutGroup::Alignment::UpperCenter);

    auto* view = content->addComponent<TaskPanelView>();
    view->content = content;
    view->cellTemplate = cellPath;
    view->verticalGroup = layout;

    auto* panel = root->addComponent<TaskPanel>();
    panel->canvasGroup = group;
    panel->closeTaskView = close;
    // The panel is told the fitted scale because a window put back to 1 on a short screen would
    // cover the star counter again.
    panel->windowScale = fit;
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}

Node* TaskScene::buildCell(Node* parent) {
    Node* row = Node::createUi("TaskCell", parent, {kListWidth, kRowHeight});
    // Switched on only at the end, once TaskCell has its parts. The sparkle and the stamp are
    // switched off on their own, so they stay hidden when the row goes active.
    row->setActive(false);
    // Anchored at the list's top left, so the slide's x values are the row's own.
    row->setAnchors({0, 1}, {0, 1});
    SceneParts::picture(row, "UI/panel_row");
    // The guide's highlight target: the whole row.
    Node::createUi("pos", row, {kListWidth, kRowHeight});

    Node* iconBg = Node::createUi("IconBg", row, {240, 240});
    // Positions in the row count from its centre, so -kListWidth / 2 is the left edge. The icon's
    // frame covers 30 to 270 from there, and the texts start at 300.
    iconBg->setAnchoredPosition({-kListWidth / 2 + 150, 0});
    SceneParts::picture(iconBg, "UI/panel_cell");
    Node* icon = Node::createUi("TaskIcon", iconBg, {200, 200});
    auto* iconImage = SceneParts::picture(icon, nullptr);

    // The texts end short of the cost (name) and of the start button (description), so that a text
    // grown to fill its rect never runs under them.
    const float textX = -kListWidth / 2 + 300;
    constexpr float nameWidth = 540, describeWidth = 510;
    // Placed by its centre, hence the half width: the name covers 300 to 840 from the row's left
    // edge, the description 300 to 810.
    Text* name = plainText(row, "TaskName", {nameWidth, 90}, 56, kInk, {textX + nameWidth / 2, 80},
                           Text::Align::MiddleLeft);
    name->setBold(true);
    Text* describe = plainText(row, "TaskDescribe", {describeWidth, 150}, 42, kInk,
                               {textX + describeWidth / 2, -55}, Text::Align::UpperLeft);

    Node* start =
        SceneParts::button(row, "TaskStartButton", "UI/btn_green", {300, 140}, {kListWidth / 2 - 190, -50});
    SceneParts::holderOf(SceneParts::label(start, "Text", "UI_task_start", {280, 120}, 50, Color::white()));

    Node* cost = Node::createUi("Cost", row, {260, 90});
    // Shares its centre line with the start button, 190 in from the right edge. The cost begins
    // 320 before that edge and the wider button 340 before it, which is why the description is
    // narrower than the name.
    cost->setAnchoredPosition({kListWidth / 2 - 190, 80});
    Node* endStar = Node::createUi("EndStar", cost, {80, 80});
    endStar->setAnchoredPosition({-70, 0});
    SceneParts::picture(endStar, "UI/icon_star");
    Node* sparkle = Node::createUi("Burst", endStar, {80, 80});
    auto* sparkleBurst = burst(sparkle, 20, 320, Color::rgba8(255, 230, 120), Color::rgba8(255, 200, 80, 0));
    // The node must outlast its burst, as it is a fixed part of the row's star rather than a
    // throwaway effect.
    sparkleBurst->destroyWhenDone = false;
    sparkle->setActive(false);
    Text* stars = plainText(cost, "StarsText", {150, 90}, 56, kInk, {50, 0}, Text::Align::MiddleLeft);
    stars->setBold(true);

    Node* stamp = Node::createUi("Complete", row, {300, 300});
    stamp->setAnchoredPosition({kListWidth / 2 - 190, 0});
    auto* skeleton = stamp->addComponent<SkeletonGraphic>();
    auto* stampAnim = stamp->addComponent<TaskCellAnimController>();
    stampAnim->mySkg = skeleton;
    stampAnim->sda = stampSkeleton;
    stamp->setActive(false);

    auto* cell = row->addComponent<TaskCell>();
    cell->taskIcon = iconImage;
    cell->taskStartButton = start;
    cell->taskName = name;
    cell->taskDescribe = describe;
    cell->StarsText = stars;
    cell->rt = row;
    cell->endStar = endStar;
    cell->completeGO = stampAnim;
    row->setLayerRecursively(LayerMask::nameToLayer("UI"));
    row->setActive(true);
    return row;
}

Node* TaskScene::buildCard(Node* parent) {
    Node* card = Node::createUi("NewTasks", parent, {640, 220});
    card->setActive(false);
    card->setAnchors({1, 1}, {1, 1});
    SceneParts::picture(card, "UI/panel_newtask");
    Node* icon = Node::createUi("TaskIcon", card, {170, 170});
    icon->setAnchoredPosition({-200, 0});
    auto* iconImage = SceneParts::picture(icon, nullptr);
    Text* title = plainText(card, "Title", {400, 160}, 52, kInk, {90, 0}, Text::Align::MiddleCenter);
    title->setBold(true);

    auto* newTask = card->addComponent<NewTasks>();
    newTask->titleText = title;
    newTask->rt = card;
    newTask->taskIcon = iconImage;
    // From beyond the right edge, over the target, back to it.
    newTask->starRectPos = {400, -420};
    // These count from the parent's top right corner to the centre of the 640 wide card. At x 400
    // its left edge is 80 outside the parent, at -380 its right edge is 60 inside, and at -340 it
    // rests 20 inside.
    newTask->midRectPos = {-380, -420};
    newTask->endRectPos = {-340, -420};
    card->setLayerRecursively(LayerMask::nameToLayer("UI"));
    card->setActive(true);
    return card;
}

Node* TaskScene::buildTrail(Node* parent) {
    Node* trail = Node::createUi("TrailParticle", parent, {60, 60});
    auto* b = burst(trail, 24, 160, Color::rgba8(255, 240, 150), Color::rgba8(255, 190, 60, 0));
    b->startSize = 30;
    b->spreadDegrees = 60;
    b->directionDegrees = -90;
    return trail;
}

Node* TaskScene::buildNotification(Node* parent, Camera* camera) {
    Node* root = Node::createUi("Notification", parent);
    root->setLayer(LayerMask::nameToLayer("UI"));
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = notificationSortingOrder;
    // Without a camera the canvas keeps its default mode; either way the mode is settled before
    // layout() runs.
    if (camera) {
        canvas->mode = Canvas::Mode::Camera;
        canvas->camera = camera;
    }
    canvas->layout();
    root->addComponent<Notification>()->canvans = root;
    return root;
}
