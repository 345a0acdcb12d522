/*
 * Wraps the shared bullet spawn with a fixed slot group, zero extra arguments and a 16-pixel view
 * margin, and returns null once gStageCleared is 1.
 */
#include "playfield/std_enemy_bullet.h"

#include "core/play_state.h"
#include "playfield/spawn_interface.h"

namespace {
constexpr uint16_t SHOT_SLOT_GROUP = 1;     // the upper slots first
constexpr double SHOT_VIEW_MARGIN = 16.0;
} // namespace

Bullet* SpawnStdEnemyBullet(int32_t kind, double x, double y, double angle, double baseSpeed)
{
    if (gStageCleared == 1) return nullptr;
    return SpawnBullet(kind, SHOT_SLOT_GROUP, 0, 0, 0, x, y, baseSpeed, angle, SHOT_VIEW_MARGIN);
}
