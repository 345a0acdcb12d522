#include "playfield/enemy_movement.h"
// Not written yet: each move leaves the record as it is.

bool ClampToView(Enemy* enemy, int16_t xMargin, int16_t yMargin, double depth)
{
    (void)enemy;
    (void)xMargin;
    (void)yMargin;
    (void)depth;
    return false;
}

void PinToView(Enemy* enemy, int16_t xMargin, int16_t yMargin)
{
    (void)enemy;
    (void)xMargin;
    (void)yMargin;
}

void PushIntoViewByAngle(uint8_t alongOnly, Enemy* enemy)
{
    (void)alongOnly;
    (void)enemy;
}

int16_t ProbePointAgainstObstaclesAndMap(Flyer* flyer, double x0, double y0)
{
    (void)flyer;
    (void)x0;
    (void)y0;
    return -1;
}

double GetStandoffX(int16_t margin, double x, double distance)
{
    (void)margin;
    (void)x;
    (void)distance;
    return 0.0;
}

void ChooseFacingTarget(Enemy* enemy, bool useDecoy)
{
    (void)enemy;
    (void)useDecoy;
}

void ChooseFacingTarget6(Enemy* enemy)
{
    (void)enemy;
}

void StepFacingFrame(Enemy* enemy, bool useDecoy, bool choose)
{
    (void)enemy;
    (void)useDecoy;
    (void)choose;
}

void StepFacingFrame6(Enemy* enemy, bool choose)
{
    (void)enemy;
    (void)choose;
}

void SnapFacingFrames(Enemy* enemy)
{
    (void)enemy;
}

void ChooseWalkDirection(Enemy* enemy, double targetX)
{
    (void)enemy;
    (void)targetX;
}

void StepJumpAndFall(Enemy* enemy)
{
    (void)enemy;
}

int16_t TestMoveAhead(Enemy* enemy, int16_t radius)
{
    (void)enemy;
    (void)radius;
    return -1;
}

int16_t MoveWithCollision(int16_t radius, Enemy* enemy, uint8_t moveMap, uint8_t dieOnContact)
{
    (void)radius;
    (void)enemy;
    (void)moveMap;
    (void)dieOnContact;
    return -1;
}

void WalkOnTerrain(Enemy* enemy, int16_t turnRate, uint8_t onCeiling, double walkSpeed)
{
    (void)enemy;
    (void)turnRate;
    (void)onCeiling;
    (void)walkSpeed;
}

int16_t TurnTurretTowardAim(Enemy* enemy)
{
    (void)enemy;
    return -1;
}

int16_t AimPartAtAimPoint(Part* part)
{
    (void)part;
    return -1;
}

void FollowParentEnemy(Enemy* enemy)
{
    (void)enemy;
}

int16_t StepFlyerHoming(Flyer* flyer, double maxTurn)
{
    (void)flyer;
    (void)maxTurn;
    return -1;
}

bool DespawnIfOffView(Enemy* enemy)
{
    (void)enemy;
    return false;
}
