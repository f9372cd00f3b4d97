#pragma once
#include "home/ItemData.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class MyScrollView;

// A cell of a choice-list row.
class ListCell : public engine::Component {
public:
    // Fills the cell with its item; the base draws nothing.
    virtual void Init(const ItemData& data, MyScrollView* view);
    // Fits the cell to the row's base size; the base keeps scale 1.
    virtual void UIAdaption(engine::Vec2 baseSize);
};
