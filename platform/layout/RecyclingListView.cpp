/*
 * Shows a window of rows over a long list and reuses the row nodes. Scroll events, lateUpdate,
 * refresh and scrollTo lead to updateVisibleRows, which sizes the content, asks neededRange for
 * the indices in view, releases rows outside it and makes, places and binds the missing ones.
 * shown_ maps an index to its live row; released rows with a template name wait in pool_ until
 * takeRow hands them out again.
 */
#include "platform/layout/RecyclingListView.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/layout/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollRect* RecyclingListView::scrollRect() const {
    if (ScrollRect* s = scroll_.get()) return s;
    return node().getComponent<ScrollRect>();
}

void RecyclingListView::addRowTemplate(std::string name, std::string path) {
    templatePaths_[std::move(name)] = std::move(path);
}

Node* RecyclingListView::takeRow(std::string_view templateName) {
    ScrollRect* scroll = scrollRect();
    Node* content = scroll ? scroll->content() : nullptr;
    if (auto it = pool_.find(templateName); it != pool_.end()) {
        auto& rows = it->second;
        // Entries whose node has been destroyed in the meantime are dropped on the way to a usable
        // row.
        while (!rows.empty()) {
            Node* row = rows.back().get();
            rows.pop_back();
            if (!row) continue;
            row->setActive(true);
            // Tells makeRow which pool the row belongs to, also when a factory made this call.
            lastTakenTemplate_ = std::string(templateName);
            return row;
        }
    }
    std::string path(templateName);
    if (auto it = templatePaths_.find(templateName); it != templatePaths_.end()) path = it->second;
    if (!content) {
        Log::warning("LIST",
                     "no scroll content for row \"" + path + "\"; give the list a ScrollRect with content");
        return nullptr;
    }
    Engine& engine = Engine::current();
    if (!engine.hasTemplate(path)) {
        Log::warning("LIST", "no row template \"" + path + "\"; register it before the list shows rows");
        return nullptr;
    }
    Node* row = engine.instantiate(path, content);
    if (row) lastTakenTemplate_ = std::string(templateName);
    return row;
}

float RecyclingListView::contentLength() const {
    // Ten rows of 100 with spacing 10 take 10 * 100 + 9 * 10 = 1090, plus both paddings.
    float rows = itemCount_ > 0 ? float(itemCount_) * rowSize + float(itemCount_ - 1) * spacing : 0;
    return paddingStart + rows + paddingEnd;
}

void RecyclingListView::connect() {
    ScrollRect* scroll = scrollRect();
    // Returning while the scroll rect is unchanged keeps repeated updates from adding a listener
    // each time.
    if (connectedTo_.get() == scroll) return;
    if (ScrollRect* old = connectedTo_.get()) old->removeValueChangedListener(listenerId_);
    connectedTo_ = scroll;
    listenerId_ = 0;
    if (scroll) {
        // The listener holds a handle instead of a bare pointer, so a scroll event after the list
        // is gone does nothing.
        Handle<RecyclingListView> self(this);
        listenerId_ = scroll->addValueChangedListener([self](Vec2) {
            if (RecyclingListView* list = self.get()) list->updateVisibleRows();
        });
    }
}

void RecyclingListView::prepareContent() {
    ScrollRect* scroll = scrollRect();
    Node* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    content->enableRect();
    // The position along the scroll axis is read first and put back below, so resizing the content
    // keeps the scroll.
    Vec2 pos = content->anchoredPosition();
    if (direction == Direction::Vertical) {
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, contentLength()});
        content->setAnchoredPosition({0, pos.y});
    } else {
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0.5f});
        content->setSizeDelta({contentLength(), 0});
        content->setAnchoredPosition({pos.x, 0});
    }
}

std::pair<int, int> RecyclingListView::neededRange() const {
    ScrollRect* scroll = scrollRect();
    Node* content = scroll ? scroll->content() : nullptr;
    if (!content || itemCount_ <= 0) return {0, -1};
    Node* view = scroll->viewport();
    Rect vr = view->rect();
    // Bringing the viewport's corners into content space accounts for scroll and scale; min and
    // max below order them.
    Vec2 a = content->inverseTransformPoint(view->transformPoint(vr.min()));
    Vec2 b = content->inverseTransformPoint(view->transformPoint(vr.max()));
    Rect cr = content->rect();
    float nearEdge, farEdge;
    if (direction == Direction::Vertical) {
        nearEdge = cr.yMax() - std::max(a.y, b.y);
        farEdge = cr.yMax() - std::min(a.y, b.y);
    } else {
        nearEdge = std::min(a.x, b.x) - cr.xMin();
        farEdge = std::max(a.x, b.x) - cr.xMin();
    }
    float stride = rowSize + spacing;
    if (stride <= 0 || rowSize <= 0) return {0, -1};
    // Row i spans [rowOffset(i), rowOffset(i) + rowSize] and is needed when that meets the view.
    int first = int(std::floor((nearEdge - paddingStart - rowSize) / stride)) + 1;
    int last = int(std::ceil((farEdge - paddingStart) / stride)) - 1;
    // One more past the far edge, so a row is ready before it shows.
    last += 1;
    first = std::max(first, 0);
    last = std::min(last, itemCount_ - 1);
    return {first, last};
}

