#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Node;
class ScrollRect;

// A long list drawn with few nodes: only the rows inside the viewport (plus one) exist, placed at
// their index's slot in the scroll rect's content; a row that scrolls out is hidden and kept for
// the next index that needs one. Rows come from named row templates (Engine::instantiate by
// path) or from a factory per index; bind fills a row for its index. Put it beside a ScrollRect
// whose content it sizes: the content is anchored to the list's start (top, or left) edge.
class RecyclingListView : public Component {
public:
    enum class Direction { Vertical, Horizontal };
    // Makes (or takes, with takeRow) the row for an index; null leaves that index empty.
    using RowFactory = std::function<Node*(RecyclingListView& list, int index)>;
    using Binder = std::function<void(Node& row, int index)>;

    Direction direction = Direction::Vertical;
    // Length of one row along the scroll axis and the gap between rows, in content units.
    float rowSize = 100;
    float spacing = 0;
    // Room before the first row and after the last one, in content units.
    float paddingStart = 0;
    float paddingEnd = 0;

    // The scroll rect driving the list; by default the one on this node.
    ScrollRect* scrollRect() const;
    void setScrollRect(ScrollRect* scroll) { scroll_ = scroll; }

    // Registers a row template by name; takeRow(name) instantiates its path (by default the
    // name is taken as the path).
    void addRowTemplate(std::string name, std::string path);
    // Every row from this template, when no factory is set.
    void setRowTemplate(std::string name) { rowTemplate_ = std::move(name); }
    // Rows from the factory. A row it did not get from takeRow is destroyed when it scrolls out.
    void setRowFactory(RowFactory factory) { factory_ = std::move(factory); }
    void setBinder(Binder bind) { bind_ = std::move(bind); }
    // A hidden row of that template kept from earlier, or a new one under the content. Null,
    // with a log line, when the template does not exist.
    Node* takeRow(std::string_view templateName);

    int itemCount() const { return itemCount_; }
    // Sets the count and refreshes.
    void setItemCount(int count);
    // Sets count and factory, scrolls to the start and shows the first rows.
    void initialize(int count, RowFactory factory);
    // Sizes the content, releases rows past the count, and rebinds every shown row.
    void refresh();
    // Scrolls so that the row of index starts at the viewport's start edge (as far as the
    // content allows), at once.
    void scrollTo(int index);
    // Shows the rows the viewport needs now (also runs on every scroll and every lateUpdate).
    void updateVisibleRows();

    // The shown row of index, or null.
    Node* rowAt(int index) const;
    // Shown rows in index order.
    std::vector<std::pair<int, Node*>> visibleRows() const;
    // The index range [first, last] the viewport needs, or first > last when none.
    std::pair<int, int> neededRange() const;
    // Distance along the axis from the content's start edge to a row's start edge.
    float rowOffset(int index) const { return paddingStart + float(index) * (rowSize + spacing); }
    float contentLength() const;

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct Shown {
        Handle<Node> node;
        std::string templateName;
    };
    void connect();
    void prepareContent();
    void place(Node& row, int index) const;
    void release(int index);
    Node* makeRow(int index, std::string& templateName);

    Handle<ScrollRect> scroll_;
    Handle<ScrollRect> connectedTo_;
    int listenerId_ = 0;
    int itemCount_ = 0;
    std::string rowTemplate_;
    RowFactory factory_;
    Binder bind_;
    std::map<std::string, std::string, std::less<>> templatePaths_;
    std::map<int, Shown> shown_;
    std::map<std::string, std::vector<Handle<Node>>, std::less<>> pool_;
    // The template of the row takeRow handed out last, so a factory's row can be pooled by it.
    std::string lastTakenTemplate_;
    bool updating_ = false;
};

} // namespace engine
