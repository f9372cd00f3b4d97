#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace engine {
class Node;
}

// The anti-addiction switch holder: on (not 0) or off (0), 1 from creation until the compliance
// configuration sets it. The first one created is the shared instance.
class AntiAddictionMgr : public engine::Component {
public:
    // The shared instance, or null.
    static AntiAddictionMgr* instance();

    int systemSwitch() const { return systemSwitch_; }
    // Logged on every change.
    void setSystemSwitch(int value);

    std::string warningPrefeb = "UI/WarningPanel";
    engine::Handle<engine::Node> warning; // the last copy made

    // A copy of the warning panel, kept across scene changes.
    void ShowWarning();

protected:
    void awake() override;

private:
    int systemSwitch_ = 1;
};
