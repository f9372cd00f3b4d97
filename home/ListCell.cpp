/*
 * Supplies a cell's defaults: both methods ignore what they are given.
 */
#include "home/ListCell.h"

#include "platform/core/Node.h"

void ListCell::Init(const ItemData&, MyScrollView*) {}

void ListCell::UIAdaption(engine::Vec2) {
    node().setLocalScale({1, 1, 1});
}
