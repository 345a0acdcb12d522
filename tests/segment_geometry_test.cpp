/*
 * Runs the segment geometry helpers over tables of cases and checks each answer, with SCOPED_TRACE
 * naming the failing row. The cases cover crossing and touching segments, the nearest side of a
 * point inside a quad, folding an angle to one direction per line, whether a circle touches a
 * segment, and moving a segment's first end to its contact point. Touching counts as crossing for
 * segments and circles, while a point on a quad's edge counts as outside.
 */
#include <gtest/gtest.h>

#include <utility>

#include "playfield/segment_geometry.h"

TEST(SegmentGeometry, IntersectSegmentsCountsTouchingAsCrossing)
{
    // One row: a name for the trace, the two segments and whether they should cross.
    struct Case {
        const char* name;
        // The first segment's two ends and then the second's, as x,y pairs, in the argument order
        // IntersectSegments takes.
        double s[8];
        bool crossing;
    };
    const Case cases[] = {
        {"an X", {0, 0, 10, 10, 0, 10, 10, 0}, true},
        {"an X given right to left", {10, 10, 0, 0, 10, 0, 0, 10}, true},
        {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, false},
        {"an end point on the other segment", {0, 0, 10, 0, 5, 0, 5, 8}, true},
        {"overlapping on one line", {0, 0, 10, 0, 5, 0, 15, 0}, true},
        {"apart on one line", {0, 0, 10, 0, 11, 0, 20, 0}, false},
        {"apart on one line, the first given right to left", {10, 0, 0, 0, 11, 0, 20, 0}, false},
        {"apart on one line, the second on the left", {10, 0, 0, 0, -10, 0, -1, 0}, false},
        {"apart on one upright line", {0, 0, 0, 10, 0, 11, 0, 20}, false},
        {"apart on one upright line, the first given bottom to top", {0, 10, 0, 0, 0, -10, 0, -1}, false},
        {"end to end on one line", {0, 0, 10, 0, -5, 0, 0, 0}, true},
        {"end to end on one line, the first given right to left", {10, 0, 0, 0, 10, 0, 15, 0}, true},
        {"end to end on one upright line", {0, 0, 0, 10, 0, -5, 0, 0}, true},
        {"end to end on one upright line, the first given bottom to top", {0, 10, 0, 0, 0, 10, 0, 15}, true},
        {"lines cross beyond the second segment", {0, 0, 10, 10, 0, 10, 4, 6}, false},
        {"lines cross beyond the first segment", {0, 10, 4, 6, 0, 0, 10, 10}, false},
        // Near misses give products of both signs' tests well below 1: only their sign counts.
        {"a move beside a slope, a twentieth of a pixel off", {0, 0.05, 10, 10.05, 0, 0, 10, 10}, false},
        {"a move stopping a hundredth of a pixel short of a slope", {0, 1, 0.5, 0.505, 0, 0, 10, 10}, false},
        {"a move stopping short of a slope, the slope given first", {0, 0, 10, 10, 0, 1, 0.5, 0.505}, false},
        {"a vertical move through a level line", {16, -4, 16, 4, 0, 0, 32, 0}, true},
        {"a vertical move stopping short", {16, -4, 16, -1, 0, 0, 32, 0}, false},
        {"a move ending on an upright line", {10, 0, 10, 20, 30, 5, 10, 5}, true},
        {"a move ending on an upright line, the first given bottom to top", {10, 20, 10, 0, 30, 5, 10, 5}, true},
        {"a move ending on a level line", {0, 10, 20, 10, 5, 30, 5, 10}, true},
        {"a move ending on a level line, the first given right to left", {20, 10, 0, 10, 5, 30, 5, 10}, true},
    };
    // Every row is checked even after one fails, because these are EXPECTs and not ASSERTs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double* s = c.s;
        EXPECT_EQ(IntersectSegments(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.crossing);
    }
    // Two segments of one line meeting end to end touch whichever way each is given and
    // at whichever end of the first they meet, level or upright.
    for (bool upright : {false, true}) {
        // The loops give 2 × 2 × 2 × 2 = 16 layouts of two collinear segments sharing one end
        // point.
        for (bool firstReversed : {false, true}) {
            for (double end : {0.0, 10.0}) {
                // The second segment runs away from the shared end, so the two segments only touch
                // and never overlap. At end 0 it runs to -5, and at end 10 it runs to 15.
                const double beyond = end == 0.0 ? -5.0 : 15.0;
                for (bool secondReversed : {false, true}) {
                    // The first segment is 0..10 and the second is end..beyond. For example, end
                    // 10 gives {0, 10, 10, 15}.
                    double a[4] = {0, 10, end, beyond};
                    // The swaps reverse the direction of either segment without moving it.
                    if (firstReversed) std::swap(a[0], a[1]);
                    if (secondReversed) std::swap(a[2], a[3]);
                    SCOPED_TRACE(testing::Message() << (upright ? "upright" : "level") << " first " << a[0] << ".."
                                                    << a[1] << " second " << a[2] << ".." << a[3]);
                    if (upright) {
                        // Upright layouts put every point on x = 3, so the values become y
                        // coordinates.
                        EXPECT_TRUE(IntersectSegments(3, a[0], 3, a[1], 3, a[2], 3, a[3]));
                    } else {
                        // Level layouts put every point on y = 3.
                        EXPECT_TRUE(IntersectSegments(a[0], 3, a[1], 3, a[2], 3, a[3], 3));
                    }
                }
            }
        }
    }
}

