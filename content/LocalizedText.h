#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace engine {
class Text;
}

// Puts the localised text of its key into the label it sits on, each time it is enabled.
class LocalizedText : public engine::Component {
public:
    std::string key;
    engine::Handle<engine::Text> selfText;

protected:
    void awake() override;
    void onEnable() override;

private:
    engine::Routine apply();
};
