#include "support/EngineTest.h"

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HoleOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loupe.h"
#include "platform/ui/SceneRenderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <SDL.h>

using namespace engine;

namespace {

std::shared_ptr<Texture> solidTexture(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return Texture::adoptSurface(s);
}

class SceneRendererTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::setSize(144, 256);
        device_ = RenderDevice::createOffscreen(144, 256);
        ASSERT_TRUE(device_);
    }
    void TearDown() override {
        device_.reset();
        Screen::setSize(720, 1280);
        EngineTest::TearDown();
    }
    SDL_Color draw() {
        renderer_.render(*device_, 0);
        return device_->readPixel(0, 0);
    }
    SDL_Color at(int x, int y) { return device_->readPixel(x, y); }
    Camera* camera(float size) {
        auto* cam = Node::create("Camera")->addComponent<Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = Color(0, 0, 0, 1);
        return cam;
    }
    std::unique_ptr<RenderDevice> device_;
    SceneRenderer renderer_;
};

TEST_F(SceneRendererTest, WorldSpritesDrawInSortingOrderAtTheirWorldPlace) {
    camera(1.28f); // 100 pixels per unit on a 256-pixel-high screen
    auto red = Sprite::whole(solidTexture(50, 50, 0xFFFF0000));
    auto blue = Sprite::whole(solidTexture(50, 50, 0xFF0000FF));
    Node* a = Node::create("a");
    auto* ra = a->addComponent<SpriteRenderer>();
    ra->sprite = red;
    ra->sortingOrder = 5;
    Node* b = Node::create("b");
    b->setPosition({0.2f, 0, 0});
    auto* rb = b->addComponent<SpriteRenderer>();
    rb->sprite = blue;
    rb->sortingOrder = 1; // drawn first, under red
    draw();
    SDL_Color centre = at(72, 128);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 50);
    SDL_Color right = at(72 + 40, 128); // only blue reaches here
    EXPECT_GT(right.b, 200);
    EXPECT_EQ(at(5, 5).r, 0) << "background";
}

TEST_F(SceneRendererTest, CanvasImagesFillAndFadeWithTheirGroup) {
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>(); // 144 px wide: 0.1 px per unit
    Node* bar = Node::createUi("bar", canvasNode, {1000, 500});
    auto* image = bar->addComponent<Image>();
    image->setColor(Color(0, 1, 0, 1));
    image->setFillMethod(Image::FillMethod::Horizontal);
    image->setFillAmount(0.5f);
    draw();
    // The bar is 100 x 50 pixels centred: x 22..122. Half filled from the left.
    EXPECT_GT(at(40, 128).g, 200);
    EXPECT_LT(at(100, 128).g, 30);
    auto* group = canvasNode->addComponent<CanvasGroup>();
    group->alpha = 0.5f;
    image->setFillAmount(1);
    draw();
    // Half of full green over the default background (26).
    EXPECT_NEAR(at(100, 128).g, 140, 6);
}

TEST_F(SceneRendererTest, ACameraCanvasStaysOnScreenWhileItsCameraIsSwitchedOff) {
    Camera* home = camera(1.28f);
    camera(1.28f); // the other camera that shows the world meanwhile
    Node* canvasNode = Node::createUi("Canvas");
    auto* canvas = canvasNode->addComponent<Canvas>();
    canvas->mode = Canvas::Mode::Camera;
    canvas->camera = home;
    canvas->layout();
    Node* panel = Node::createUi("panel", canvasNode, {400, 400});
    panel->addComponent<Image>()->setColor(Color(0, 1, 0, 1));
    home->node().setActive(false);
    draw();
    EXPECT_GT(at(72, 128).g, 200) << "drawn with the switched-off camera's view";
    EXPECT_EQ(at(5, 5).g, 0);
}

TEST_F(SceneRendererTest, OverlayLeavesItsHoleAndTextShows) {
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>();
    Node* overlay = Node::createUi("overlay", canvasNode);
    overlay->stretchToParent();
    auto* hole = overlay->addComponent<HoleOverlay>();
    hole->setColor(Color(1, 1, 1, 1));
    hole->setHole({72, 128}, {40, 40}); // overlay canvas: world units are screen pixels
    Node* label = Node::createUi("label", canvasNode, {1200, 300});
    label->setAnchoredPosition({0, -900});
    auto* text = label->addComponent<Text>();
    text->setText("Mira");
    text->setFontSize(200);
    text->setColor(Color(1, 0, 0, 1));
    draw();
    EXPECT_LT(at(72, 128).r, 40) << "inside the hole: the background shows";
    EXPECT_EQ(at(10, 240).r, 255) << "covered";
    // The label sits at y 128 - 90 = 38 pixels: some red there, with the overlay white around it.
    int red = 0;
    for (int x = 20; x < 124; ++x)
        for (int y = 28; y < 48; ++y)
            if (at(x, y).r > 200 && at(x, y).g < 100) ++red;
    EXPECT_GT(red, 10);
}

