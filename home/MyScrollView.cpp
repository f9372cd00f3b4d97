/*
 * Sets how many cells a list row holds from the screen's shape.
 */
#include "home/MyScrollView.h"

#include "core/SAUtil.h"

void MyScrollView::setPerRowCount(lineData& curLine, int phoneCount, int padCount) {
    curLine.PerRowCount = SAUtil::isWidthSreen() ? padCount : phoneCount;
}
