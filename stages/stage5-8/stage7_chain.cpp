// The chain of bosses at the end of stage 7: the order by difficulty, the spawner that
// brings in the boss of the phase after a restart, and the hand-over between bosses.
#include "stages/stage5-8/stage7_chain.h"

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/scroll_state.h"
#include "playfield/view_coordinates.h"
#include "stages/stage5-8/allocated_enemy.h"

namespace {

struct PhaseBoss {
    int32_t spawnCode;
    double leftEdge;      // the view's left edge must have reached this map x
    bool atPlacement;     // at the placement's own position, else view (512, 0)
};

// The boss a type-24 placement brings in for phases 1-5.
constexpr PhaseBoss PHASE_BOSSES[5] = {
    {140, 928.0, false}, {141, 928.0, false}, {142, 928.0, false}, {138, 960.0, false}, {137, 960.0, true},
};

constexpr int32_t SECOND_NORMAL_CODE = 140, SECOND_HARD_CODE = 141, SECOND_ULTRA_CODE = 142;
constexpr int32_t THIRD_CODE = 138, FOURTH_CODE = 137;


}  // namespace

ChainStep NextInChain(int32_t bossType, uint16_t difficulty)
{
    switch (bossType) {
    case S7_FIRST_BOSS:
        return difficulty == DIFF_EASY ? ChainStep{4, THIRD_CODE} : ChainStep{1, SECOND_NORMAL_CODE};
    case S7_SECOND_BOSS_NORMAL:
        return difficulty == DIFF_NORMAL ? ChainStep{4, THIRD_CODE} : ChainStep{2, SECOND_HARD_CODE};
    case S7_SECOND_BOSS_HARD:
        return difficulty == DIFF_ULTRA ? ChainStep{3, SECOND_ULTRA_CODE} : ChainStep{4, THIRD_CODE};
    case S7_SECOND_BOSS_ULTRA:
        return {4, THIRD_CODE};
    case S7_THIRD_BOSS:
        return difficulty == DIFF_INSANE || difficulty == DIFF_ULTRA ? ChainStep{5, FOURTH_CODE} : ChainStep{-1, -1};
    default:
        return {-1, -1};
    }
}

bool RunChainSpawner(Enemy* e)
{
    if (gStage7BossPhase < 1 || gStage7BossPhase > 5) return false;
    const PhaseBoss& next = PHASE_BOSSES[gStage7BossPhase - 1];
    if (-gScrollX < next.leftEdge) return true;
    if (next.atPlacement) AllocateEnemyAt(next.spawnCode, 0, e->mapX, e->mapY);
    else AllocateEnemyAt(next.spawnCode, 0, ViewToMapX(512.0), ViewToMapY(0.0));
    e->state = ENEMY_REMOVE;
    return true;
}

void HandOverChain(const Enemy* ending)
{
    const ChainStep step = NextInChain(ending->typeId, gDifficulty);
    if (step.phase >= 0) gStage7BossPhase = step.phase;
    if (step.spawnCode >= 0) AllocateEnemyAt(step.spawnCode, 0, ending->mapX, ending->mapY);
}
