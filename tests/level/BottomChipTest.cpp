#include "level/BottomChip.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(BottomChipTest, ScrollRule) {
    struct Case {
        float slotX, barX, barWidth;
        std::optional<float> target;
    };
    const Case cases[] = {
        {1000, 0, 3000, std::nullopt},  // exactly 1000 ahead: the test is strictly greater
        {1000.5f, 0, 3000, -1000.5f},   // just past it: the slot goes to the bar's start
        {1600, 500, 3000, -2100},       // 1100 ahead of a scrolled bar: -(p + b)
        {1500, 300, 1400, -1400},       // |p + b| past the bar's width: clamped to it
        {400, 600, 3000, -300},         // behind the scroll: brought back to 100 from the start
        {50, 600, 3000, 0},             // near the start: the bar returns to 0
        {700, 300, 3000, std::nullopt}, // in view
    };
    for (const auto& c : cases) {
        auto target = BottomChip::scrollTarget(c.slotX, -c.barX, c.barWidth);
        ASSERT_EQ(target.has_value(), c.target.has_value()) << c.slotX << " " << c.barX;
        if (target) {
            EXPECT_FLOAT_EQ(*target, *c.target) << c.slotX << " " << c.barX;
        }
    }
}

} // namespace
