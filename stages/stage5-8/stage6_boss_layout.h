// The stage 6 boss's list A indexes that the body and its pieces read across files.
#pragma once

#include "playfield/object_records.h"

constexpr int S6B_LEFT_ARM_END = 0, S6B_LEFT_ARM_ROOT = 1, S6B_PLATE = 8, S6B_CANNON = 9, S6B_LEFT_BLADE = 10,
              S6B_RIGHT_BLADE = 11, S6B_LEFT_RAIL_END = 15, S6B_RIGHT_RAIL_END = 19;
constexpr int S6B_PIECES = 23;

// The wave values a jet arm segment and a rail segment share: wave angle, step, amplitude
// and swing in Part.workF; phase and phase counter in Part.auxA[0..1].
struct S6WaveStart { double angle, amplitude, step; };
void S6SetUpWave(Part* part, const S6WaveStart& start);
// One waving step: the wave advances and the swing eases toward the natural swing.
void S6Wave(Part* part, double swingStep);
// Where a segment's natural swing sits: amplitude x cos(wave) less the amplitude on the
// side of the step's sign.
double S6NaturalSwing(const Part* part);
// A dead segment's flight: its velocity in workF[0..1], gravity by the given share.
void S6FlyOff(Part* part, int32_t angle);
void S6StepFlight(Part* part, double gravityShare, int16_t smokeKind);
