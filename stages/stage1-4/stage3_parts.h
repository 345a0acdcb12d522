// What the stage 3 behaviours share between their files.
#pragma once

#include "playfield/object_records.h"

// The set-up and flight of BulletS3_Homing; the splitter runs them too.
void StepS3HomingFlight(Bullet* bullet);
// The gun of a gun emplacement (the stage 3 maze turret's, the stage 6 gunship's): it slides
// out while its owner is active, turns toward the aim point and fires pellets.
void StepMazeTurretGun(Part* part, Enemy* turret);
// The maze pedestal, frame 12 of PartS3_SplitBossLeg.
void StepMazePedestal(Part* part);

struct FmfMap;

// The maze file of a controller sub-type at the difficulty being played.
const char* MazeFileName(int subType);
// Steps 2 to 7 of the controller's set-up from a loaded maze map; the map is not freed.
// False when the set-up stopped (the controller is then ENEMY_REMOVE).
bool BuildMazeFromMap(Enemy* maze, const FmfMap* map);
// The child that one cell of a maze map spawns: its spawn code (-1 none), angle and
// sub-type.
struct MazeCell {
    int32_t code;
    int32_t angle;
    int32_t subType;
};
MazeCell ReadMazeCell(const FmfMap* map, uint32_t column, uint32_t row, bool easyFirstMaze);
