// The stage-independent objects that do not roam: the turret and the drone launcher, on
// the map or riding a carrier; the fading picture, the music cue and the breakable block
// that holds hearts.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_scroll.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_enemies.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/std_enemy_rules.h"
#include "playfield/view_coordinates.h"

namespace {

constexpr int16_t SOUND_DEATH_2 = 20;
// The spawn code of the drone the launcher releases: band 2 of type 9, 64 + 9.
constexpr int32_t CODE_DRONE_BAND2 = 73;
constexpr int32_t TYPE_FADING_PICTURE_B = 21;
// Inside StepMusicCue the same call turns this mark into ENEMY_REMOVE before it returns.
constexpr int16_t MUSIC_CUE_DONE = ENEMY_DYING;   // the cue's own "acted" mark, removed at the frame's end

bool SecondSet() { return gStandardSet != STDSET_1; }

void StepTurret(Enemy* e)
{
    DeriveViewFromMap(e);
    FollowParentEnemy(e);
    // raw is the aim TurnTurretTowardAim returns; a shot needs it within 16 units of scratch1, the
    // angle the muzzle is rotated by.
    const int16_t raw = TurnTurretTowardAim(e);
    // Integer division: frame 7 gives 12, frames 0 and 14 give 17, and frame 3 gives 12 + 20/7 =
    // 14.
    const int32_t muzzle = 12 + 5 * std::abs(e->frame - 7) / 7;
    // It never fires while its aim is held at the edge of its arc.
    if (IsFireTime(e, 24, 0, 0) && std::fabs(AngleDiff(raw, e->scratch1)) < 16.0 &&
        !IsMuzzleOffView(8, e->mapX, e->mapY)) {
        const double mx = RotateOffsetX(e->mapX, muzzle, 0.0, e->scratch1);
        const double my = RotateOffsetY(e->mapY, muzzle, 0.0, e->scratch1);
        SpawnStdEnemyBullet(1, mx, my, std::floor(e->scratch1), 2.1);
    }
}

int32_t LauncherPeriod()
{
    // A batch starts on the frame fireClock equals this, and every batch frame resets fireClock to
    // 0, which holds off the next batch until this one ends.
    if (gDifficulty == DIFF_EASY) return 256;
    if (gDifficulty == DIFF_NORMAL) return 192;
    return 128;
}

int32_t LauncherBatch()
{
    // Drones per batch: 4 on stage 1, 6 on stage 2 and 8 on any other stage.
    if (gStage == 1) return 4;
    if (gStage == 2) return 6;
    return 8;
}

void StepLauncher(Enemy* e)
{
    DeriveViewFromMap(e);
    FollowParentEnemy(e);
    // The third hit circle exists only while the hatch is shut; its zero radius otherwise closes
    // the circle list, so an open launcher keeps just the two side circles.
    e->hitRadius[2] = e->frame == 0 ? 18 : 0;
    if (e->fireClock == LauncherPeriod() && e->phase == 0) {
        e->phase = 1;
        e->childCount = 0;
    }
    if (e->phase > 0) {
        // The batch: the hatch opens over 15 frames, then a drone every 12 frames.
        e->fireClock = 0;
        e->phase += 1;
        // phase reaches 3, 6, ..., 15 as the hatch frame climbs to 5, so the first drone leaves at
        // phase 24 and then one every 12: on stage 1 at 24, 36, 48 and 60.
        if (e->frame < 5 && e->phase % 3 == 0) e->frame += 1;
        if (e->frame == 5 && e->phase % 12 == 0) {
            e->childCount += 1;
            SpawnEnemy(CODE_DRONE_BAND2, 0, e->angle, nullptr, 0, 0, 0, RotateOffsetX(e->mapX, 16.0, 0.0, e->angle),
                       RotateOffsetY(e->mapY, 16.0, 0.0, e->angle));
            if (e->childCount >= LauncherBatch()) e->phase = 0;
        }
    }
    // Between batches the hatch closes one frame every third age, 15 frames from fully open.
    if (e->phase == 0 && e->age % 3 == 0 && e->frame > 0) e->frame -= 1;
}

void PlayCueTrack(int16_t track)
{
    // An out-of-range track, or a running gDeathTimer, stops the music instead.
    if (track >= 0 && track < MUSIC_SLOT_COUNT && gDeathTimer == 0) PlayMusic(track);
    else StopMusic();
}

void StepMusicCue(Enemy* e)
{
    const int16_t m = gMusicSlot;
    const int16_t track = e->phase;
    if (m >= 0 && m != track) {
        // Another track plays: fade out the one that played when the cue appeared, then
        // start the cue's own. A cue that saw nothing playing waits.
        const int32_t s = e->childCount;
        // childCount holds the slot that was playing when the cue appeared; while that slot still
        // plays, it fades across frames and the cue's track starts once its fade reads 0.
        if (s >= 0 && s < MUSIC_SLOT_COUNT) {
            // If a different track has replaced it, the cue is marked for removal now and plays
            // only if that slot's fade already reads 0 in this frame.
            if (s != m) e->state = ENEMY_REMOVE;
            gMusicFadingSlot = static_cast<int16_t>(s);
            StepMusicFade(s);
            if (gMusicSlotFade[s] == 0) {
                PlayCueTrack(track);
                e->state = MUSIC_CUE_DONE;
            }
        }
    } else {
        // With nothing playing, or with the cue's own track current, the track is played at once.
        PlayCueTrack(track);
        e->state = MUSIC_CUE_DONE;
    }
    if (e->state == MUSIC_CUE_DONE) {
        ResetMusicVolumes();
        e->state = ENEMY_REMOVE;
    }
}

} // namespace

