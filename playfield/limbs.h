// Corrections of a part's position and angles on top of its basic placement, and jointed
// limbs: chains of parts linked through Part.parentPart (root on the owner, middle on the
// root, tip on the middle) that swing, lift and follow the ground as the owner moves.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// The owner's speed that drives a limb's gait: the standard walkers stride along x; the
// climbing limbs of the stage bosses walk along a side wall, so theirs runs along y.
enum class GaitAxis : uint8_t { OwnerVelX, OwnerVelY };

void ApplyOwnerOffsetToPart(Part* part, uint8_t useLastDrawOffset, double lift);
void ApplyPartPivotToMapPos(Part* part);
void MirrorPartAngles(Part* part);
void InitJointedPart(Part* part, Enemy* owner, int16_t rate);
bool SnapAngleToHorizontal(int16_t* jointAngle, int16_t previous);
void StepJointAngleA(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle);
void StepJointAngleB(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle);
void StepJointAngleC(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle, GaitAxis axis);
void StepWalkerLegCycle(Part* leg, Enemy* owner, int16_t rate, int16_t reach, int16_t liftStep);
void StepJumperLegCycle(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle,
                        int16_t kneeBase, int16_t probeDx);
void StepWalkerLegSegment(Part* part, int16_t rate, Enemy* owner, int16_t soundFlag,
                          uint8_t onCeiling, double maxAdjust);
void StepHeavyJointCycle(Part* part, Enemy* owner, uint8_t onCeiling, double bend);
void StepLimbSegment(Part* part, uint8_t otherSide, int16_t rate, Enemy* owner, int16_t minAngle,
                     int16_t maxAngle, int16_t midTarget, int16_t tipTarget, int16_t tipBase,
                     int16_t stepShake, GaitAxis axis);
void StepLimbTipSegment(Part* part, Enemy* owner, uint8_t otherSide, GaitAxis axis);
void TrackLegMotion(Part* part, int16_t length, int16_t targetAngle);
