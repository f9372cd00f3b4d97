/*
 * Builds the splash screen and the anti-addiction warning as node trees and registers both
 * builders under their paths. Each builder keeps its root inactive while it adds children and
 * components, hands the finished parts to the panel component, binds a button's click to that
 * panel, sets the UI layer on the whole tree and only then activates the root. The download bar is
 * linked in two steps: DownloadProgress holds the fill image, and SplashPanel holds that
 * DownloadProgress. The splash adds no canvas of its own, while the warning brings one with its
 * own sorting order.
 */
#include "scenes/SplashScene.h"

#include "compliance/WarningPanel.h"
#include "content/DownloadProgress.h"
#include "content/LocalizedText.h"
#include "content/ShowWhenLanguageReady.h"
#include "core/SplashPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

const Color kInk = Color::rgba8(120, 80, 50);

Image* picture(Node* n, const char* sprite, bool takesTaps = false) {
    auto* image = n->addComponent<Image>();
    if (sprite) image->setSprite(SpriteCache::load(sprite));
    image->setRaycastTarget(takesTaps);
    return image;
}

// A label that looks its text up by key. It is enabled by its holder once the language has loaded, as
// the splash shows before the language table does.
Text* label(Node* parent, const char* name, const char* key, Vec2 size, int fontSize, Color color) {
    Node* holder = Node::createUi(name, parent, size);
    holder->addComponent<ShowWhenLanguageReady>();
    Node* n = Node::createUi("Label", holder, size);
    n->setActive(false);
    auto* text = n->addComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(Text::Align::MiddleCenter);
    text->setWrap(true);
    n->addComponent<LocalizedText>()->key = key;
    return text;
}

// The holder a label() made, to place it.
Node* holderOf(Text* text) {
    // The Text sits on the inner Label node; moving the holder carries that node along.
    return text->node().parent();
}

Node* atBottom(Node* n, float y) {
    n->setAnchors({0.5f, 0}, {0.5f, 0});
    n->setAnchoredPosition({0, y});
    return n;
}

} // namespace

void SplashScene::registerWith(Engine& engine) {
    engine.registerTemplate(splashPath, buildSplash);
    engine.registerTemplate(warningPath, buildWarning);
}

Node* SplashScene::buildSplash(Node* parent) {
    Node* root = Node::createUi("SplashPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    // The backdrop takes every touch: nothing of the home reacts under the splash.
    picture(root, "UI/splash_bg", true);

    Node* title = Node::createUi("Title", root, {1000, 500});
    title->setAnchors({0.5f, 1}, {0.5f, 1});
    title->setAnchoredPosition({0, -620});
    picture(title, nullptr)->setPreserveAspect(true);

    Node* bar = atBottom(Node::createUi("ProgressBar", root, {900, 120}), 700);
    picture(bar, "UI/loading_bg");
    // 20 smaller on each side than the 900 by 120 bar, so the background shows as a frame around
    // the fill.
    Node* fillNode = Node::createUi("Fill", bar, {860, 80});
    auto* fill = picture(fillNode, "UI/loading_fill");
    fill->setFillMethod(Image::FillMethod::Horizontal);
    fill->setFillAmount(0);
    auto* download = fillNode->addComponent<DownloadProgress>();
    download->progressFill = fill;
    atBottom(holderOf(label(root, "Loading", "UI_loading", {900, 100}, 56, kInk)), 840);

    Node* certificate = atBottom(holderOf(label(root, "certificate", "UI_certificate", {1300, 150}, 34, kInk)), 80);

    Node* fcm = Node::createUi("FcmBtn", root, {170, 200});
    fcm->setAnchors({1, 1}, {1, 1});
    // The caption below is 300 wide and centred on this button, so it reaches 150 to the right;
    // the inset of 170 keeps it 20 inside the screen edge.
    fcm->setAnchoredPosition({-170, -160});
    picture(fcm, "UI/icon_id", true);
    auto* fcmButton = fcm->addComponent<Button>();
    holderOf(label(fcm, "Text", "UI_anti_addiction_title", {300, 70}, 36, kInk))->setAnchoredPosition({0, -125});

    auto* panel = root->addComponent<SplashPanel>();
    panel->canvasGroup = group;
    // The title was built without a sprite; the panel gets its Image, so the picture can still be
    // set later.
    panel->title = title->getComponent<Image>();
    panel->progress = download;
    panel->FcmBtn = fcm;
    panel->certificate = certificate;
    fcmButton->onClick.add(panel, &SplashPanel::ClickOnFcm);
    // Comes after the last child is added, as a node made later would not get the layer.
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}

Node* SplashScene::buildWarning(Node* parent) {
    Node* root = Node::createUi("WarningPanel", parent);
    root->setActive(false);
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = warningSortingOrder;
    // The canvas is laid out before the backdrop is made, which stretches to it.
    canvas->layout();
    Node* backdrop = Node::createUi("Backdrop", root);
    backdrop->stretchToParent();
    // No sprite, just black at alpha 140 of 255, about 55 percent: it dims what lies behind and
    // takes the touches meant for it.
    picture(backdrop, nullptr, true)->setColor(Color::rgba8(0, 0, 0, 140));

    Node* body = Node::createUi("movePanel", root, {1200, 900});
    picture(body, "UI/panel_window", true);
    holderOf(label(body, "Title", "UI_anti_addiction_title", {1000, 140}, 72, kInk))->setAnchoredPosition({0, 320});
    holderOf(label(body, "Text", "UI_anti_addiction_text", {1000, 500}, 46, kInk))->setAnchoredPosition({0, -60});
    Node* close = Node::createUi("closeButton", body, {170, 170});
    close->setAnchoredPosition({540, 390});
    picture(close, "UI/btn_close", true);
    auto* button = close->addComponent<Button>();

    auto* panel = root->addComponent<WarningPanel>();
    // Only the window is handed over as movePanel; the backdrop is its sibling, so moving the
    // window leaves the dimming in place.
    panel->movePanel = body;
    button->onClick.add(panel, &WarningPanel::HidePanel);
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}
