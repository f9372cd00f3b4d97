#pragma once
#include "core/YaSingleMono.h"

// Keeps its node covering the home camera's view, so a unit-sized picture on it fills the view.
class CameraView : public YaSingleMono<CameraView> {
public:
    float coefficient = 1; // screen width / height, taken at start

protected:
    void start() override;
    void update() override;
};