void EnemyStd_Turret(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        e->radius = 16.0;
        e->state = ENEMY_ACTIVE;
        e->cullMargin = 32.0;
        if (!e->parent) {
            DeriveMapFromView(e);
        } else {
            // Riding a carrier: placed on it every frame, turning with it.
            e->cullMargin = -1.0;
            e->angleOffset = e->angle;
            e->velX += 16.0;
            e->velY += 16.0;
            FollowParentEnemy(e);
            TurnTurretTowardAim(e);
        }
        SetStdHitPoints(e, 48);
        SetHitCircles(e, {{14, -5, 0}});
        e->frame = 0;
        // The first aim is set here so that the StepTurret call below, with its first shot test,
        // has a scratch1 to use.
        e->scratch1 = ClampAngleToArc(e->angle, 769, 255,
                                      AngleBetween(e->mapX, e->mapY, GetAimPointMapX(), GetAimPointMapY()));
        if (SecondSet()) e->soundSet = 2;
        StepTurret(e);
        return;
    case ENEMY_ACTIVE:
        StepTurret(e);
        return;
    case ENEMY_DYING:
        SpawnTinyExplosion(SecondSet() ? 0 : 1, e->mapX, e->mapY);
        // A dying turret adds to its carrier's childCount only on stage 1, and only while
        // LiveParent still returns the carrier.
        if (Enemy* parent = LiveParent(e); parent && gStage == 1) parent->childCount += 1;
        e->state = ENEMY_REMOVE;
        RequestStdDeathSound(SOUND_DEATH_2);
        return;
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        return;
    default:
        return;
    }
}

void EnemyStd_Launcher(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        e->radius = 32.0;
        e->state = ENEMY_ACTIVE;
        e->cullMargin = 96.0;
        if (!e->parent) {
            PushIntoViewByAngle(0, e);
        } else {
            // Angle 0 adds 32 to velY only, angle 256 adds 32 to velX only, and any other angle
            // adds 32 to both.
            e->velX += e->angle == 0 ? 0.0 : 32.0;
            e->velY += e->angle == 256 ? 0.0 : 32.0;
            e->cullMargin = -1.0;
            e->angleOffset = e->angle;
            FollowParentEnemy(e);
        }
        SetStdHitPoints(e, 360);
        SetHitCircles(e, {{12, 4, -12}, {12, 4, 12}, {18, 16, 0}});
        e->frame = 0;
        if (SecondSet()) e->soundSet = 2;
        StepLauncher(e);
        return;
    case ENEMY_ACTIVE:
        StepLauncher(e);
        return;
    case ENEMY_DYING:
        // The explosion is skipped when the launcher dies outside the view; it is removed either
        // way.
        if (!IsOutsideView(e->mapX, e->mapY, e->radius, -1.0))
            SpawnSmallExplosionB(1, SecondSet() ? 0 : 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        return;
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        return;
    default:
        return;
    }
}

