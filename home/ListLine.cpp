/*
 * Fills one row of a choice list and reuses its cells when the row gets new data. The first Init
 * measures the row, makes the cells and keeps them in currentHolds; later calls only refill those,
 * without measuring again.
 */
#include "home/ListLine.h"

#include "core/SAUtil.h"
#include "home/ListCell.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/layout/HorizontalLayoutGroup.h"

#include <cmath>

using namespace engine;

void ListLine::Init(const lineData& linedata, MyScrollView* view) {
    myLineData = linedata;
    cellParent = node().find("cellparent");
    const auto& items = myLineData.datas;
    // An index past the last item leaves the cell as it is, hidden. A cell is shown only after it
    // has its item.
    auto fill = [&](ListCell* cell, size_t i) {
        if (i >= items.size()) return;
        cell->Init(items[i], view);
        cell->node().setActive(true);
        cell->UIAdaption(itemBaseSize);
    };
    if (!currentHolds.empty()) {
        for (size_t i = 0; i < currentHolds.size(); ++i) {
            if (ListCell* cell = currentHolds[i].get()) {
                // Hidden before refilling, so no old item stays in view: with three cells and two
                // new items, the third remains hidden.
                cell->node().setActive(false);
                fill(cell, i);
            }
        }
        return;
    }
    sizeRow();
    if (!cellParent) {
        Log::warning("ListLine",
                     "the row " + node().name() + " has no child \"cellparent\"; it shows no cells");
        return;
    }
    for (int i = 0; i < itemCountPerRow; ++i) {
        Node* made = Engine::current().instantiate(cellTemplate, cellParent.get());
        ListCell* cell = made ? made->getComponent<ListCell>() : nullptr;
        // The cells made before this one stay in currentHolds and are reused by the next Init.
        if (!cell) {
            Log::warning("ListLine", "the cell template " + cellTemplate + " makes no cell; register it");
            if (made) made->destroy();
            return;
        }
        made->setActive(false);
        currentHolds.emplace_back(cell);
        fill(cell, size_t(i));
    }
}

void ListLine::sizeRow() {
    const bool pad = SAUtil::isWidthSreen();
    itemCountPerRow = pad ? padItemCountPerRow : phoneItemCountPerRow;
    itemBaseSize = pad ? PadBaseSize : PhoneBaseSize;
    pading = pad ? PadleftPading : PhoneleftPading;
    space = pad ? PadSpace : PhoneSpace;
    // With the default sizes the row is 300 + 30 = 330 units high; its width is kept.
    node().setSize({node().size().x, itemBaseSize.y + heightOffeset});
    if (Node* cells = cellParent.get())
        if (auto* layout = cells->getComponent<HorizontalLayoutGroup>()) {
            // Starts from the present padding, so only the left side changes. Fractions are
            // dropped: 12.7 becomes 12.
            LayoutGroup::Padding inset = layout->padding();
            inset.left = std::floor(pading);
            layout->setPadding(inset);
            layout->setSpacing(std::floor(space));
        }
}
