#pragma once
#include "platform/core/Component.h"

#include <string>

// A particle burst where the primary pointer goes down, while needShow is on.
class ClickParticle : public engine::Component {
public:
    std::string particleTemplate; // template path of the burst
    bool needShow = true;

protected:
    void update() override;
};
