/*
 * Fills a scene that shows off the engine using sprites computed in code, with no content files.
 * Registration stores build under the scene's name; build then runs top to bottom, creating the
 * camera first, then the world sprites, then a canvas drawn through that camera. After it returns,
 * the motion comes from endless tweens and from Fountain's updates. Later steps lean on earlier
 * ones: the canvas needs the camera, and the spotlight looks up a button by name.
 */
#include "scenes/DemoScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoleOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <cmath>

using namespace engine;

namespace {

// A rounded, softly shaded tile drawn in code, so the demo needs no content.
std::shared_ptr<Sprite> tile(Uint32 rgb, int w, int h, float radius) {
    // ARGB8888 has one 32-bit value per pixel, which is what the Uint32 pointer below relies on.
    // The finished surface is handed over to the texture, so it is not freed here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // How far the pixel lies inside a corner's band, and 0 between the bands. For w = 200
            // and radius 24, x = 0 gives 24, x from 24 to 175 gives 0, and x = 199 gives 24 again.
            // dy does the same for rows.
            float dx = std::max({radius - float(x), 0.0f, float(x) - float(w - 1) + radius});
            float dy = std::max({radius - float(y), 0.0f, float(y) - float(h - 1) + radius});
            float d = std::sqrt(dx * dx + dy * dy);
            // A one-pixel soft edge around the radius: full at radius - 0.5, half at the radius,
            // nothing from radius + 0.5 on. With radius 24 the pixel at (0, 0) has d of about 33.9
            // and stays transparent.
            float a = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            // Darkens downwards from 1 in the top row to just over 0.75 in the last: for h = 120,
            // row 119 gives about 0.752.
            float shade = 1.0f - 0.25f * float(y) / float(h);
            Uint32 r = Uint32(float((rgb >> 16) & 255) * shade), g = Uint32(float((rgb >> 8) & 255) * shade),
                   b = Uint32(float(rgb & 255) * shade);
            // The pitch is in bytes and may include padding, so the row step in pixels is pitch /
            // 4 and not w. The colour is not multiplied by the alpha.
            px[y * (s->pitch / 4) + x] = (Uint32(a * 255) << 24) | (r << 16) | (g << 8) | b;
        }
    return Sprite::whole(Texture::adoptSurface(s));
}

// Emits a burst of particles every second.
class Fountain : public Component {
protected:
    void update() override {
        // The timer starts at 0, so the first update emits at once. It is then set to 1 without
        // carrying over the overshoot: at 0.016 seconds a frame, the next burst comes after 63
        // frames, or 1.008 seconds.
        timer_ -= Time_dt();
        if (timer_ > 0) return;
        timer_ = 1.0f;
        // A sibling of the emitter, not a child: with the same parent, the copied anchored
        // position lands on the same spot.
        Node* n = Node::createUi("burst", node().parent());
        n->setAnchoredPosition(node().anchoredPosition());
        auto* b = n->addComponent<ParticleBurst>();
        b->count = 28;
        b->startSize = 70;
        b->endSize = 12;
        b->speedMin = 300;
        b->speedMax = 800;
        b->startColor = Color::rgba8(255, 214, 90);
        b->endColor = Color::rgba8(255, 120, 60, 0);
        b->gravity = 400;
    }

private:
    static float Time_dt() { return Engine::current().deltaTime(); }
    float timer_ = 0;
};

// The text doubles as the node's name. The node is returned, not the Text, because the input field
// takes its placeholder as a node.
Node* label(Node* parent, const char* text, Vec2 pos, Vec2 size, int fontSize, Color color) {
    Node* n = Node::createUi(text, parent, size);
    n->setAnchoredPosition(pos);
    auto* t = n->addComponent<Text>();
    t->setText(text);
    t->setFontSize(fontSize);
    t->setColor(color);
    return n;
}