TEST_F(SceneRendererTest, OverlayHoleTakesTheEllipseOrTheHoleSpritesOwnRect) {
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>();
    Node* overlay = Node::createUi("overlay", canvasNode);
    overlay->stretchToParent();
    auto* hole = overlay->addComponent<HoleOverlay>();
    hole->setColor(Color(1, 1, 1, 1));
    hole->setEllipseHole({72, 128}, {60, 60}); // rect x 42..102, y 98..158
    draw();
    EXPECT_LT(at(72, 128).r, 40) << "centre of the circle";
    EXPECT_EQ(at(43, 99).r, 255) << "corner of the hole rect, outside the circle";

    // Top row: opaque, transparent; bottom row: transparent, opaque. The sprite is the bottom row (sprite
    // rects count from the bottom), so only the hole's right half is clear.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect topLeft{0, 0, 4, 4}, bottomRight{4, 4, 4, 4};
    SDL_FillRect(s, &topLeft, 0xFFFFFFFF);
    SDL_FillRect(s, &bottomRight, 0xFFFFFFFF);
    hole->holeSprite = Sprite::create(Texture::adoptSurface(s), {0, 0, 8, 4});
    draw();
    EXPECT_EQ(at(50, 128).r, 255) << "left half, under a transparent texel";
    EXPECT_LT(at(95, 128).r, 40) << "right half, under an opaque texel";
    EXPECT_LT(at(95, 100).r, 40) << "the sprite replaces the ellipse";
}

} // namespace

// A larger text scale draws every label larger, as far as its rect lets it: never below its own size,
// never taller or wider than its rect when its own size fits, one size for a line being typed.
TEST_F(SceneRendererTest, ALargerTextScaleGrowsEachLabelAsFarAsItsRectHolds) {
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>(); // 0.1 pixel per canvas unit on this screen
    auto label = [&](const char* name, Vec2 size, const char* words) {
        auto* text = Node::createUi(name, canvasNode, size)->addComponent<Text>();
        text->setText(words);
        text->setFontSize(200); // 20 pixels
        return text;
    };
    Text* roomy = label("roomy", {1400, 900}, "Mira");
    Text* tight = label("tight", {1400, 260}, "Mira's home");
    Text* typed = label("typed", {1400, 600}, "Mira");
    typed->setFitText("Mira finds every cup and spoon in the kitchen before the tea gets cold");
    struct Case {
        float scale;
        int roomy, typedPrefix;
    } cases[] = {{1.0f, 20, 20}, {1.25f, 25, -1}};
    for (const auto& c : cases) {
        Text::setSizeScale(c.scale);
        draw();
        EXPECT_EQ(roomy->drawnPixelSize(), c.roomy) << c.scale;
        EXPECT_GE(tight->drawnPixelSize(), 20) << c.scale;
        TextStyle style;
        style.pixelSize = tight->drawnPixelSize();
        style.wrapWidthPixels = 140;
        EXPECT_LE(renderer_.textRenderer().measure(tight->text(), style).y, 27)
            << "the tight label fits its 26 pixels";
        const int prefixSize = typed->drawnPixelSize();
        if (c.typedPrefix > 0) {
            EXPECT_EQ(prefixSize, c.typedPrefix);
        }
        if (c.scale > 1) {
            EXPECT_LT(tight->drawnPixelSize(), 25) << "grown as far as it fits, not further";
        }
        typed->setText(typed->fitText());
        draw();
        EXPECT_EQ(typed->drawnPixelSize(), prefixSize) << "the typed line keeps its size as it grows";
        typed->setText("Mira");
    }
    Text::setSizeScale(1);
}

// A loupe draws its source again, twice as large about its focus, inside its disc and nowhere else; where
// the source has nothing, its background shows.
TEST_F(SceneRendererTest, ALoupeMagnifiesItsSourceInsideItsDiscOnly) {
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>(); // 0.1 pixel per canvas unit, (0, 0) at screen (72, 128)
    Node* map = Node::createUi("map", canvasNode, {1000, 2560});
    map->setAnchoredPosition({-220, 0}); // screen x 0 to 100
    map->addComponent<Image>()->setColor(Color(0, 0, 1, 1));
    Node* dot = Node::createUi("dot", map, {100, 100}); // 10 pixels, centred at screen (32, 128)
    dot->setAnchoredPosition({-180, 0});
    dot->addComponent<Image>()->setColor(Color(1, 0, 0, 1));
    Node* glass = Node::createUi("loupe", canvasNode, {600, 600}); // a disc of radius 30 at screen (102, 178)
    glass->setAnchoredPosition({300, 500});
    auto* loupe = glass->addComponent<Loupe>();
    loupe->source = map;
    loupe->zoom = 2;
    loupe->background = Color(0, 1, 0, 1);
    loupe->focusScreen = {32, 128};
    draw();
    EXPECT_EQ(at(102, 178).r, 255) << "the dot at the disc's centre";
    EXPECT_EQ(at(110, 178).r, 255) << "8 pixels out: inside the dot twice its size";
    EXPECT_EQ(at(116, 178).b, 255) << "beyond it, the map";
    EXPECT_EQ(at(32, 128).r, 255) << "the dot itself stays where it is";
    EXPECT_EQ(at(40, 128).b, 255) << "at its own size";
    // A corner of the loupe's rect lies outside its disc: the screen shows there as without it.
    const SDL_Color corner = at(102 + 28, 178 + 28);
    EXPECT_LT(corner.g, 40);
    EXPECT_LT(corner.b, 40) << "neither the magnified map nor the background";
    loupe->focusScreen = {92, 128}; // near the map's right edge: beyond it the background
    draw();
    EXPECT_EQ(at(102 + 20, 178).g, 255);
    EXPECT_EQ(at(102 - 20, 178).b, 255);
}
