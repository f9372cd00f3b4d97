/*
 * Builds two separate ad screens. The notice is a template the engine builds on request and
 * AdNotReadyPanel drives; the overlay is built directly into the persistent scene and driven by
 * AdOverlayView. In each update the view advances the DesktopAds it shares with its creator and
 * copies that state into the nodes. Closing runs the other way: the button calls close() on the
 * DesktopAds, and a later update shows the result.
 */
#include "scenes/AdScenes.h"

#include "content/LocalizedText.h"
#include "core/PrefebSpawner.h"
#include "monetisation/AdNotReadyPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/native/DesktopAds.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneParts.h"

#include <cmath>

using namespace engine;

namespace {

// Returns the Text, not its node; callers that need a position or another component reach the node
// through text->node().
Text* addLabel(Node* parent, const char* name, Vec2 size, int fontSize, Color color) {
    Node* n = Node::createUi(name, parent, size);
    auto* text = n->addComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    return text;
}

Node* addButton(Node* parent, const char* name, Vec2 size, Color color) {
    Node* n = Node::createUi(name, parent, size);
    n->addComponent<Image>()->setColor(color);
    n->addComponent<Button>();
    return n;
}

// Shows the desktop stand-in's ad while there is one and runs its clock.
class AdOverlayView : public Component {
public:
    std::shared_ptr<DesktopAds> ads;
    // Handles, not bare pointers: each use goes through get() and is skipped when that gives null,
    // so the view tolerates a part that is not there.
    Handle<Node> panel;
    Handle<Text> title, countdown, closeLabel;
    Handle<Button> closeButton;

protected:
    void start() override {
        // The lambda captures this, so the connection is handed to keepConnection instead of being
        // dropped. It looks at ads at the time of the tap, which means ads may be set after this
        // runs.
        if (Button* b = closeButton.get())
            keepConnection(b->onClick.connect([this] {
                if (ads) ads->close();
            }));
    }
    void update() override {
        if (!ads) return;
        // The clock runs first, so an ad ending this frame hides this frame.
        ads->advance(Time::deltaTime());
        const bool shown = ads->showing() != DesktopAds::Kind::None;
        // Touches the node just when the state changes. The view sits on the overlay's root and
        // not on this panel, so hiding the panel does not stop the updates that must show it
        // again.
        if (Node* p = panel.get(); p && p->activeSelf() != shown) p->setActive(shown);
        if (!shown) return;
        // None was ruled out above, so whatever is not a rewarded video gets the interstitial
        // wording.
        const bool video = ads->showing() == DesktopAds::Kind::RewardVideo;
        if (Text* t = title.get())
            t->setText(std::string(video ? "Simulated rewarded video" : "Simulated interstitial") + "\n\"" +
                       ads->scene() + "\"");
        // Rounds up, so the display reaches 0 only when no time is left: 4.2 seconds show as 5 and
        // 0.3 seconds as 1.
        if (Text* c = countdown.get()) c->setText(std::to_string(int(std::ceil(ads->secondsLeft()))));
        if (Text* l = closeLabel.get()) l->setText(video ? "Close (no reward)" : "Close");
    }
};

} // namespace

void AdScenes::registerWith(Engine& engine) {
    // The path is read from a default-built PrefebSpawner, which keeps the registered name equal
    // to the one held there.
    engine.registerTemplate(PrefebSpawner().AdNotReady, buildAdNotReady);
}

Node* AdScenes::buildAdNotReady(Node* parent) {
    Node* root = Node::createUi("AdNotReady", parent);
    root->setLayer(LayerMask::nameToLayer("UI"));
    root->setActive(false);
    auto* canvas = root->addComponent<Canvas>();
    // Far below overlaySortingOrder, so a running ad covers an open notice.
    canvas->sortingOrder = noticeSortingOrder;

    Node* backdrop = Node::createUi("Backdrop", root);
    backdrop->stretchToParent();
    backdrop->addComponent<Image>()->setColor(Color::rgba8(0, 0, 0, 120));

    // The game's window and button art, as the other notices have.
    Node* window = Node::createUi("moveParent", root, {1000, 640});
    SceneParts::picture(window, "UI/panel_small", true);
    Node* icon = Node::createUi("Icon", window, {150, 150});
    icon->setAnchoredPosition({0, 170});
    SceneParts::picture(icon, "UI/icon_video");
    Text* message = addLabel(window, "Content", {840, 200}, 56, Color::rgba8(120, 80, 50));
    message->setAlignment(Text::Align::MiddleCenter);
    message->setWrap(true);
    message->node().setAnchoredPosition({0, -10});
    message->node().addComponent<LocalizedText>()->key = "UI_ad_not_ready";
    Node* ok = SceneParts::button(window, "OkButton", "UI/btn_green", {420, 150}, {0, -200});
    Text* okText = addLabel(ok, "Text", {400, 140}, 56, Color::white());
    okText->setAlignment(Text::Align::MiddleCenter);
    okText->node().addComponent<LocalizedText>()->key = "UI_confirm";

    // Added last, when the canvas, window and button it needs exist. The root is handed back still
    // inactive.
    auto* panel = root->addComponent<AdNotReadyPanel>();
    panel->canvas = canvas;
    panel->moveParent = window;
    panel->okButton = ok->getComponent<Button>();
    return root;
}

Node* AdScenes::createOverlay(std::shared_ptr<DesktopAds> ads) {
    Engine& engine = Engine::current();
    // The parent is the root of the persistent scene and not of the scene now playing, so the
    // overlay does not belong to any one game screen.
    Node* root = Node::createUi(overlayName, &engine.persistentScene().root());
    root->setLayer(LayerMask::nameToLayer("UI"));
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = overlaySortingOrder;
    // Lays the canvas out before the panel below stretches to fill it.
    canvas->layout();

    // Full screen and a raycast target: nothing below takes a touch while an ad runs.
    Node* panel = Node::createUi("Panel", root);
    panel->stretchToParent();
    panel->addComponent<Image>()->setColor(Color::rgba8(16, 18, 28, 240));
    Text* title = addLabel(panel, "Title", {1300, 300}, 72, Color::white());
    title->node().setAnchoredPosition({0, 360});
    Text* countdown = addLabel(panel, "Countdown", {600, 300}, 200, Color::rgba8(255, 214, 90));
    Node* close = addButton(panel, "CloseButton", {600, 150}, Color::rgba8(200, 70, 70));
    // Anchored to the middle of the bottom edge, so the button stays 300 units above it whatever
    // the screen's height.
    close->setAnchors({0.5f, 0}, {0.5f, 0});
    close->setAnchoredPosition({0, 300});
    Text* closeLabel = addLabel(close, "Text", {600, 150}, 52, Color::white());
    // Hides the panel alone. The root has to stay active, since the view on it runs the clock.
    panel->setActive(false);

    auto* view = root->addComponent<AdOverlayView>();
    // Moves this reference into the view, which from then on keeps the DesktopAds alive together
    // with any other holder.
    view->ads = std::move(ads);
    view->panel = panel;
    view->title = title;
    view->countdown = countdown;
    view->closeLabel = closeLabel;
    view->closeButton = close->getComponent<Button>();
    return root;
}
