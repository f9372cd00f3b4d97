/*
 * Builds the start-up screen in code: a tree of UI nodes under one root, then the panel component
 * that is handed the parts it works with. registerWith gives the engine the builder under
 * splashPath, and preloadPictures starts decoding what the builder will place. The root is
 * inactive from its creation until the panel's fields are filled and the layer is set, so
 * switching it on stays the last step.
 */
#include "app/SplashScene.h"

#include "app/SplashPanel.h"
#include "content/DownloadProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/ActionScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneParts.h"

using namespace engine;

namespace {

const Color kInk = Color::rgba8(120, 80, 50);

} // namespace

// Keep the list in step with buildSplash: a picture added there and not here gets no early start
// on its decoding.
void SplashScene::preloadPictures() {
    SpriteCache::preload(
        {"UI/splash_bg", "UI/loading_bg", "UI/loading_fill", "UI/icon_id", SplashPanel::titlePicture()});
}

void SplashScene::registerWith(Engine& engine) {
    engine.registerTemplate(splashPath, buildSplash);
}

Node* SplashScene::buildSplash(Node* parent) {
    // The menu comes next (the story's pictures start when the splash knows it comes first): its
    // pictures decode while the splash shows.
    MainMenuScene::preloadPictures();
    Node* root = Node::createUi("SplashPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    // The backdrop takes every touch: nothing of the home reacts under the splash.
    SceneParts::picture(root, "UI/splash_bg", true);

    Node* title = Node::createUi("Title", root, {1000, 500});
    title->setAnchors({0.5f, 1}, {0.5f, 1});
    title->setAnchoredPosition({0, -620});
    // No picture is named here; the panel is given this Image, and titlePicture has the path for
    // the language. Keeping the aspect fits it into 1000 by 500 unstretched.
    SceneParts::picture(title, nullptr)->setPreserveAspect(true);

    Node* bar = SceneParts::atBottom(Node::createUi("ProgressBar", root, {900, 120}), 700);
    SceneParts::picture(bar, "UI/loading_bg");
    Node* fillNode = Node::createUi("Fill", bar, {860, 80});
    auto* fill = SceneParts::picture(fillNode, "UI/loading_fill");
    fill->setFillMethod(Image::FillMethod::Horizontal);
    // The bar starts empty; DownloadProgress, on the same node, gets this image as its
    // progressFill.
    fill->setFillAmount(0);
    auto* download = fillNode->addComponent<DownloadProgress>();
    download->progressFill = fill;
    Text* loading = SceneParts::label(root, "Loading", "UI_loading", {900, 100}, 56, kInk);
    SceneParts::atBottom(SceneParts::holderOf(loading), 840);

    Text* notice = SceneParts::label(root, "certificate", "UI_certificate", {1300, 150}, 34, kInk);
    Node* certificate = SceneParts::atBottom(SceneParts::holderOf(notice), 80);

    Node* fcm = Node::createUi("FcmBtn", root, {170, 200});
    fcm->setAnchors({1, 1}, {1, 1});
    fcm->setAnchoredPosition({-170, -160});
    SceneParts::picture(fcm, "UI/icon_id", true);
    auto* fcmButton = fcm->addComponent<Button>();
    Text* fcmText = SceneParts::label(fcm, "Text", "UI_anti_addiction_title", {300, 70}, 36, kInk);
    SceneParts::holderOf(fcmText)->setAnchoredPosition({0, -125});

    auto* panel = root->addComponent<SplashPanel>();
    panel->canvasGroup = group;
    panel->title = title->getComponent<Image>();
    panel->progress = download;
    panel->FcmBtn = fcm;
    panel->certificate = certificate;
    // Handed over as a function, not called: decoding starts only if the panel calls it.
    panel->preloadStory = ActionScene::preloadPictures;
    fcmButton->onClick.add(panel, &SplashPanel::ClickOnFcm);
    // Comes after the last child is made, since the call can reach only nodes already in the tree.
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}
