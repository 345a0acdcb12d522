// Plane geometry shared by the wall, obstacle, beam and slash tests: segments against
// segments, circles and quads, and the folding of a line's direction into a surface angle.
#pragma once

#include <cstdint>

struct PointF {
    double x;
    double y;
};

// A line's direction as a surface angle: wrapped into 0..1023, then turned half round
// when it points into 256..767, so both directions of one line give the same answer.
int16_t FoldToLineAngle(int16_t angle);

// Whether segment 1-2 and segment 3-4 cross or touch (an end point on the other
// segment's line counts as crossing).
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4);

// The surface angle of the side of quad ABCD nearest to P when P lies strictly inside (the
// corners run clockwise on the screen), based on `base` for sides AB and CD and on
// base - 256 for BC and DA; -1 when P is outside or on an edge.
int16_t TestPointInQuad(int16_t base, PointF a, PointF b, PointF c, PointF d, PointF p);

// Whether the segment (x1, y1)-(x2, y2) comes within r of (cx, cy), edge included. False
// for r <= 0 and for a segment of length 0.
bool TestCircleSegment(double x1, double y1, double x2, double y2, double cx, double cy, double r);

// The same test on (ax, ay)-(bx, by); on a hit (ax, ay) becomes the segment's point nearest
// to the centre. Nothing is written when there is no hit.
bool GetSegmentContactPoint(double* ax, double* ay, double bx, double by, double cx, double cy, double r);