void build(Scene& scene) {
    Node* camNode = Node::create("Main Camera", &scene.root());
    auto* cam = camNode->addComponent<Camera>();
    // Half the screen's height in world units at 100 pixels per unit: a height of 1920 gives 9.6.
    cam->orthographicSize = float(Screen::height()) * 0.5f / 100.0f;
    cam->backgroundColor = Color::rgba8(250, 240, 226);
    cam->isMain = true;

    // World: sorted, rotated, flipped, swaying and flashing sprites.
    auto wood = tile(0xC98B5A, 200, 120, 24);
    auto leaf = tile(0x6FB06A, 90, 220, 40);
    auto sky = tile(0x8EC5E8, 160, 160, 80);
    for (int i = 0; i < 5; ++i) {
        Node* n = Node::create("crate", &scene.root());
        // Spreads the crates over x = -2.4, -1.2, 0, 1.2 and 2.4, with the second and fourth
        // raised by 0.3.
        n->setPosition({-2.4f + float(i) * 1.2f, -3.0f + float(i % 2) * 0.3f, 0});
        auto* r = n->addComponent<SpriteRenderer>();
        r->sprite = wood;
        // Falls from 10 to 6, so where crates overlap the one further left is in front.
        r->sortingOrder = 10 - i;
        // The middle crate turns without end. Linear easing keeps its speed constant, so the joint
        // between two turns does not show.
        if (i == 2)
            Tweens::rotateLocal(*n, {0, 0, 360}, 4.0f, RotateMode::FullTurn)
                ->setLoops(-1)
                ->setEase(EaseType::Linear);
        if (i == 4) {
            // flashAmount is animated for this material; the tween swings it between 0 and 1 and
            // gets n as its node.
            r->material = SpriteRenderer::Material::HighlightFlash;
            Tweens::value(
                0, 1, 0.6f, [r](float v) { r->flashAmount = v; }, n)
                ->setLoops(-1, LoopType::Yoyo);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Node* n = Node::create("plant", &scene.root());
        n->setPosition({-1.5f + float(i) * 1.5f, -1.6f, 0});
        auto* r = n->addComponent<SpriteRenderer>();
        r->sprite = leaf;
        r->material = SpriteRenderer::Material::WindSway;
        r->swayAmplitude = 0.12f;
        r->flipX = i == 1;
    }
    Node* sun = Node::create("sun", &scene.root());
    sun->setPosition({1.8f, 4.2f, 0});
    sun->addComponent<SpriteRenderer>()->sprite = sky;
    Tweens::scale(*sun, {1.2f, 1.2f, 1}, 1.5f)->setLoops(-1, LoopType::Yoyo)->setEase(EaseType::InOutSine);

    // UI: a canvas through the camera with texts, bars, a radial fill, buttons and particles.
    Node* canvasNode = Node::createUi("Canvas", &scene.root());
    canvasNode->setLayer(5);
    auto* canvas = canvasNode->addComponent<Canvas>();
    canvas->mode = Canvas::Mode::Camera;
    canvas->camera = cam;
    // Needed before the children are placed, and before the spotlight at the end reads world
    // positions and scales.
    canvas->layout();
    label(canvasNode, "米拉的家", {0, 1000}, {1300, 220}, 150, Color::rgba8(120, 70, 40));
    label(canvasNode, "Mira's home — engine demo", {0, 830}, {1300, 120}, 64, Color::rgba8(90, 90, 110));

    Node* barBack = Node::createUi("barBack", canvasNode, {800, 30});
    barBack->setAnchoredPosition({0, 600});
    barBack->addComponent<Image>()->setColor(Color::rgba8(80, 60, 50, 120));
    Node* barFill = Node::createUi("barFill", barBack, {800, 30});
    auto* fill = barFill->addComponent<Image>();
    fill->setColor(Color::rgba8(255, 190, 60));
    fill->setFillMethod(Image::FillMethod::Horizontal);
    // Runs from the current fill down to 0 in two seconds, and Yoyo then plays it back up.
    Tweens::floatProperty(
        *fill, [fill] { return fill->fillAmount(); }, [fill](float v) { fill->setFillAmount(v); }, 0.0f, 2.0f)
        ->setLoops(-1, LoopType::Yoyo);

    Node* dial = Node::createUi("dial", canvasNode, {260, 260});
    dial->setAnchoredPosition({-400, 300});
    auto* radial = dial->addComponent<Image>();
    radial->sprite();
    // A radius of half the side, 64 of 128, turns the rounded tile into a disc.
    radial->setSprite(tile(0x6A8FE0, 128, 128, 64));
    radial->setFillMethod(Image::FillMethod::Radial360);
    radial->setFillOrigin(Image::FillOrigin::Top);
    Tweens::floatProperty(
        *radial, [radial] { return radial->fillAmount(); }, [radial](float v) { radial->setFillAmount(v); },
        0.0f, 3.0f)
        ->setLoops(-1, LoopType::Restart)
        ->setEase(EaseType::Linear);

    const char* names[] = {"开始", "Play", "任务"};
    for (int i = 0; i < 3; ++i) {
        // The names Button0 to Button2 are used again: the spotlight below finds the middle one as
        // Button1.
        Node* b = Node::createUi(std::string("Button") + std::to_string(i), canvasNode, {360, 150});
        // Centres at -420, 0 and 420 leave gaps of 60 between buttons 360 wide, enough for the 6
        // percent they grow.
        b->setAnchoredPosition({-420.0f + float(i) * 420.0f, -300});
        auto* img = b->addComponent<Image>();
        img->setSprite(tile(i == 1 ? 0xF08A5D : 0x6FB06A, 180, 76, 30));
        b->addComponent<Button>();
        label(b, names[i], {0, 0}, {360, 150}, 64, Color::white());
        // Durations of 0.8, 1.0 and 1.2 seconds keep the three from pulsing in step.
        Tweens::scale(*b, {1.06f, 1.06f, 1}, 0.8f + 0.2f * float(i))
            ->setLoops(-1, LoopType::Yoyo)
            ->setEase(EaseType::InOutSine);
    }

    // A text field: tap it and type (an input method's text works too); Return or a tap elsewhere ends it.
    Node::create("EventSystem", &scene.root())->addComponent<EventSystem>();
    Node* fieldNode = Node::createUi("NameField", canvasNode, {500, 110});
    fieldNode->setAnchoredPosition({0, 100});
    fieldNode->addComponent<Image>()->setSprite(tile(0xFFFFFF, 250, 55, 16));
    auto* field = fieldNode->addComponent<InputField>();
    field->characterLimit = 12;
    auto* typed = Node::createUi("Text", fieldNode, {460, 110})->addComponent<Text>();
    typed->setFontSize(52);
    typed->setColor(Color::rgba8(60, 50, 40));
    field->textComponent = typed;
    field->placeholder =
        label(fieldNode, "输入名字 / your name", {0, 0}, {460, 110}, 44, Color::rgba8(160, 150, 140));

    Node* spot = Node::createUi("fountain", canvasNode, {10, 10});
    spot->setAnchoredPosition({400, 300});
    spot->addComponent<Fountain>();

    Node* shade = Node::createUi("shade", canvasNode);
    // Stretches along the parent's bottom edge. With the pivot on that edge, a size delta of 0
    // means the parent's full width and 1100 is the height upwards.
    shade->setAnchors({0, 0}, {1, 0});
    shade->setPivot({0.5f, 0});
    shade->setSizeDelta({0, 1100});
    auto* overlay = shade->addComponent<HoleOverlay>();
    overlay->setColor(Color(0, 0, 0, 0.45f));
    // An elliptic spotlight on the middle button; 1.6 times its size keeps its corners inside as it pulses.
    Node* middle = canvasNode->find("Button1");
    // The hole is given in world coordinates, so the button's own size is multiplied by its world
    // scale. In canvas units it measures 576 x 240. A corner at (180, 75) gives 0.625² + 0.625² =
    // 0.78, and about 0.88 at the pulse's peak, both under the 1 that marks the ellipse's rim. It
    // is computed once and does not follow a button that moves.
    Vec3 lossy = middle->lossyScale();
    overlay->setEllipseHole(middle->position().xy(),
                            {middle->size().x * lossy.x * 1.6f, middle->size().y * lossy.y * 1.6f});
    label(shade, "overlay with an elliptic hole", {0, 120}, {1000, 80}, 44, Color::white());
}

} // namespace

void DemoScene::registerWith(Engine& engine) {
    engine.registerScene(name, build);
}