TEST(SegmentGeometry, PointInQuadAnswersTheNearestSide)
{
    // A 32-pixel square with corners in order a, b, c, d.
    const PointF a{0, 0}, b{32, 0}, c{32, 32}, d{0, 32};
    struct Case {
        int16_t base;
        PointF p;
        int16_t expected;
    };
    // Points near the top or bottom side answer base + 0, and points near the left or right side
    // answer base + 768. The expected values match that sum folded as FoldToLineAngle folds it:
    // 300 gives 812, 100 + 768 gives 868, and -1 gives 1023.
    const Case cases[] = {
        {0, {16, 2}, 0},      {0, {2, 16}, 768},    {0, {30, 16}, 768},  {0, {16, 30}, 0},
        {0, {16, 16}, 0},     // a tie goes to the first side
        {0, {16, 0}, -1},     // on an edge is outside
        {0, {0, 0}, -1},      {0, {40, 16}, -1},    {0, {16, -0.5}, -1},
        {100, {16, 2}, 100},  {100, {2, 16}, 868},  {300, {16, 2}, 812}, {-1, {16, 2}, 1023},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "base " << k.base << " at " << k.p.x << "," << k.p.y);
        EXPECT_EQ(TestPointInQuad(k.base, a, b, c, d, k.p), k.expected);
    }
    // Corners given the other way round enclose nothing.
    EXPECT_EQ(TestPointInQuad(0, a, d, c, b, {16, 16}), -1);
}

TEST(SegmentGeometry, FoldToLineAngleKeepsOneDirectionPerLine)
{
    // Pairs of input and folded angle. Angles in 256..767 gain 512, and every result wraps into
    // 0..1023: 256 gives 768, 767 gives 255, -256 gives 768 and 2000 gives 976.
    const int16_t cases[][2] = {{0, 0},     {255, 255}, {256, 768}, {512, 0},   {767, 255},
                                {768, 768}, {1023, 1023}, {1024, 0}, {-1, 1023}, {-256, 768},
                                {-512, 0},  {2000, 976}};
    for (const auto& c : cases) EXPECT_EQ(FoldToLineAngle(c[0]), c[1]) << c[0];
}

TEST(SegmentGeometry, CircleSegmentTestIsInclusiveAndClampedToTheEnds)
{
    // The centre (5,3) is exactly 3 from the segment (0,0)-(10,0), so a radius of 3 touches it.
    EXPECT_TRUE(TestCircleSegment(0, 0, 10, 0, 5, 3, 3.0));
    EXPECT_FALSE(TestCircleSegment(0, 0, 10, 0, 5, 3, 2.999));
    // A radius of 0 does not touch, even with the centre on the segment.
    EXPECT_FALSE(TestCircleSegment(0, 0, 10, 0, 5, 0, 0.0));
    EXPECT_FALSE(TestCircleSegment(4, 4, 4, 4, 4, 4, 5.0));   // a segment of length 0
    // Beyond the end the distance is to the end point, not to the line.
    EXPECT_TRUE(TestCircleSegment(0, 0, 10, 0, 13, 4, 5.0));
    // The nearest end is (10,0), at a distance of √17 ≈ 4.12 from (14,1), which is more than 3.9.
    EXPECT_FALSE(TestCircleSegment(0, 0, 10, 0, 14, 1, 3.9));
}

TEST(SegmentGeometry, ContactPointMovesTheFirstEndOnlyOnAHit)
{
    double ax = 0, ay = 0;
    // The centre (4,2) is 2 from the line, which is within 2.5, so the first end moves to the
    // nearest point on the segment, (4,0).
    EXPECT_TRUE(GetSegmentContactPoint(&ax, &ay, 10, 0, 4, 2, 2.5));
    EXPECT_DOUBLE_EQ(ax, 4.0);
    EXPECT_DOUBLE_EQ(ay, 0.0);

    ax = 0;
    ay = 0;
    // A distance of 3 is beyond 2.5, and a radius of 0 touches nothing, so both calls miss. The
    // checks that follow show a miss leaves the first end where it was.
    EXPECT_FALSE(GetSegmentContactPoint(&ax, &ay, 10, 0, 4, 3, 2.5));
    EXPECT_FALSE(GetSegmentContactPoint(&ax, &ay, 10, 0, 4, 0, 0.0));
    EXPECT_EQ(ax, 0.0);
    EXPECT_EQ(ay, 0.0);
}
