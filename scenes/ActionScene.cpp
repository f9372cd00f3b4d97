/*
 * Turns the picture story into a template: registration ties buildAction to actionPath, and a
 * build assembles an inactive tree of backdrop, pictures and skip button, wires it to an
 * ActionPanel and switches it on as the last step. Preloading and building both take their paths
 * from storyPicturePaths, so what the panel loads is what was requested early.
 */
#include "scenes/ActionScene.h"

#include "home/ActionPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/SceneParts.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

const Color kBackdrop = Color::rgba8(92, 60, 42);
const Color kSkipInk = Color::rgba8(255, 255, 255);

Image* fullScreenPicture(const char* name, Node* parent) {
    Node* n = Node::createUi(name, parent);
    n->stretchToParent();
    Image* image = SceneParts::picture(n, nullptr);
    // The pictures are taller than wide: they keep their shape on every screen, the backdrop frames them.
    image->setPreserveAspect(true);
    return image;
}

// The order is a contract with buildAction: the Chinese path sits at an even index and the English
// one of the same picture right after it. Index 0 is story1_CN, 1 is story1_EN, 2 is story2_CN, up
// to 7 for story4_EN.
std::vector<std::string> storyPicturePaths() {
    std::vector<std::string> paths;
    for (int i = 1; i <= ActionScene::storyPictures; ++i) {
        const std::string picture = "UI/Story/story" + std::to_string(i);
        paths.push_back(picture + "_CN");
        paths.push_back(picture + "_EN");
    }
    return paths;
}

} // namespace

void ActionScene::registerWith(Engine& engine) {
    engine.registerTemplate(actionPath, buildAction);
}

void ActionScene::preloadPictures() {
    SpriteCache::preload(storyPicturePaths());
}

Node* ActionScene::buildAction(Node* parent) {
    Node* root = Node::createUi("ActionPanel", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* group = root->addComponent<CanvasGroup>();
    // The backdrop takes every touch: nothing of the home reacts under the story.
    SceneParts::picture(root, nullptr, true)->setColor(kBackdrop);

    Image* image1 = fullScreenPicture("image1", root);
    Image* image2 = fullScreenPicture("image2", root);

    Node* skip = SceneParts::button(root, "SkipButton", "UI/btn_grey", {320, 140}, {-210, -170});
    // Moves the anchor to the parent's top right corner, so the offset {-210, -170} counts left
    // and down from there on every screen size.
    skip->setAnchors({1, 1}, {1, 1});
    SceneParts::label(skip, "Text", "UI_skip", {300, 120}, 56, kSkipInk);

    auto* panel = root->addComponent<ActionPanel>();
    panel->canvasGroup = group;
    panel->image1 = image1;
    panel->image2 = image2;
    const std::vector<std::string> pictures = storyPicturePaths();
    // Walks the list in pairs, and i + 1 < size keeps the second read in range. Both lists grow
    // together, so one index means the same picture in both languages: i = 2 puts story2_CN and
    // story2_EN at index 1.
    for (std::size_t i = 0; i + 1 < pictures.size(); i += 2) {
        panel->cn_images.push_back(SpriteCache::load(pictures[i]));
        panel->en_images.push_back(SpriteCache::load(pictures[i + 1]));
    }
    skip->getComponent<Button>()->onClick.add(panel, &ActionPanel::OnClickBtnSkipCallback);
    // Runs after the last child is added, because a node created later would not get the layer.
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}
