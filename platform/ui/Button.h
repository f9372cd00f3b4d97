#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

// A pressable control. Input delivers press, release, exit and click; a click is a release over the
// button that was pressed while interactable.
class Button : public Component, public PointerHandler {
public:
    Event<> onClick;
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine
