/*
 * Assembles the home's characters and their speech windows. registerWith offers the two roles, the
 * bubble and the story window as templates, while buildRoles creates the registry directly and
 * gives it the template paths, the parent node for characters and the walkable area. Builders wire
 * components by pointer while the tree is put together. Roles and registry are switched on at the
 * end; the bubble and the story window are returned inactive for their owner to show.
 */
#include "scenes/CharacterScene.h"

#include "characters/ActionDataMgr.h"
#include "characters/DialogueWindow.h"
#include "characters/RoleAction.h"
#include "characters/RoleAnimController.h"
#include "characters/RoleDialogueWindow.h"
#include "characters/RoleMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneParts.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The body's touch box: about the drawn figure, feet at the node.
constexpr Vec2 kBodySize{1.0f, 2.0f};

// A floor zone wins over the floor pieces it overlaps.
constexpr int kZoneHitOrder = 100000;

// One box collider on the layer "ground" per floor zone of the walkable-area document, in its frame.
void addFloorZones(Node* area, const std::string& documentPath) {
    // A file that cannot be loaded becomes an empty string, and the last argument of parse turns
    // exceptions off. Missing, empty and malformed documents therefore all arrive as a value that
    // is not an object and take the warning branch below.
    const auto text = Resources::loadText(documentPath);
    const auto document = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
    // The order of the tests matters: the document is const, and reading a key it lacks with [] is
    // undefined behaviour, so contains comes before the lookup.
    if (!document.is_object() || !document.contains("zones") || !document["zones"].is_array()) {
        Log::warning("CharacterScene",
                     documentPath + " has no floor zones; characters keep one draw-order base");
        return;
    }
    const int ground = LayerMask::nameToLayer("ground");
    for (const auto& zone : document["zones"]) {
        // is_object has to come first, because value() throws on anything but an object. An entry
        // without a text name is skipped and the rest still get their boxes.
        if (!zone.is_object() || !zone.value("name", nlohmann::json()).is_string()) continue;
        // A key that is missing or not a number counts as 0. A zone without "x" lands at x = 0,
        // and one without "width" gets a box of no width.
        auto number = [&](const char* key) {
            auto it = zone.find(key);
            return it != zone.end() && it->is_number() ? it->get<float>() : 0.0f;
        };
        Node* n = Node::create(zone["name"].get<std::string>(), area);
        n->setLayer(ground);
        // Local to the area node, so the document's coordinates move along with that node.
        n->setLocalPosition({number("x"), number("y"), 0});
        auto* box = n->addComponent<BoxCollider>();
        box->size = {number("width"), number("height")};
        box->hitOrder = kZoneHitOrder;
    }
}

} // namespace

void CharacterScene::registerWith(Engine& engine) {
    // The engine calls a builder with nothing but the parent; the lambdas add the name and
    // skeleton that tell the two roles apart.
    engine.registerTemplate(role1Path,
                            [](Node* parent) { return buildRole(parent, "Role1", "Skeleton/mira"); });
    engine.registerTemplate(role2Path,
                            [](Node* parent) { return buildRole(parent, "Role2", "Skeleton/lele"); });
    engine.registerTemplate(bubblePath, buildBubble);
    engine.registerTemplate(storyPath, buildStoryWindow);
}

void CharacterScene::buildRoles(Node* root) {
    Node::create("ActionDataMgr", root)->addComponent<ActionDataMgr>();
    Node* holder = Node::create("RoleMgr", root);
    // Kept inactive while the registry's fields are filled and switched on last, so it comes to
    // life with its nodes and role list in place.
    holder->setActive(false);
    auto* roles = holder->addComponent<RoleMgr>();
    Node* characters = Node::create("Roles", holder);
    Node* area = Node::create("NavMesh", holder);
    // The document's path is read from the RoleMgr component, so the component has to be added
    // before the zones are built.
    addFloorZones(area, roles->navPolygonsPath);
    roles->trans = characters;
    roles->navmeshObj = area;
    // Ids paired with template paths. They have to be paths that registerWith has registered, or
    // there is nothing to build for the id.
    roles->roleInfos = {{1, role1Path}, {2, role2Path}};
    roles->defaultRoleScreenPos = defaultRoleViewPoint;
    holder->setActive(true);
}

Node* CharacterScene::buildRole(Node* parent, const char* name, const char* skeleton) {
    const int layer = LayerMask::nameToLayer("mainscene");
    Node* root = Node::create(name, parent);
    // Inactive until the skeleton path, touch box and controller pointer are set; the root is
    // activated once they all are.
    root->setActive(false);
    root->setLayer(layer);
    Node* body = Node::create("Body", root);
    body->setLayer(layer);
    auto* skin = body->addComponent<SkeletonRenderer>();
    skin->dataPath = skeleton;
    auto* anim = body->addComponent<RoleAnimController>();
    auto* touch = body->addComponent<BoxCollider>();
    touch->size = kBodySize;
    // Raises the box by half its height so it starts at the feet: with a height of 2 it spans y
    // from 0 to 2, and x from -0.5 to 0.5.
    touch->offset = {0, kBodySize.y / 2};
    auto* action = root->addComponent<RoleAction>();
    // The behaviour sits on the root and the animation on the body, so the link between them has
    // to be set by hand.
    action->animController = anim;
    root->setActive(true);
    return root;
}

