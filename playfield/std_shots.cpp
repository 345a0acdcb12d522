/*
 * Spawns a part's shot at the wrapped angle, in the high-first slot group, with a 16-pixel view
 * margin, then widens its cull margin to 64. It returns null while the stage is cleared or when
 * SpawnBullet gives none.
 */
#include "playfield/std_shots.h"

#include "core/play_state.h"
#include "playfield/angles.h"
#include "playfield/spawn_interface.h"

namespace {
constexpr uint16_t GROUP_HIGH_FIRST = 1;
constexpr double SHOT_VIEW_MARGIN = 16.0;
constexpr double SHOT_CULL_MARGIN = 64.0;
} // namespace

Bullet* SpawnStdPartShot(int32_t kind, double x, double y, int32_t angle, double baseSpeed)
{
    if (gStageCleared != 0) return nullptr;
    Bullet* b = SpawnBullet(kind, GROUP_HIGH_FIRST, 0, 0, 0, x, y, baseSpeed, WrapAngleInt(angle), SHOT_VIEW_MARGIN);
    if (b) b->cullMargin = SHOT_CULL_MARGIN;
    return b;
}