void RecyclingListView::place(Node& row, int index) const {
    ScrollRect* scroll = scrollRect();
    Node* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    // A factory's row may hang elsewhere, and a pooled one may still be under an earlier content.
    if (row.parent() != content) row.setParent(content, false);
    Rect cr = content->rect();
    Vec2 size = row.size();
    Vec2 pivot = row.pivot();
    float z = row.localPosition().z;
    float offset = rowOffset(index);
    if (direction == Direction::Vertical) {
        float top = cr.yMax() - offset;
        float x = cr.center().x + (pivot.x - 0.5f) * size.x;
        row.setLocalPosition({x, top - (1 - pivot.y) * size.y, z});
    } else {
        float left = cr.xMin() + offset;
        float y = cr.center().y + (pivot.y - 0.5f) * size.y;
        row.setLocalPosition({left + pivot.x * size.x, y, z});
    }
}

void RecyclingListView::release(int index) {
    auto it = shown_.find(index);
    if (it == shown_.end()) return;
    if (Node* row = it->second.node.get()) {
        // An empty name means the row did not come from takeRow, so no pool could hand it out
        // again.
        if (it->second.templateName.empty()) {
            row->destroy();
        } else {
            row->setActive(false);
            pool_[it->second.templateName].push_back(row);
        }
    }
    shown_.erase(it);
}

Node* RecyclingListView::makeRow(int index, std::string& templateName) {
    // Cleared first, so a factory row built without takeRow does not inherit the name of an
    // earlier row.
    lastTakenTemplate_.clear();
    Node* row = nullptr;
    if (factory_)
        row = factory_(*this, index);
    else if (!rowTemplate_.empty())
        row = takeRow(rowTemplate_);
    templateName = row ? lastTakenTemplate_ : std::string();
    return row;
}

void RecyclingListView::updateVisibleRows() {
    // A factory or binder that calls setItemCount or scrollTo comes back here; the flag makes that
    // inner pass return at once.
    if (updating_) return;
    updating_ = true;
    connect();
    prepareContent();
    auto [first, last] = neededRange();
    // Indices are collected first because release erases from shown_, which would invalidate a
    // loop over it. Releasing before making lets rows that just left serve new indices in the same
    // pass.
    std::vector<int> leaving;
    for (auto& [index, shown] : shown_)
        if (index < first || index > last || !shown.node) leaving.push_back(index);
    for (int index : leaving)
        release(index);
    for (int index = first; index <= last; ++index) {
        if (auto it = shown_.find(index); it != shown_.end()) {
            // Rows already shown are placed again but not rebound; after a data change, refresh
            // does that.
            place(*it->second.node, index);
            continue;
        }
        std::string templateName;
        Node* row = makeRow(index, templateName);
        // An index without a row gets no entry, so it is tried again on the next update.
        if (!row) continue;
        row->setActive(true);
        place(*row, index);
        shown_[index] = {row, templateName};
        // Binding comes last, when the row is active, placed and already found by rowAt.
        if (bind_) bind_(*row, index);
    }
    updating_ = false;
}

void RecyclingListView::setItemCount(int count) {
    itemCount_ = std::max(count, 0);
    refresh();
}

void RecyclingListView::initialize(int count, RowFactory factory) {
    factory_ = std::move(factory);
    itemCount_ = std::max(count, 0);
    // Rows made earlier are all released, even for indices that stay in view, so the new factory
    // decides each one afresh.
    std::vector<int> all;
    for (auto& entry : shown_)
        all.push_back(entry.first);
    for (int index : all)
        release(index);
    scrollTo(0);
}

void RecyclingListView::refresh() {
    // Rows past the count go before the loop below, which would otherwise bind indices outside the
    // list.
    std::vector<int> gone;
    for (auto& [index, shown] : shown_)
        if (index >= itemCount_ || !shown.node) gone.push_back(index);
    for (int index : gone)
        release(index);
    prepareContent();
    for (auto& [index, shown] : shown_) {
        place(*shown.node, index);
        if (bind_) bind_(*shown.node, index);
    }
    updateVisibleRows();
}

void RecyclingListView::scrollTo(int index) {
    ScrollRect* scroll = scrollRect();
    Node* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    prepareContent();
    index = std::clamp(index, 0, std::max(itemCount_ - 1, 0));
    Node* view = scroll->viewport();
    Vec2 viewSize = view->size();
    float viewLength = direction == Direction::Vertical ? viewSize.y : viewSize.x;
    // Ten rows of 100 without gaps or padding in a view of 400 allow at most 1000 - 400 = 600, so
    // index 8 scrolls to 600 instead of 800. A list shorter than the view stays at 0.
    float furthest = std::max(contentLength() - viewLength, 0.0f);
    float offset = std::clamp(itemCount_ > 0 ? rowOffset(index) : 0.0f, 0.0f, furthest);
    // The content hangs from the viewport's start edge: moving it by offset brings that row there.
    Vec2 pos = content->anchoredPosition();
    if (direction == Direction::Vertical)
        pos.y = offset;
    else
        pos.x = -offset;
    scroll->stopMovement();
    scroll->setContentPosition(pos);
    updateVisibleRows();
}

Node* RecyclingListView::rowAt(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.node.get();
}

std::vector<std::pair<int, Node*>> RecyclingListView::visibleRows() const {
    std::vector<std::pair<int, Node*>> out;
    for (auto& [index, shown] : shown_)
        if (Node* row = shown.node.get()) out.emplace_back(index, row);
    return out;
}

void RecyclingListView::start() {
    updateVisibleRows();
}

void RecyclingListView::lateUpdate() {
    // Running each frame also picks up changes that raise no scroll event, such as a new rowSize.
    updateVisibleRows();
}

void RecyclingListView::onDestroy() {
    // The scroll rect may outlive the list, so the listener is taken off here.
    if (ScrollRect* s = connectedTo_.get()) s->removeValueChangedListener(listenerId_);
    connectedTo_.reset();
}

} // namespace engine
