/*
 * Integer and floating-point helpers for the 1024-step angle. Each operation first wraps its
 * inputs into 0..1023 and then takes differences the shorter way round, in -512..512. Turning,
 * reflecting and arc clamping are built on those two steps, and the int and double forms follow
 * the same pattern.
 */
#include "playfield/angles.h"

#include <cmath>
#include <cstdlib>

#include "playfield/truncation.h"

namespace {

// C++ % keeps the sign of the dividend, so -1 % 1024 is -1; adding 1024 and taking % again gives
// 1023.
int WrapInt(int angle) { return ((angle % ANGLE_STEPS) + ANGLE_STEPS) % ANGLE_STEPS; }

int DiffInt(int a, int b)
{
    int d = WrapInt(a) - WrapInt(b);
    // Both wrapped values lie in 0..1023, so d starts in -1023..1023 and one correction is enough;
    // for example, 10 - 1000 = -990 becomes 34.
    if (d > 512) d -= ANGLE_STEPS;
    if (d < -512) d += ANGLE_STEPS;
    return d;
}

} // namespace

int16_t AngleBetween(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    // A vertical line would divide by zero, so dx is nudged to a tiny positive value and the angle
    // comes out near 256 (below) or 768 (above).
    if (dx == 0.0) dx = 0.0001;
    double dy = y2 - y1;
    int a = TruncToInt16(std::atan(dy / dx) * 162.97466172610046);
    // atan only covers the right half-plane, so a point to the left is turned half a turn. A
    // right-hand point above (dy < 0) gives a negative result, which is lifted by a full turn; for
    // example, dx = -1 and dy = 0 gives 512.
    if (dx < 0) a += 512;
    if (dx > 0 && dy < 0) a += 1024;
    // Never negative for real points; NaN input must still give an angle.
    return static_cast<int16_t>(WrapInt(a));
}

int16_t WrapAngleInt(int32_t angle) { return static_cast<int16_t>(WrapInt(angle)); }

double WrapAngle(double angle)
{
    if (!std::isfinite(angle)) return 0.0;
    // The remainder is exact, so this equals adding or subtracting 1024.0 one turn at a
    // time, without looping a billion times for a huge value.
    double r = std::fmod(angle, 1024.0);
    if (r < 0) r += 1024.0;
    // Adding 1024.0 to a tiny negative remainder can round to exactly 1024.0, so this brings it
    // back to 0.
    if (r >= 1024.0) r -= 1024.0;
    return r;
}

int16_t AngleDiffInt(int16_t a, int16_t b) { return static_cast<int16_t>(DiffInt(a, b)); }

double AngleDiff(double a, double b)
{
    double d = WrapAngle(a) - WrapAngle(b);
    if (d > 512) d -= 1024.0;
    if (d < -512) d += 1024.0;
    return d;
}

double TurnAngleToward(double target, double current, double maxStep)
{
    target = WrapAngle(target);
    current = WrapAngle(current);
    double d = AngleDiff(target, current);
    // Within one step the result lands exactly on the target, so it never overshoots and swings
    // back.
    if (std::fabs(d) <= maxStep) return target;
    return WrapAngle(d < 0 ? current - maxStep : current + maxStep);
}

double TurnAngleBySignedStep(double target, double current, double step)
{
    target = WrapAngle(target);
    current = WrapAngle(current);
    double d = AngleDiff(target, current);
    // The step keeps its sign. A step pointing away from the target turns the long way round until
    // the remaining gap fits within |step|.
    if (std::fabs(d) <= std::fabs(step)) return target;
    return WrapAngle(current + step);
}

int16_t TurnAngleTowardInt(int16_t target, int16_t current)
{
    int d = DiffInt(target, current);
    if (d > 2) d = 2;
    if (d < -2) d = -2;
    return static_cast<int16_t>(WrapInt(current + d));
}

int16_t TurnAngleTowardZero(int16_t angle, int16_t step)
{
    int d = DiffInt(0, angle);
    // d takes step's own sign, so a step pointing away from 0 moves the angle away from 0.
    if (std::abs(d) > std::abs(static_cast<int>(step))) d = step;
    return static_cast<int16_t>(WrapInt(angle + d));
}

int16_t ReflectAngle(int16_t angle, int16_t surface)
{
    int a = WrapInt(angle);
    int s = WrapInt(surface);
    int opposite = WrapInt(s + 512);
    // The nearer of the surface's two directions (s or s + 512) is the mirror line, and the motion
    // is reflected about it. For example, angle 100 and surface 0 give b = 0 and d = 100, and the
    // result is 924.
    int b = std::abs(DiffInt(a, opposite)) < std::abs(DiffInt(a, s)) ? opposite : s;
    int d = std::abs(DiffInt(a, b));
    int mirrored = WrapInt(b + d);
    // b + d lands back on a whenever a was already on the positive side of b, so the mirror image
    // lies on the other side.
    if (mirrored == a) mirrored = WrapInt(b - d);
    return static_cast<int16_t>(mirrored);
}

double ClampAngleToArc(int16_t base, int16_t from, int16_t to, double angle)
{
    int lo = WrapInt(base + from);
    int hi = WrapInt(base + to);
    // When the arc crosses 0, hi is left above 1023, so the angle is also tested one turn up. For
    // example, base 0, from -100 and to 100 give lo 924 and hi 1124, and angle 50 passes as 1074.
    if (hi < lo) hi += ANGLE_STEPS;
    if ((lo <= angle && angle <= hi) || (lo <= angle + 1024 && angle + 1024 <= hi)) return angle;
    // Outside the arc, the end that is nearer by wrapped distance is chosen.
    double toLo = std::fabs(AngleDiff(angle, lo));
    double toHi = std::fabs(AngleDiff(angle, hi));
    return WrapAngle(toLo < toHi ? lo : hi);
}
