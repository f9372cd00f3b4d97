#pragma once
#include "platform/core/Component.h"

// A component that follows the comfort switches: follow() runs when it is enabled and again whenever a
// switch changes while it lives, so what it shows matches the switches at once.
class ComfortFollower : public engine::Component {
protected:
    void onEnable() override;
    void onDestroy() override;
    virtual void follow() = 0;

private:
    void changed() { follow(); }

    bool listening_ = false;
};
