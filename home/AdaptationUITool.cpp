/*
 * Sets x and y scale once, at start, replacing earlier values.
 */
#include "home/AdaptationUITool.h"

#include "characters/BaseTools.h"
#include "platform/core/Node.h"

void AdaptationUITool::start() {
    float s = BaseTools::GetAdaptationScale();
    node().setLocalScale({s, s, 1});
}
