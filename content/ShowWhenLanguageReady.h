#pragma once
#include "platform/core/Component.h"

// Shows its node's children once the language table has loaded, so their localised labels are
// enabled with their texts there (a label enabled earlier would keep the empty text).
class ShowWhenLanguageReady : public engine::Component {
protected:
    void update() override;
};
