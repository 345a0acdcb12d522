/*
 * Works in doubles throughout. Segment crossing uses a bounding-box rejection followed by two
 * cross-product side tests. The two circle tests share a projection clamped to the segment ends
 * and a distance check, so they agree on every hit. A point lies in the quad when all four signed
 * side values are negative.
 */
#include "playfield/segment_geometry.h"

#include <cmath>

#include "playfield/angles.h"

namespace {

double Cross(PointF u, PointF v) { return u.x * v.y - u.y * v.x; }

PointF Minus(PointF u, PointF v) { return {u.x - v.x, u.y - v.y}; }

// The parameter of the point of segment 1-2 nearest to (cx, cy), clamped to the segment;
// false for a segment of length 0.
bool NearestOnSegment(double x1, double y1, double x2, double y2, double cx, double cy, double* t)
{
    const double lengthSquared = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    if (lengthSquared == 0.0) return false;
    // Projection scaled by the squared length: for (0,0)-(10,0) and centre (15,3), u = 150/100 =
    // 1.5, clamped to 1, so the nearest point is (10,0).
    double u = ((cx - x1) * (x2 - x1) + (cy - y1) * (y2 - y1)) / lengthSquared;
    if (u < 0.0) u = 0.0;
    if (u > 1.0) u = 1.0;
    *t = u;
    return true;
}

bool WithinReach(double x1, double y1, double x2, double y2, double cx, double cy, double r, double t)
{
    const double px = x1 + t * (x2 - x1);
    const double py = y1 + t * (y2 - y1);
    // With the example above the distance is sqrt(25 + 9) ≈ 5.83, so the test hits only when r ≥
    // 5.83.
    return std::sqrt((cx - px) * (cx - px) + (cy - py) * (cy - py)) <= r;
}

}  // namespace

int16_t FoldToLineAngle(int16_t angle)
{
    int16_t a = WrapAngleInt(angle);
    // For example, 300 becomes 812, while 1000 is left as it is.
    if (a >= 256 && a <= 767) a = WrapAngleInt(a + 512);
    return a;
}

bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4)
{
    // If both ends of 3-4 lie beyond the same x extreme of 1-2, the segments cannot meet; the y
    // extremes get the same test below.
    if (x1 >= x2) {
        if ((x3 > x1 && x4 > x1) || (x3 < x2 && x4 < x2)) return false;
    } else {
        if ((x3 > x2 && x4 > x2) || (x3 < x1 && x4 < x1)) return false;
    }
    if (y1 >= y2) {
        if ((y3 > y1 && y4 > y1) || (y3 < y2 && y4 < y2)) return false;
    } else {
        if ((y3 > y2 && y4 > y2) || (y3 < y1 && y4 < y1)) return false;
    }
    if (((x1 - x2) * (y3 - y1) + (y1 - y2) * (x1 - x3)) * ((x1 - x2) * (y4 - y1) + (y1 - y2) * (x1 - x4)) > 0)
        return false;
    if (((x3 - x4) * (y1 - y3) + (y3 - y4) * (x3 - x1)) * ((x3 - x4) * (y2 - y3) + (y3 - y4) * (x3 - x2)) > 0)
        return false;
    return true;
}

int16_t TestPointInQuad(int16_t base, PointF a, PointF b, PointF c, PointF d, PointF p)
{
    const double side[4] = {
        Cross(Minus(a, b), Minus(p, b)),
        Cross(Minus(b, c), Minus(p, c)),
        Cross(Minus(c, d), Minus(p, d)),
        Cross(Minus(d, a), Minus(p, a)),
    };
    // Any side value of zero, a positive value or a NaN rejects the point.
    for (double s : side)
        if (!(s < 0.0)) return -1;
    int nearest = 0;
    for (int i = 1; i < 4; i++)
        if (std::fabs(side[i]) < std::fabs(side[nearest])) nearest = i;
    // Even indices are AB and CD.
    return nearest % 2 == 0 ? FoldToLineAngle(base) : FoldToLineAngle(static_cast<int16_t>(base - 256));
}

bool TestCircleSegment(double x1, double y1, double x2, double y2, double cx, double cy, double r)
{
    double t;
    if (r <= 0.0 || !NearestOnSegment(x1, y1, x2, y2, cx, cy, &t)) return false;
    return WithinReach(x1, y1, x2, y2, cx, cy, r, t);
}

bool GetSegmentContactPoint(double* ax, double* ay, double bx, double by, double cx, double cy, double r)
{
    double t;
    if (r <= 0.0 || !NearestOnSegment(*ax, *ay, bx, by, cx, cy, &t)) return false;
    if (!WithinReach(*ax, *ay, bx, by, cx, cy, r, t)) return false;
    // The point is written only after both the projection and the reach test pass, so a miss
    // leaves *ax and *ay untouched.
    const double px = *ax + t * (bx - *ax);
    const double py = *ay + t * (by - *ay);
    *ax = px;
    *ay = py;
    return true;
}
