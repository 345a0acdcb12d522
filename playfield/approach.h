// Moving a value toward a target by a step without passing it.
#pragma once

#include <cstdint>

double Approach(double current, double step, double target);
// The integer forms wrap at their width; with a zero step a value below the target jumps
// to it while one above stays where it is.
int16_t ApproachInt16(int16_t current, int16_t target, int16_t step);
int32_t ApproachInt(int32_t current, int32_t target, int32_t step);
