// Stage 7: the chain of four bosses, the drill car and the ring drones.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage5-8/stage7.h"

// Cells 4-13 of this piece type are the ring drones' rings and guns.
void PartS7_SecondBossPiece(Part* part)
{
    if (part->frame >= 4) PartS7_RingDronePiece(part);
}
void PartS7_SecondBossNormalPart(Part*) {}
void PartS7_SecondBossHardPart(Part*) {}

void EnemyS7_SecondBossNormal(Enemy*) {}
void EnemyS7_SecondBossHard(Enemy*) {}
void EnemyS7_SecondBossUltra(Enemy*) {}