Node* CharacterScene::buildBubble(Node* parent) {
    Node* root = Node::createUi("RoleDialogueWindow", parent);
    root->setLayer(LayerMask::nameToLayer("UI"));
    auto* canvas = root->addComponent<Canvas>();
    // Under the home's panels.
    canvas->sortingOrder = -1;
    // The bubble's tail points down at the anchor, which follows 100 px above the character's feet;
    // the panel itself sits higher so it clears the head at the home's default view.
    Node* panel = Node::createUi("ContentBg", root, {560, 290});
    // The pivot lies outside the panel, which is what lifts it. For 560 x 290, 0.145 puts the left
    // edge about 81 units left of the anchor, and -1.4 puts the bottom edge 406 units above it.
    // Changing the panel's size shifts both distances.
    SceneParts::anchored(panel, {0, 0}, {0.145f, -1.4f}, {0, 0});
    SceneParts::picture(panel, "UI/dialog_bubble");
    Node* labelNode = Node::createUi("Content", panel, {480, 170});
    labelNode->setAnchoredPosition({0, 34});
    auto* label = labelNode->addComponent<Text>();
    label->setFontSize(44);
    label->setColor(Color::rgba8(92, 58, 40));
    label->setAlignment(Text::Align::MiddleCenter);
    label->setWrap(true);
    auto* window = root->addComponent<RoleDialogueWindow>();
    window->contentLbl = label;
    window->ContentBg = panel;
    window->contentRect = panel;
    // Left inactive after wiring, unlike a role, so a new bubble does not show by itself.
    root->setActive(false);
    return root;
}

Node* CharacterScene::buildStoryWindow(Node* parent) {
    Node* root = Node::createUi("DialogueWindow", parent);
    root->setActive(false);
    root->stretchToParent();
    auto* canvas = root->addComponent<Canvas>();
    canvas->mode = Canvas::Mode::Camera;
    // Over the home's panels and bubbles, under the guides.
    canvas->sortingOrder = 20;
    // The whole window takes the taps that move the story on.
    Node* dim = Node::createUi("Mask", root);
    dim->stretchToParent();
    // Alpha 90 of 255 dims the home by about a third and leaves it visible behind the story.
    SceneParts::picture(dim, "UI/mask_dark", true)->setColor(Color::rgba8(0, 0, 0, 90));

    // The portrait stands behind the text panel, its lower part hidden by it.
    Node* role =
        SceneParts::anchored(Node::createUi("Role", root, {720, 900}), {0.5f, 0}, {0.5f, 0}, {-866, 470});
    // Created before ContentBg, because the later sibling is drawn over the earlier one. The panel
    // covers the portrait thanks to this order.
    auto* portrait = SceneParts::picture(role, storyPortrait);

    Node* panel = SceneParts::anchored(Node::createUi("ContentBg", root, {1380, 420}), {0.5f, 0},
                                       {0.5f, 0.5f}, {0, 420});
    auto* panelImage = SceneParts::picture(panel, "UI/dialogue_box");
    Node* labelNode = Node::createUi("Content", panel, {1200, 270});
    labelNode->setAnchoredPosition({0, 10});
    auto* label = labelNode->addComponent<Text>();
    label->setFontSize(56);
    label->setAlignment(Text::Align::MiddleLeft);
    label->setWrap(true);
    // The marker that asks for the next tap (the arrow picture points down), at the panel's lower right.
    Node* marker = Node::createUi("NextIcon", panel, {60, 80});
    SceneParts::picture(marker, "UI/tutor_arrow");
    // Starts hidden; the window receives it as nextIcon and decides when to show it.
    marker->setActive(false);

    // Reads the whole story at once.
    Node* skip = SceneParts::button(root, "SkipButton", "UI/btn_grey", {260, 110}, {-170, -130});
    // The offset {-170, -130} passed above counts from the top right corner once the anchors are
    // set here.
    skip->setAnchors({1, 1}, {1, 1});
    SceneParts::label(skip, "Text", "UI_skip", {240, 100}, 46, Color::rgba8(80, 80, 80));

    // Added when its parts exist. The panel is passed twice, as its picture and as its node, so
    // replacing one means replacing the other.
    auto* window = root->addComponent<DialogueWindow>();
    window->contentLbl = label;
    window->roleImg = portrait;
    window->ContentBg = panelImage;
    window->contentRect = panel;
    window->roleRect = role;
    window->nextIcon = marker;
    skip->getComponent<Button>()->onClick.add(window, &DialogueWindow::DialogueFinish);
    // After the last child, so that the marker, the skip button and their children get the layer
    // too. The root stays inactive.
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    return root;
}
