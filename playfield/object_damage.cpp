#include "playfield/object_damage.h"

#include <cmath>

#include "playfield/player_shots.h"
#include "playfield/score.h"
#include "playfield/truncation.h"
#include "core/achievements.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

namespace {

constexpr int16_t SE_HIT = 17;
constexpr uint16_t HIT_FLASH = 128;
constexpr int32_t OMEGA_KILLS_FOR_ACHIEVEMENT = 5;

} // namespace

void DamageEnemy(Enemy* enemy, int32_t damage)
{
    if (!enemy || enemy->hitPoints < 0 || damage <= 0) return;
    enemy->hitPoints -= damage;
    if (enemy->hitPoints > 0) {
        RequestSoundEffect(enemy->soundSet, SE_HIT);
        if (enemy->flashTimer < HIT_FLASH) enemy->flashTimer = HIT_FLASH;
        return;
    }
    enemy->hitPoints = 0;
    if (enemy->state == ENEMY_DYING) return;
    // Watching a replay or the demo scores as the run did but leaves the player's
    // statistics alone.
    if (gPlayMode != PLAYMODE_REPLAY && gPlayMode != PLAYMODE_DEMO) {
        CountEnemyDestroyed();
        if (gOmegaActive != 0) {
            gOmegaKills += 1;
            if (gOmegaKills >= OMEGA_KILLS_FOR_ACHIEVEMENT) UnlockAchievement(DESTROY_OMEGA_5);
        }
    }
    enemy->state = ENEMY_DYING;
    AddScore(enemy->scoreValue);
}

void DamagePart(Part* part, int32_t damage)
{
    if (!part || damage <= 0) return;
    // Widened so that a caller breaking the rule on negative hit points cannot overflow.
    const int64_t left = static_cast<int64_t>(part->hitPoints) - damage;
    RequestSoundEffect(part->soundSet, SE_HIT);
    if (left <= 0) {
        part->state = PART_DYING;
        part->hitPoints = 0;
        AddScore(part->scoreValue);
        return;
    }
    part->hitPoints = static_cast<int32_t>(left);
    if (part->flashTimer < HIT_FLASH) part->flashTimer = HIT_FLASH;
    // Within the sound's cooldown, so it still sounds once.
    RequestSoundEffect(part->soundSet, SE_HIT);
}

void SetPartScoreFromHitPoints(Part* part, int32_t hitPoints, uint8_t apply)
{
    if (!part || apply == 0) return;
    // No square root of a negative count: such a part scores as one of 0 hit points.
    const double root = std::sqrt(static_cast<double>(hitPoints < 0 ? 0 : hitPoints));
    int32_t tenths = 10 * TruncToInt32(root);
    if (tenths < 10) tenths = 10;
    part->scoreValue = tenths / 10 * 200;
}
