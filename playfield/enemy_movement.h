// Small stateless moves that the enemy, part and flyer behaviours make on the record they
// are given: entering and leaving the view, moving against the map and the obstacles,
// keeping a distance from the aim point, facing and turning, walking and falling, aiming,
// following a parent and despawning off view. Surface angles are 0..1023, -1 for none.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

bool ClampToView(Enemy* enemy, int16_t xMargin, int16_t yMargin, double depth);
void PinToView(Enemy* enemy, int16_t xMargin, int16_t yMargin);
void PushIntoViewByAngle(uint8_t alongOnly, Enemy* enemy);
int16_t ProbePointAgainstObstaclesAndMap(Flyer* flyer, double x0, double y0);
double GetStandoffX(int16_t margin, double x, double distance);
void ChooseFacingTarget(Enemy* enemy, bool useDecoy);
void ChooseFacingTarget6(Enemy* enemy);
void StepFacingFrame(Enemy* enemy, bool useDecoy, bool choose);
void StepFacingFrame6(Enemy* enemy, bool choose);
void SnapFacingFrames(Enemy* enemy);
void ChooseWalkDirection(Enemy* enemy, double targetX);
void StepJumpAndFall(Enemy* enemy);
int16_t TestMoveAhead(Enemy* enemy, int16_t radius);
int16_t MoveWithCollision(int16_t radius, Enemy* enemy, uint8_t moveMap, uint8_t dieOnContact);
void WalkOnTerrain(Enemy* enemy, int16_t turnRate, uint8_t onCeiling, double walkSpeed);
int16_t TurnTurretTowardAim(Enemy* enemy);
int16_t AimPartAtAimPoint(Part* part);
void FollowParentEnemy(Enemy* enemy);
int16_t StepFlyerHoming(Flyer* flyer, double maxTurn);
bool DespawnIfOffView(Enemy* enemy);
