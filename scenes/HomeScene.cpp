/*
 * Assembles the home scene as one node tree in code and registers it with the engine, along with
 * the two templates its components later ask for by path. The camera is built first because the
 * canvas, the scene tools and the task notification all receive its pointer. The UI follows, then
 * the tools that refer to both, then the house, characters and effects. Components are joined by
 * setting fields after they are added, so a node has to exist before the line that hands it on.
 */
#include "scenes/HomeScene.h"

#include "characters/BaseTools.h"
#include "home/CameraView.h"
#include "home/CreateHomeScene.h"
#include "home/SkinItemData.h"
#include "level/ClickParticle.h"
#include "level/UpgradeUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PanController.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/input/PinchZoomController.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scenes/CharacterScene.h"
#include "scenes/TaskScene.h"
#include "tutorial/TutorEnterGame.h"

using namespace engine;

namespace {

// The first two are template keys: registerWith and build must use the same string, or the
// component would ask for a template nobody registered. The third is a skeleton path given
// straight to initialize.
constexpr const char* kClickParticlePath = "Effects/ClickParticle";
constexpr const char* kFurniturePath = "Home/Furniture";
constexpr const char* kUpgradePath = "Skeleton/upgrade";

// Built with Node::create, not createUi, so its sizes are on a far smaller scale than the level's
// collectBurst: particles start at 0.22 here against 70 there.
Node* clickBurst(Node* parent) {
    Node* n = Node::create("ClickParticle", parent);
    auto* b = n->addComponent<ParticleBurst>();
    b->count = 10;
    b->speedMin = 0.6f;
    b->speedMax = 1.6f;
    b->startSize = 0.22f;
    b->endSize = 0.04f;
    b->lifetimeMin = 0.25f;
    b->lifetimeMax = 0.5f;
    b->startColor = Color::rgba8(255, 236, 150);
    // Alpha 0 at the end lets a particle fade out while it shrinks, instead of vanishing at full
    // strength.
    b->endColor = Color::rgba8(255, 180, 90, 0);
    return n;
}

// A furniture object: the placeholder picture until SkinItemData puts its look on, and the long press
// wired to its handler.
Node* furniture(Node* parent) {
    Node* n = Node::create("Furniture", parent);
    n->setLayer(LayerMask::nameToLayer("mainscene"));
    n->addComponent<SpriteRenderer>()->sprite = SpriteCache::load("Images/defaultSprite");
    auto* data = n->addComponent<SkinItemData>();
    data->defaultMat = SpriteRenderer::Material::Default;
    data->windEffectMat = SpriteRenderer::Material::WindSway;
    // Bound to this node's own SkinItemData, so a press reaches the piece it landed on.
    data->onPress.add(data, &SkinItemData::OnLongPress);
    return n;
}

} // namespace

// Runs CharacterScene's registration too, which pairs with the buildRoles call in build.
void HomeScene::registerWith(Engine& engine) {
    engine.registerScene(name, build);
    engine.registerTemplate(kClickParticlePath, clickBurst);
    engine.registerTemplate(kFurniturePath, furniture);
    CharacterScene::registerWith(engine);
}

void HomeScene::build(Scene& scene) {
    Node* root = &scene.root();
    int mainLayer = LayerMask::nameToLayer("mainscene");
    int uiLayer = LayerMask::nameToLayer("UI");

    Node* camNode = Node::create("Main Camera", root);
    camNode->setLayer(mainLayer);
    camNode->setPosition({0, 0, -10});
    auto* cam = camNode->addComponent<Camera>();
    cam->isMain = true;
    // Called before this scene's BaseTools component exists, so the size can't depend on the
    // fields filled in further down.
    cam->orthographicSize = BaseTools::AdaptationCamreaSize();
    cam->backgroundColor = Color::rgba8(238, 226, 206);
    // Must come after setPosition: the pan's target then equals the camera's place, (0, 0, -10),
    // and there is no distance to cover at the start.
    camNode->addComponent<PanController>()->targetPosition = camNode->position();
    camNode->addComponent<PinchZoomController>();
    camNode->addComponent<PhysicsRaycaster>();

    Node* tutorNode = Node::create("TutorCamera", root);
    tutorNode->setPosition({0, 0, -10});
    auto* tutorCam = tutorNode->addComponent<Camera>();
    // Copied from the main camera, so its size and background must already be set; both cameras
    // then frame the scene at the same scale.
    tutorCam->orthographicSize = cam->orthographicSize;
    tutorCam->backgroundColor = cam->backgroundColor;
    tutorNode->setActive(false);

    Node* events = Node::create("EventSystem", root);
    events->addComponent<EventSystem>();

    Node* canvasNode = Node::createUi("Canvas", root);
    canvasNode->setLayer(uiLayer);
    auto* canvas = canvasNode->addComponent<Canvas>();
    canvas->mode = Canvas::Mode::Camera;
    canvas->camera = cam;
    // Needs the mode and camera set above, and runs before the children that stretch to the canvas
    // are made.
    canvas->layout();

    // The floating tip: shown at the touch, rises and fades.
    Node* tips = Node::createUi("Tips", canvasNode, {900, 120});
    Node* tipText = Node::createUi("TipText", tips, {900, 120});
    auto* label = tipText->addComponent<Text>();
    label->setFontSize(56);
    label->setColor(Color::white());
    tips->setActive(false);

    // The press-and-hold ring: over the house, at the finger while a press on a decorated piece lasts.
    Node* upgrade = Node::createUi("UpgradeUI", canvasNode);
    upgrade->stretchToParent();
    Node* ring = Node::createUi("upgradeAnim", upgrade, {200, 200});
    ring->addComponent<SkeletonGraphic>()->initialize(kUpgradePath);
    ring->setActive(false);
    // The component sits on the parent, which stays active; only the ring is switched off.
    upgrade->addComponent<UpgradeUI>()->upgradeAnim = ring;

    Node* viewNode = Node::create("CameraView", root);
    viewNode->addComponent<CameraView>();

    Node* toolsNode = Node::create("BaseTools", root);
    auto* tools = toolsNode->addComponent<BaseTools>();
    tools->MainSceneCamera = cam;
    tools->TutorCamera = tutorCam;
    tools->EventSystemMain = events;
    tools->tipsObject = tips;

    Node* house = Node::create("CreateHomeScene", root);
    house->addComponent<CreateHomeScene>()->furnitureTemplate = kFurniturePath;

    CharacterScene::buildRoles(root);
    Node::create("TutorEnterGame", root)->addComponent<TutorEnterGame>();

    // Shares its name with the nodes clickBurst makes, but this one lasts and holds the
    // ClickParticle component, while those hold a ParticleBurst.
    Node* particles = Node::create("ClickParticle", root);
    particles->addComponent<ClickParticle>()->particleTemplate = kClickParticlePath;

    // New-task cards and the task stars in flight, above every panel.
    TaskScene::buildNotification(root, cam);
}
