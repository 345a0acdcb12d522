// Stage 3: the rotating maze and its blocks, the mid-boss, the split boss and the ring turrets.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage1-4/stage3.h"

void PartS3_MidBossBeamTurret(Part*) {}
void PartS3_BossGun(Part*) {}
void PartS3_SplitBossLeg(Part*) {}
void PartS3_RingPieceA(Part*) {}
void PartS3_RingPieceB(Part*) {}

void BulletS3_Homing(Bullet*) {}
void BulletS3_Splitter(Bullet*) {}
void BulletS3_RingShotA(Bullet*) {}
void BulletS3_RingShotB(Bullet*) {}

void EnemyS3_Boss(Enemy*) {}
void EnemyS3_Maze(Enemy*) {}
void EnemyS3_MazeBlock(Enemy*) {}
void EnemyS3_MidBoss(Enemy*) {}
void EnemyS3_MazeWall(Enemy*) {}
void EnemyS3_BossHalf(Enemy*) {}
void EnemyS3_RingTurretA(Enemy*) {}
void EnemyS3_RingTurretB(Enemy*) {}
