// The rule that keeps the window within reach, in plain code: no display is involved.
#include "app/reachable_position.h"

#include <gtest/gtest.h>
#include <limits>

namespace zelora {
namespace {

// The window is 256 by 180 in every case. A flush placement is therefore the area's right edge
// minus 256 (1280 - 256 = 1024) or its bottom minus 180 (1024 - 180 = 844).
constexpr QSize kWindow {256, 180};
constexpr QRect kFirst {0, 0, 1280, 1024};
// Spans x 1280 to 3199 and y 0 to 1079. Flush right there is 3200 - 256 = 2944; flush bottom is
// 1080 - 180 = 900.
constexpr QRect kSecond {1280, 0, 1920, 1080}; // to the right of the first, a little taller
// The int extremes as saved positions expect the first screen's flush corners, (1024, 844) and (0,
// 0).
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

TEST(ReachablePosition, KeepsWhatCanBeGrabbedAndMovesTheRestTheShortestWay)
{
    // A position is kept while at least 64 columns and 32 rows lie on an area. x = -192 leaves
    // -192 + 256 = 64 and stays, while x = -193 moves to 0. y = 992 leaves 1024 - 992 = 32 and
    // stays, while y = 993 moves to 844. With no area the saved point returns unchanged; an area
    // smaller than the window gets its top-left corner.
    const struct
    {
        const char *situation;
        QPoint saved;
        QList<QRect> areas;
        QPoint expected;
    } cases[] = {
        {"wholly on", {100, 100}, {kFirst}, {100, 100}},
        {"partly off the left, 106 px showing", {-150, 300}, {kFirst}, {-150, 300}},
        {"partly off the bottom, 40 rows showing", {500, 984}, {kFirst}, {500, 984}},
        {"partly off the top, 40 rows showing", {500, -140}, {kFirst}, {500, -140}},
        {"exactly 64 columns showing", {-192, 300}, {kFirst}, {-192, 300}},
        {"63 columns showing", {-193, 300}, {kFirst}, {0, 300}},
        {"exactly 32 rows showing", {500, 992}, {kFirst}, {500, 992}},
        {"31 rows showing", {500, 993}, {kFirst}, {500, 844}},
        {"barely visible in a corner", {-220, -160}, {kFirst}, {0, 0}},
        {"wholly off, far right and below", {5000, 4000}, {kFirst}, {1024, 844}},
        {"wholly off, far left and above", {-3000, -200}, {kFirst}, {0, 0}},
        {"end of the int range", {2147483646, kMax}, {kFirst}, {1024, 844}},
        {"start of the int range", {kMin, kMin}, {kFirst}, {0, 0}},
        {"on the second screen", {2000, 900}, {kFirst, kSecond}, {2000, 900}},
        {"across both screens", {1200, 100}, {kFirst, kSecond}, {1200, 100}},
        {"below the taller second screen only", {2000, 1050}, {kFirst, kSecond}, {2000, 900}},
        {"off the far side: the nearest screen", {3500, 100}, {kFirst, kSecond}, {2944, 100}},
        {"second screen removed", {2000, 900}, {kFirst}, {1024, 844}},
        {"under a panel's reserved rows", {100, 1000}, {QRect(0, 0, 1280, 994)}, {100, 814}},
        {"area smaller than the window", {900, 900}, {QRect(10, 20, 200, 100)}, {10, 20}},
        {"no screen at all", {5000, 4000}, {}, {5000, 4000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        // x and y are checked apart, so a failure names the wrong coordinate under the traced
        // situation.
        const QPoint placed = reachablePosition(c.saved, kWindow, c.areas);
        EXPECT_EQ(placed.x(), c.expected.x());
        EXPECT_EQ(placed.y(), c.expected.y());
    }
}

// Applying the rule to its own answer changes nothing: a moved window stays put afterwards.
TEST(ReachablePosition, ItsAnswerIsStable)
{
    // Three saved points off both screens. Each answer must be a fixed point of the rule and lie
    // wholly on one screen.
    const QList<QRect> areas {kFirst, kSecond};
    for (const QPoint saved : {QPoint(5000, 4000), QPoint(-900, 40), QPoint(1500, 2000)}) {
        const QPoint placed = reachablePosition(saved, kWindow, areas);
        EXPECT_EQ(reachablePosition(placed, kWindow, areas), placed);
        EXPECT_TRUE(kFirst.contains(QRect(placed, kWindow))
                    || kSecond.contains(QRect(placed, kWindow)));
    }
}

} // namespace
} // namespace zelora