void EnemyStd_FadingShipImage(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->state = ENEMY_ACTIVE;
        e->radius = 32.0;
        e->cullMargin = 32.0;
        e->collisionMode = 0;
        e->survivesStageClear = 1;
        e->blendMode = DRAWBLEND_ALPHA;
        e->alpha = 255;
        // Frames from 9 on draw the second picture's cells.
        if (e->typeId != TYPE_FADING_PICTURE_B && e->frame >= 9) {
            // Example: frame 11 on type 20 becomes type 21 with frame 2.
            e->typeId = TYPE_FADING_PICTURE_B;
            e->frame = static_cast<int16_t>(e->frame - 9);
        }
    }
    if (e->state != ENEMY_ACTIVE) return;
    DeriveMapFromView(e);
    // alpha starts at 255 and drops 4 a frame, clamped at 0 before the unsigned store, so after 63
    // frames it reads 3 and the picture is removed on the 64th.
    e->alpha = static_cast<uint16_t>(std::max(0, e->alpha - 4));
    if (e->alpha == 0) e->state = ENEMY_REMOVE;
}

void EnemyStd_MusicCue(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->state = ENEMY_ACTIVE;
        e->radius = -1.0;
        e->cullMargin = -1.0;
        e->collisionMode = 0;
        e->viewX = 0.0;
        e->viewY = 0.0;
        DeriveMapFromView(e);
        e->phase = e->frame;
        e->frame = -1;
        // This is gMusicSlot as the cue appears; StepMusicCue compares it with the slot then
        // playing to choose between fading first and playing at once.
        e->childCount = gMusicSlot;
        e->survivesStageClear = 1;
    }
    if (e->state == ENEMY_ACTIVE) StepMusicCue(e);
}

void EnemyStd_BreakableBlock(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW: {
        // Frames 2 and 3 fold onto 0 and 1 before the size test.
        if (e->frame >= 2) e->frame = static_cast<int16_t>(e->frame - 2);
        DeriveMapFromView(e);
        // Odd frames make the large block, 32 pixels with 120 hit points; even frames make a
        // 16-pixel block with 1 hit point.
        const bool large = (e->frame & 1) != 0;
        const int16_t size = large ? 32 : 16;
        SetStdHitPoints(e, large ? 120 : 1);
        e->radius = size;
        SetHitCircles(e, {{size, 0, 0}});
        e->sizeA = e->sizeB = e->sizeC = e->sizeD = size;
        // Example: gScrollDir 0 shifts the view position by +16 and +16, and 600 shifts it by -16
        // and -16.
        if (large) {
            // The large block fills the four tiles on the side the view scrolls from.
            e->viewX += (gScrollDir < 257 || gScrollDir > 767) ? 16.0 : -16.0;
            e->viewY += gScrollDir > 512 ? -16.0 : 16.0;
            DeriveMapFromView(e);
        }
        e->cullMargin = 1.5 * e->radius;
        e->state = ENEMY_ACTIVE;
        DeriveViewFromMap(e);
        return;
    }
    case ENEMY_ACTIVE:
        DeriveViewFromMap(e);
        return;
    case ENEMY_DYING: {
        const int16_t kind = e->frame >= 2 ? 1 : 0;
        // A small block drops one heart at its centre; a large one drops four, one on each
        // 16-pixel diagonal.
        if ((e->frame & 1) == 0) {
            SpawnHeart(kind, e->mapX, e->mapY);
            SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        } else {
            SpawnHeart(kind, e->mapX - 16.0, e->mapY - 16.0);
            SpawnHeart(kind, e->mapX + 16.0, e->mapY - 16.0);
            SpawnHeart(kind, e->mapX - 16.0, e->mapY + 16.0);
            SpawnHeart(kind, e->mapX + 16.0, e->mapY + 16.0);
            SpawnMediumExplosion(1, 1, e->mapX, e->mapY);
        }
        e->state = ENEMY_REMOVE;
        return;
    }
    default:
        return;
    }
}
