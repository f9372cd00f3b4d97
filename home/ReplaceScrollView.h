#pragma once
#include "home/ItemData.h"
#include "home/MyScrollView.h"
#include "home/ReplaceItemData.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The replacement panel's choice list: one cell per look of the selected record, all in one row.
class ReplaceScrollView : public MyScrollView {
public:
    static constexpr float slideSeconds = 0.35f;
    static constexpr float hiddenY = -500; // anchored y before the list slides up
    std::vector<ItemData> datas;
    std::string rowTemplatePath = "UIPanel/ReplaceLine"; // drawn for the row name "ReplaceLine"

    // Fills the list with the record's looks and slides it up.
    void LoadViewData(const ReplaceItemData& currentItemData);
    // The index-th cell of the first shown row, or null.
    engine::Node* getItem(int index) const;
    // Redraws every shown row.
    void refreshList();

protected:
    void start() override;
};
