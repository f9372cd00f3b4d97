/*
 * Builds the templates for choosing a replacement item in the home: the panel with its close and
 * confirm buttons, the sliding choice list, a row of the list, a cell of a row, and the smoke
 * animation. The UI templates form a chain by path, not by nesting: the panel is given the list's
 * path, the list the row's and the row the cell's, so the four have to be registered together. The
 * smoke stands apart, as a plain node on the home's layer instead of the UI one.
 */
#include "scenes/ReplaceScene.h"

#include "home/ReplaceCell.h"
#include "home/ReplaceItemPanel.h"
#include "home/ReplaceLine.h"
#include "home/ReplaceScrollView.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/layout/HorizontalLayoutGroup.h"
#include "platform/layout/RecyclingListView.h"
#include "platform/layout/ScrollRect.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneParts.h"

using namespace engine;

namespace {

const Color kInk = Color::rgba8(120, 80, 50);
// Also sets the row height, 300 + 30 = 330, which buildScrollView() gives to the list and
// buildLine() to the row itself; the two have to stay equal.
constexpr Vec2 kCellSize{300, 300};
// The close and confirm buttons are placed from this height as well: at 380 + 40 = 420 from the
// bottom they stay 40 above the list.
constexpr float kListHeight = 380;

} // namespace

void ReplaceScene::registerWith(Engine& engine) {
    engine.registerTemplate(panelPath, buildPanel);
    engine.registerTemplate(scrollViewPath, buildScrollView);
    engine.registerTemplate(linePath, buildLine);
    engine.registerTemplate(cellPath, buildCell);
    engine.registerTemplate(smokePath, buildSmoke);
}

Node* ReplaceScene::buildPanel(Node* parent) {
    Node* root = Node::createUi("ReplaceItemPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    Node* icons = Node::createUi("IconPanel", root);
    icons->stretchToParent();

    // Bottom corners, above the choice list; they slide in from the screen edges.
    Node* close =
        SceneParts::anchored(SceneParts::button(icons, "CloseButton", "UI/btn_round_red", {170, 170}, {0, 0}),
                             {0, 0}, {0, 0}, {ReplaceItemPanel::closeOut, kListHeight + 40});
    SceneParts::picture(Node::createUi("Icon", close, {110, 110}), "UI/icon_close");
    Node* confirm = SceneParts::anchored(
        SceneParts::button(icons, "ConfirmButton", "UI/btn_round_green", {170, 170}, {0, 0}), {1, 0}, {1, 0},
        {ReplaceItemPanel::confirmOut, kListHeight + 40});
    SceneParts::picture(Node::createUi("Icon", confirm, {110, 110}), "UI/icon_check");
    // A second way out for a long-press change: a tap above the list closes like the close button.
    Node* other = Node::createUi("CloseOtherButton", icons);
    // Covers the whole panel, so it has to lie behind the other buttons: sibling index 0 moves it
    // there although it is created last. Otherwise it would be over the close and confirm buttons
    // and take their taps. The clear colour keeps it unseen.
    other->stretchToParent();
    SceneParts::picture(other, nullptr, true)->setColor(Color::clear());
    other->addComponent<Button>();
    other->setSiblingIndex(0);

    auto* panel = root->addComponent<ReplaceItemPanel>();
    panel->canvasGroup = group;
    panel->replaceScrollView = scrollViewPath;
    if (auto* button = other->getComponent<Button>())
        button->onClick.add(panel, &ReplaceItemPanel::OnCloseButtonClickEvent);
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}

Node* ReplaceScene::buildScrollView(Node* parent) {
    // Anchored to the middle of the bottom edge and built at hiddenY, the place it slides in from.
    Node* root = SceneParts::anchored(Node::createUi("ReplaceScrollView", parent, {1440, kListHeight}),
                                      {0.5f, 0}, {0.5f, 0}, {0, ReplaceScrollView::hiddenY});
    SceneParts::picture(root, "UI/panel_row", true);
    Node* content = Node::createUi("Content", root);
    auto* scroll = root->addComponent<ScrollRect>();
    scroll->setContent(content);
    scroll->horizontal = true;
    scroll->vertical = false;
    auto* list = root->addComponent<RecyclingListView>();
    list->rowSize = kCellSize.y + 30;
    list->paddingStart = 20;
    auto* view = root->addComponent<ReplaceScrollView>();
    view->collections = list;
    view->rowTemplatePath = linePath;
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    return root;
}

Node* ReplaceScene::buildLine(Node* parent) {
    Node* root = Node::createUi("ReplaceLine", parent, {1440, kCellSize.y + 30});
    Node* cells = Node::createUi("cellparent", root);
    cells->stretchToParent();
    auto* layout = cells->addComponent<HorizontalLayoutGroup>();
    layout->setChildAlignment(LayoutGroup::Alignment::MiddleLeft);
    auto* line = root->addComponent<ReplaceLine>();
    line->cellTemplate = cellPath;
    // Three cells fill the 1440 wide row evenly: 150 of padding, 3 x 300 of cells and 2 x 120 of
    // spacing make 1290, which leaves 150 on the right as well. Phone and pad use the same
    // numbers.
    line->phoneItemCountPerRow = 3;
    line->padItemCountPerRow = 3;
    line->PhoneBaseSize = kCellSize;
    line->PadBaseSize = kCellSize;
    line->PhoneleftPading = 150;
    line->PhoneSpace = 120;
    line->PadleftPading = 150;
    line->PadSpace = 120;
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    return root;
}

Node* ReplaceScene::buildCell(Node* parent) {
    Node* root = Node::createUi("ReplaceCell", parent, kCellSize);
    Node* button = SceneParts::button(root, "SelectButton", "UI/panel_cell", kCellSize, {0, 0});
    // Created before the item's picture, so the selection frame draws over the button but under
    // the item. It starts hidden: a new cell is not selected.
    Node* selected = Node::createUi("Selected", button, kCellSize);
    SceneParts::picture(selected, "UI/panel_cell_selected");
    selected->setActive(false);
    Node* image = Node::createUi("ItemImage", button, {220, 220});
    image->setAnchoredPosition({0, 32});
    auto* picture = SceneParts::picture(image, nullptr);
    // Inside the cell's frame, under the picture (the frame's bottom edge runs at about -135).
    Node* label = Node::createUi("NameLbl", root, {270, 50});
    // The 50 high name spans -77 to -127, from the picture's lower edge at 32 - 110 = -78 down to
    // just inside the frame.
    label->setAnchoredPosition({0, -102});
    auto* text = label->addComponent<Text>();
    text->setFontSize(28);
    text->setColor(kInk);
    text->setAlignment(Text::Align::MiddleCenter);

    auto* cell = root->addComponent<ReplaceCell>();
    cell->nameLbl = text;
    cell->itemImage = picture;
    cell->selectButton = button->getComponent<Button>();
    cell->btnTrans = selected;
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    return root;
}

// Returned switched off, so whoever instantiates it has to activate it for the smoke to be seen.
Node* ReplaceScene::buildSmoke(Node* parent) {
    Node* root = Node::create("SmokeAnimation", parent);
    root->setLayer(LayerMask::nameToLayer("mainscene"));
    auto* skeleton = root->addComponent<SkeletonRenderer>();
    skeleton->dataPath = "Skeleton/smoke";
    skeleton->sortingOrder = 5000; // over every piece of the house
    root->setActive(false);
    return root;
}
