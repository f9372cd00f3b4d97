/*
 * Turns the looks of a record into list rows and shows them in a recycling list. LoadViewData
 * builds datas, groups them into lines and then initializes the list, whose callbacks read lines
 * by index whenever a row is needed. So lines must be filled before initialize and has to stay in
 * step with the count given there.
 */
#include "home/ReplaceScrollView.h"

#include "characters/BaseTools.h"
#include "core/SAUtil.h"
#include "home/ListLine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/layout/RecyclingListView.h"
#include "platform/layout/ScrollRect.h"

using namespace engine;

void ReplaceScrollView::start() {
    // Scaled with the screen but kept at its on-screen height.
    const float scale = BaseTools::GetAdaptationScale();
    node().setLocalScale({scale, scale, 1});
    // Only the height is compensated: at scale 1.25 a height of 400 becomes 320, which is drawn as
    // 400 again, while the width grows with the scale.
    node().setSize({node().size().x, node().size().y / scale});
}

void ReplaceScrollView::LoadViewData(const ReplaceItemData& currentItemData) {
    datas.clear();
    lines.clear();
    const auto& looks = currentItemData.replaceItemName;
    for (size_t i = 0; i < looks.size(); ++i)
        datas.push_back(ItemData{int32_t(i), looks[i], looks[i], 1, int32_t(i)});
    // Neighbouring items of equal type share a row. Every item here has type 1, so five looks give
    // one row of five cells, and a record without looks gives no row.
    for (const ItemData& item : datas) {
        if (lines.empty() || lines.back().lineType != item.type) {
            lineData row;
            row.lineType = item.type;
            if (item.type == 1) {
                row.lineName = "ReplaceLine";
                setPerRowCount(row, 3, 3);
            }
            lines.push_back(std::move(row));
        }
        lines.back().datas.push_back(item);
    }

    RecyclingListView* list = collections.get();
    if (!list) {
        Log::warning("ReplaceScrollView", "the choice list has no recycling list view; it shows nothing");
        return;
    }
    // The name must equal the lineName set above, because takeRow asks for the template by it.
    list->addRowTemplate("ReplaceLine", rowTemplatePath);
    list->setBinder([this](Node& row, int index) {
        if (index < 0 || size_t(index) >= lines.size()) return;
        if (auto* line = row.getComponent<ListLine>()) line->Init(lines[size_t(index)], this);
    });
    list->initialize(int(lines.size()), [this](RecyclingListView& view, int index) -> Node* {
        if (index < 0 || size_t(index) >= lines.size()) return nullptr;
        return view.takeRow(lines[size_t(index)].lineName);
    });
    SAUtil::MoveY(&node(), hiddenY, 0, slideSeconds, nullptr);
}

// Cells are the children of the row's first child, so getItem(1) is the second look; an index past
// the last cell gives null.
Node* ReplaceScrollView::getItem(int index) const {
    const RecyclingListView* list = collections.get();
    if (!list) return nullptr;
    auto rows = list->visibleRows();
    if (rows.empty() || index < 0) return nullptr;
    Node* row = rows.front().second;
    Node* cells = row && row->childCount() > 0 ? row->child(0) : nullptr;
    return cells && size_t(index) < cells->childCount() ? cells->child(size_t(index)) : nullptr;
}

void ReplaceScrollView::refreshList() {
    if (RecyclingListView* list = collections.get()) list->refresh();
}
