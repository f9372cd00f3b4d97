#pragma once
#include "core/YaSingleMono.h"
#include "platform/core/Object.h"

#include <string>

namespace engine {
class Node;
}

// The anti-addiction switch holder: on (not 0) or off (0), 1 from creation until the compliance
// configuration sets it. The first one created is the shared instance.
class AntiAddictionMgr : public YaSingleMono<AntiAddictionMgr, SingletonPolicy::FirstKeeps> {
public:
    // The shared instance, or null.

    int systemSwitch() const { return systemSwitch_; }
    // Logged on every change.
    void setSystemSwitch(int value);

    std::string cetifictionPrefeb = "UI/CertifictionPanel";
    std::string warningPrefeb = "UI/WarningPanel";
    engine::Handle<engine::Node> certifiction, warning; // the last copies made

    // With the switch on, a new verification panel (it hides itself at once for an adult).
    void CheckCertifiction();

    // A copy of the warning panel, kept across scene changes.
    void ShowWarning();

protected:
    void awake() override;

private:
    int systemSwitch_ = 1;
};
