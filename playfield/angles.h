// Arithmetic of the 1024-step angle: 0 = +x, 256 = +y (down), 512 = -x, 768 = -y (up).
// Wrapped means reduced into 0..1023.
#pragma once

#include <cstdint>

constexpr int ANGLE_STEPS = 1024;

// Angle from point 1 to point 2, 0..1023.
int16_t AngleBetween(double x1, double y1, double x2, double y2);

int16_t WrapAngleInt(int32_t angle);
double WrapAngle(double angle);            // a value that is not finite gives 0.0

// a - b after wrapping both, in -512..512.
int16_t AngleDiffInt(int16_t a, int16_t b);
double AngleDiff(double a, double b);

// Turns current toward target by at most maxStep (positive); the result is wrapped.
double TurnAngleToward(double target, double current, double maxStep);
// The same, but a turn that does not reach the target adds the caller's signed step.
double TurnAngleBySignedStep(double target, double current, double step);
// Turns by at most 2 steps.
int16_t TurnAngleTowardInt(int16_t target, int16_t current);
int16_t TurnAngleTowardZero(int16_t angle, int16_t step);

// A direction of motion bounced off a surface of the given angle.
int16_t ReflectAngle(int16_t angle, int16_t surface);

// Keeps an angle inside the arc from base + from to base + to.
double ClampAngleToArc(int16_t base, int16_t from, int16_t to, double angle);
