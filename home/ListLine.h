#pragma once
#include "home/lineData.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}
class ListCell;
class MyScrollView;

// A row of a choice list: cells made from cellTemplate under its child "cellparent", laid out
// horizontally with the phone or the pad settings.
class ListLine : public engine::Component {
public:
    engine::Handle<engine::Node> cellParent;
    std::string cellTemplate; // template path of a cell (a node with a ListCell)
    std::vector<engine::Handle<ListCell>> currentHolds;
    int padItemCountPerRow = 3, phoneItemCountPerRow = 3;
    engine::Vec2 PhoneBaseSize{300, 300}, PadBaseSize{300, 300}; // canvas units
    float PhoneleftPading = 0, PhoneSpace = 0, PadleftPading = 0, PadSpace = 0;
    int itemCountPerRow = 0;
    engine::Vec2 itemBaseSize;
    float pading = 0, space = 0;
    float heightOffeset = 30; // canvas units above the cells' height
    lineData myLineData;

    // Fills the row with linedata's items: one shown cell per item, up to itemCountPerRow.
    void Init(const lineData& linedata, MyScrollView* view);

private:
    void sizeRow();
};
