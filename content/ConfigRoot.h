#pragma once
#include "core/YaSingleMono.h"
#include "platform/core/Routine.h"

#include <string>

// Decides the install's A/B group once the A/B test configuration is in, and keeps it in "PlayABType".
// The first instance to start is the shared one.
class ConfigRoot : public YaSingleMono<ConfigRoot, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    // The shared instance, or null.

    // "A" or "B"; empty until decided (and for the whole run when the A/B file gives no usable share).
    std::string CurrentAB;

    // Waits for NetConfigManager's items, then takes the stored group or draws one and stores it.
    engine::Routine InitABType();
    // The group of a new install: "A" when abtestPercent - draw >= 0, draw being 0..99.
    static std::string ABTypeFor(int abtestPercent, int draw);

protected:
    void start() override;
};
