#include "playfield/limbs.h"
// Not written yet: each move leaves the record as it is.

void ApplyOwnerOffsetToPart(Part* part, uint8_t useLastDrawOffset, double lift)
{
    (void)part;
    (void)useLastDrawOffset;
    (void)lift;
}

void ApplyPartPivotToMapPos(Part* part)
{
    (void)part;
}

void MirrorPartAngles(Part* part)
{
    (void)part;
}

void InitJointedPart(Part* part, Enemy* owner, int16_t rate)
{
    (void)part;
    (void)owner;
    (void)rate;
}

bool SnapAngleToHorizontal(int16_t* jointAngle, int16_t previous)
{
    (void)jointAngle;
    (void)previous;
    return false;
}

void StepJointAngleA(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle)
{
    (void)part;
    (void)owner;
    (void)rate;
    (void)minAngle;
    (void)maxAngle;
}

void StepJointAngleB(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle)
{
    (void)part;
    (void)owner;
    (void)rate;
    (void)minAngle;
    (void)maxAngle;
}

void StepJointAngleC(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle)
{
    (void)part;
    (void)owner;
    (void)rate;
    (void)minAngle;
    (void)maxAngle;
}

void StepWalkerLegCycle(Part* leg, Enemy* owner, int16_t rate, int16_t reach, int16_t liftStep)
{
    (void)leg;
    (void)owner;
    (void)rate;
    (void)reach;
    (void)liftStep;
}

void StepJumperLegCycle(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle, int16_t kneeBase, int16_t probeDx)
{
    (void)part;
    (void)owner;
    (void)rate;
    (void)minAngle;
    (void)maxAngle;
    (void)kneeBase;
    (void)probeDx;
}

void StepWalkerLegSegment(Part* part, int16_t rate, Enemy* owner, int16_t soundFlag, uint8_t onCeiling, double maxAdjust)
{
    (void)part;
    (void)rate;
    (void)owner;
    (void)soundFlag;
    (void)onCeiling;
    (void)maxAdjust;
}

void StepHeavyJointCycle(Part* part, Enemy* owner, uint8_t onCeiling, double bend)
{
    (void)part;
    (void)owner;
    (void)onCeiling;
    (void)bend;
}

void StepLimbSegment(Part* part, uint8_t otherSide, int16_t rate, Enemy* owner, int16_t minAngle, int16_t maxAngle, int16_t midTarget, int16_t tipTarget, int16_t tipBase, int16_t stepShake)
{
    (void)part;
    (void)otherSide;
    (void)rate;
    (void)owner;
    (void)minAngle;
    (void)maxAngle;
    (void)midTarget;
    (void)tipTarget;
    (void)tipBase;
    (void)stepShake;
}

void StepLimbTipSegment(Part* part, Enemy* owner, uint8_t otherSide)
{
    (void)part;
    (void)owner;
    (void)otherSide;
}

void TrackLegMotion(Part* part, int16_t length, int16_t targetAngle)
{
    (void)part;
    (void)length;
    (void)targetAngle;
}
