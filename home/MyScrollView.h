#pragma once
#include "home/lineData.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace engine {
class RecyclingListView;
}

// A choice list: rows of cells over the recycling list view, made on demand by row index.
class MyScrollView : public engine::Component {
public:
    engine::Handle<engine::RecyclingListView> collections;
    std::vector<lineData> lines;

    // The pad count on a screen at least 0.7 as wide as it is tall, the phone count otherwise.
    static void setPerRowCount(lineData& curLine, int phoneCount, int padCount);
};
