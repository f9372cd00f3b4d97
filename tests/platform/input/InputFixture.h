#pragma once
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "support/EngineTest.h"

#include <string>

namespace mira::test {

// Records what a pointer handler receives, as "down up click exit" letters.
class RecordingHandler : public engine::Component, public engine::PointerHandler {
public:
    std::string log;
    void onPointerDown(const engine::PointerEvent&) override { log += 'd'; }
    void onPointerUp(const engine::PointerEvent&) override { log += 'u'; }
    void onPointerExit(const engine::PointerEvent&) override { log += 'x'; }
    void onPointerClick(const engine::PointerEvent&) override { log += 'c'; }
};

// A 720 x 1280 screen with input installed and an event system; an overlay canvas at half scale
// (1440 units across), so a canvas unit is half a pixel and canvas (0, 0) is screen (360, 640).
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::setSize(720, 1280);
        engine::Input::install(engine());
        engine::Input::setScreenDpi(160);
        engine::Node::create("EventSystem")->addComponent<engine::EventSystem>();
        canvasNode = engine::Node::createUi("Canvas");
        canvas = canvasNode->addComponent<engine::Canvas>();
    }
    // A picture centred at a screen point, size in screen pixels.
    engine::Image* picture(const char* name, engine::Vec2 screenCenter, engine::Vec2 pixels,
                           engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::createUi(name, parent ? parent : canvasNode, pixels * 2.0f);
        engine::Vec2 p = (screenCenter - engine::Vec2{360, 640}) * 2.0f;
        if (parent) p = p - parentCanvasOffset(*parent);
        n->setAnchoredPosition(p);
        return n->addComponent<engine::Image>();
    }
    void tap(engine::Vec2 at, int id = 0) {
        engine::Input::pointerDown(id, at);
        frames();
        engine::Input::pointerUp(id, at);
        frames();
    }
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;

private:
    engine::Vec2 parentCanvasOffset(const engine::Node& n) const {
        engine::Vec2 sum;
        for (const engine::Node* p = &n; p && p != canvasNode; p = p->parent())
            sum += p->anchoredPosition();
        return sum;
    }
};

} // namespace mira::test
