// Stage 4 egg and hatchling: wall eggs that wobble and break, the large and
// small hatchlings that dash and bounce, and the large one's harmful afterimages. The
// shell-fragment effects of kinds 30 and 31 live in playfield/stage_effect_variants.
#include <cmath>
#include <cstdlib>

#include "core/game_random.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"

namespace {

// Wall eggs wobble for 128 frames once the aim point is near and in front of them. They then break
// into shell fragments and release a hatchling just ahead along their facing. Egg and hatchling
// come in large and small forms chosen by the image cell, and the hatchling keeps using that cell
// while it animates. A hatchling aims, waits and dashes a set distance toward the aim point with
// limited steering. A wall hit backs it up, turns it to the reflected heading and sends it
// creeping out to re-aim. Large hatchlings at full dash leave afterimages, which share the
// hatchling entry point through cells 4 to 9.
constexpr int HATCHLING_SPAWN_CODE = 138;   // band 3, type 26
constexpr int AFTERIMAGE_SPAWN_CODE = 90;   // band 2, type 26

// Straight-line map distance from the enemy to the aim point; it gives the egg's trigger range and
// the length of a hatchling's dash.
double DistanceToAim(const Enemy* e)
{
    const double dx = GetAimPointMapX() - e->mapX, dy = GetAimPointMapY() - e->mapY;
    return std::sqrt(dx * dx + dy * dy);
}

int16_t AngleToAim(const Enemy* e) { return AngleBetween(e->mapX, e->mapY, GetAimPointMapX(), GetAimPointMapY()); }

// Image cell 1 selects the small egg and any other cell the large one. When gScrollDir exceeds
// 512, the egg is nudged on the map by its size and facing. Otherwise it is pinned into the view
// with margins that are wider along x for facings 0 and 512, and wider along y for the other
// facings.
void SetUpEgg(Enemy* e)
{
    const bool small = e->frame == 1;
    e->radius = small ? 48.0 : 96.0;
    e->cullMargin = small ? 96.0 : 192.0;
    e->state = ENEMY_ACTIVE;
    const int facing = e->angle;
    if (gScrollDir > 512) {
        e->mapY -= small ? 16.0 : 48.0;
        if (facing == 0) e->mapX -= small ? 16.0 : 60.0;
        if (facing == 256) e->mapY -= 32.0;
        if (facing == 512) e->mapX += small ? 16.0 : 60.0;
        ViewFromMap(e);
    } else {
        const bool across = facing == 0 || facing == 512;
        const int16_t mx = small ? (across ? 48 : 32) : (across ? 96 : 64);
        const int16_t my = small ? (across ? 32 : 48) : (across ? 64 : 96);
        PinToView(e, mx, my);
        PushIntoViewByAngle(1, e);
    }
    e->hitPoints = e->maxHitPoints = small ? 90 : 360;
    e->scoreValue = small ? 1800 : 3600;
    e->hitRadius[0] = small ? 24 : 49;
    e->hitOffsetX[0] = small ? 9 : 18;
    e->hitOffsetY[0] = 0;
    // angleF keeps the resting facing, scratch1 is the wobble offset and scratch2 is its step per
    // frame.
    e->angleF = facing;
    e->scratch1 = 0.0;
    e->scratch2 = 8.0;
}

void StepEgg(Enemy* e)
{
    ViewFromMap(e);
    // The egg triggers only once: the aim point must be within 256 angle units either side of its
    // facing and no farther than 240. Phase then counts down 128 frames.
    if (std::abs(AngleDiffInt(AngleToAim(e), e->angle)) <= 256 && DistanceToAim(e) <= 240.0 && e->phase == 0)
        e->phase = 128;
    if (e->phase > 0) {
        // When the countdown reaches 0 the egg turns to ENEMY_DYING, and the next call breaks it.
        if (--e->phase == 0) e->state = ENEMY_DYING;
        e->angle = static_cast<int16_t>(WrapAngle(e->angleF + e->scratch1));
        e->scratch1 += e->scratch2;
    }
    // The offset bounces between -16 and 16 in steps of 8, so the facing runs base+0, 8, 16, 8, 0,
    // -8, -16, -8, 0 and so on.
    if (e->scratch1 >= 16.0) e->scratch2 = -8.0;
    if (e->scratch1 <= -16.0) e->scratch2 = 8.0;
}

void BreakEgg(Enemy* e)
{
    const bool small = e->frame == 1;
    const int16_t kind = small ? 31 : 30;
    const double speed = small ? 2.4 : 4.8;
    const int a = e->angle;
    // One fragment stays at the egg. Four more fly out at the facing plus or minus 96 and 192, at
    // speed 2.4 for small eggs and 4.8 for large.
    SpawnEffect(kind, static_cast<uint16_t>(rand_game() % 1024), 0, 0, e->mapX, e->mapY, 0.0, 1.0);
    for (int d : {-192, -96, 96, 192})
        SpawnEffect(kind, static_cast<uint16_t>(rand_game() % 1024), static_cast<uint16_t>(WrapAngleInt(a + d)), 0,
                    e->mapX, e->mapY, speed, 1.0);
    RequestSoundEffect(0, 49);
    // The egg is removed before the hatchling is allocated, so a full enemy pool still clears the
    // egg but produces no hatchling.
    e->state = ENEMY_REMOVE;
    const double d = small ? 8.0 : 16.0;
    Enemy* h = AllocEnemy(0, HATCHLING_SPAWN_CODE);
    if (!h) return;
    // The hatchling starts 8 or 16 units ahead of the egg along its final, wobbled facing.
    h->mapX = RotateOffsetX(e->mapX, d, 0.0, a);
    h->mapY = RotateOffsetY(e->mapY, d, 0.0, a);
    ViewFromMap(h);
    h->angleF = 0.0;
    h->angle = 0;
    h->radius = 32.0;
    h->spawnParam1 = h->spawnParam2 = 0;
    // Cell 10 makes EnemyS4_Hatchling treat it as small, and cell 0 as large.
    h->frame = small ? 10 : 0;
    h->parent = nullptr;
}

// Per-form constants: body radius, hit points, score, hit circle radii and x offsets,
// wall-collision radius, steering rate while dashing, and the dash speed used from phase 2.
struct HatchlingForm {
    double radius;
    int32_t hitPoints, score;
    uint16_t r[3];
    int16_t x[3];
    int16_t wall;
    double steering, dash;
};

constexpr HatchlingForm LARGE = {48.0, 560, 4600, {27, 12, 0}, {-12, 14, 0}, 8, 2.0, 16.0};
constexpr HatchlingForm SMALL = {24.0, 160, 2400, {12, 9, 0}, {-9, 4, 0}, 4, 0.9, 6.0};

void SetWallRadius(Enemy* e, int16_t wall) { e->sizeA = e->sizeB = e->sizeC = e->sizeD = wall; }

void SetUpHatchling(Enemy* e, bool small)
{
    const HatchlingForm& f = small ? SMALL : LARGE;
    e->radius = f.radius;
    e->cullMargin = 256.0;
    e->hitPoints = e->maxHitPoints = f.hitPoints;
    e->scoreValue = f.score;
    // Only the first two circles are copied; the third entry of r and x is not used here.
    for (int i = 0; i < 2; ++i) {
        e->hitRadius[i] = f.r[i];
        e->hitOffsetX[i] = f.x[i];
        e->hitOffsetY[i] = 0;
    }
    SetWallRadius(e, f.wall);
    e->state = ENEMY_ACTIVE;
    // The hatchling faces the aim point at once. scratch1 becomes the distance to it plus 16, the
    // length of its first run, and scratch2 counts the distance covered.
    e->angle = AngleToAim(e);
    e->scratch1 = DistanceToAim(e) + 16.0;
    e->scratch2 = 0.0;
    // childCount holds the heading to turn toward, childrenEnded is a frame counter, and
    // childrenDestroyed counts bounces that come right at the start of a dash.
    e->childCount = 0;
    e->childrenEnded = e->childrenDestroyed = 0;
    // A large hatchling begins in phase -1, turning and waiting before a dash at 16; a small one
    // dashes at once at 6.
    e->phase = small ? 0 : -1;
    e->speed = small ? 6.0 : 0.0;
}

int32_t DashDelay()
{
    // Difficulty 0 waits 140 frames after aiming and each level waits 35 fewer, so difficulty 4 or
    // above dashes as soon as it is aimed.
    static constexpr int32_t DELAY[5] = {140, 105, 70, 35, 0};
    return DELAY[gDifficulty < 5 ? gDifficulty : 4];
}

void StartDash(Enemy* e, double speed)
{
    e->speed = speed;
    e->phase = 0;
    e->scratch1 = DistanceToAim(e) + 16.0;
    e->scratch2 = 0.0;
    e->childrenEnded = 0;
}

// Turns toward the turn heading; answers whether the wait that follows the aim is over.
bool AimAndWait(Enemy* e, int32_t wait)
{
    e->angle = static_cast<int16_t>(TurnAngleToward(e->childCount, e->angle, 16.0));
    if (e->childrenEnded == 0) {
        if (std::abs(AngleDiffInt(static_cast<int16_t>(e->childCount), e->angle)) <= 10) e->childrenEnded = 1;
    } else {
        ++e->childrenEnded;
    }
    // The count starts at 1 on the frame the heading first comes within 10 units. With a wait of
    // 32 the dash begins 31 frames later, and a wait of 0 answers true on that same frame.
    return e->childrenEnded > 0 && static_cast<int32_t>(e->childrenEnded) >= wait;
}

void StepHatchling(Enemy* e, bool small)
{
    const HatchlingForm& f = small ? SMALL : LARGE;
    // angleF keeps the heading from before this frame's turn, which a wall hit reflects; the
    // velocity is also taken from that heading.
    e->angleF = e->angle;
    e->velX = VelocityX(e->angle, e->speed);
    e->velY = VelocityY(e->angle, e->speed);
    if (e->age % 3 == 0) {
        const int first = small ? 10 : 0;
        // Every third frame the cell advances through four cells starting at 0 or 10 and wraps
        // back, so it never enters the afterimage range 4 to 9.
        e->frame = static_cast<int16_t>(e->frame + 1 > first + 3 || e->frame < first ? first : e->frame + 1);
    }
    switch (e->phase) {
    case -1:
        MoveWithCollision(f.wall, e, 1, 0);
        e->childCount = AngleToAim(e);
        if (AimAndWait(e, DashDelay())) StartDash(e, 16.0);
        break;
    case 0: {
        ++e->childrenEnded;
        // After 1280 frames of age the dash stops steering and ignores wall hits, and the cull
        // margin shrinks to the body radius.
        if (e->age > 1280) {
            MoveWithCollision(f.wall, e, 0, 1);
            e->cullMargin = e->radius;
            break;
        }
        e->angle = static_cast<int16_t>(TurnAngleToward(AimAngleFromPoint(e->mapX, e->mapY), e->angle, f.steering));
        const int16_t surface = MoveWithCollision(f.wall, e, 0, 0);
        // A non-negative result is the surface angle of a wall hit. The move is undone, the
        // hatchling stops, and phase 1 turns it to the reflected heading.
        if (surface >= 0) {
            e->mapX = e->prevMapX;
            e->mapY = e->prevMapY;
            ViewFromMap(e);
            e->phase = 1;
            e->speed = 0.0;
            e->childCount = ReflectAngle(static_cast<int16_t>(e->angleF), surface);
            // A hit on the first frame of a dash counts as a quick bounce. The second one since
            // the last reset turns the reflected heading around by 512.
            if (e->childrenEnded <= 1) ++e->childrenDestroyed;
            if (e->childrenDestroyed > 1) {
                e->childrenDestroyed = 0;
                e->childCount = WrapAngleInt(e->childCount + 512);
            }
            e->childrenEnded = 0;
            break;
        }
        e->scratch2 += e->speed;
        // Within the run length, a large hatchling at full speed leaves an afterimage each frame;
        // beyond it, speed drops by 1.2 per frame to 0 and phase 2 re-aims. For example, a dash of
        // 16 toward an aim point 200 away has a run of 216, and slowing starts on the 14th frame,
        // when 224 is passed.
        if (e->scratch2 <= e->scratch1) {
            if (!small && e->speed >= 16.0)
                SpawnEnemy(AFTERIMAGE_SPAWN_CODE, 0, e->angle, nullptr, 0, 0, 4, e->mapX, e->mapY);
        } else {
            e->speed = Approach(e->speed, 1.2, 0.0);
            if (e->speed == 0.0) {
                e->phase = 2;
                e->childrenEnded = 0;
                e->childrenDestroyed = 0;
            }
        }
        break;
    }
    case 1:
        MoveWithCollision(f.wall, e, 1, 0);
        e->angle = static_cast<int16_t>(TurnAngleToward(e->childCount, e->angle, 16.0));
        // The 16 frames are counted only on frames where the heading matches exactly. Then it
        // creeps out at 2.4 for 96 units, too slow for afterimages.
        if (e->angle == e->childCount && ++e->childrenEnded >= 16) {
            e->phase = 0;
            e->speed = 2.4;
            e->scratch1 = 96.0;
            e->scratch2 = 0.0;
            e->childrenEnded = 0;
        }
        break;
    case 2:
        MoveWithCollision(f.wall, e, 1, 0);
        e->childCount = AngleToAim(e);
        // Re-aiming after a stop always waits 32 frames, whatever the difficulty.
        if (AimAndWait(e, 32)) StartDash(e, f.dash);
        break;
    default:
        break;
    }
}

void StepAfterimage(Enemy* e)
{
    // An afterimage sets itself up on its first call: no score, three hit circles of 12, blend
    // mode 1 and collision mode 1.
    if (e->state == ENEMY_NEW) {
        e->radius = 32.0;
        e->cullMargin = 48.0;
        e->hitPoints = e->maxHitPoints = -1;
        e->scoreValue = 0;
        const int16_t x[3] = {-9, 9, 0};
        for (int i = 0; i < 3; ++i) {
            e->hitRadius[i] = 12;
            e->hitOffsetX[i] = x[i];
            e->hitOffsetY[i] = 0;
        }
        SetWallRadius(e, 16);
        e->blendMode = 1;
        e->alpha = 255;
        e->collisionMode = 1;
        e->state = ENEMY_ACTIVE;
        RequestSoundEffect(0, 50);
    }
    // Any state other than active just ends in removal.
    if (e->state != ENEMY_ACTIVE) {
        if (e->state != ENEMY_REMOVE) e->state = ENEMY_REMOVE;
        return;
    }
    MapFromView(e);
    // The cell advances every other frame; collisions stop at cell 8 and the afterimage goes at
    // cell 10. Cell 10 is set together with ENEMY_REMOVE, so the small-hatchling path it would
    // select only meets the default removal.
    if (e->age % 2 == 0) ++e->frame;
    if (e->frame >= 8) e->collisionMode = 0;
    if (e->frame >= 10) e->state = ENEMY_REMOVE;
}

}  // namespace

void EnemyS4_Egg(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpEgg(e);
        break;
    case ENEMY_ACTIVE:
        StepEgg(e);
        break;
    case ENEMY_DYING:
        BreakEgg(e);
        break;
    // A destroyed egg is removed straight away, without fragments or a hatchling.
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void EnemyS4_Hatchling(Enemy* e)
{
    // The form is kept in the image cell: 0..3 large, 4..9 afterimage, 10 and up small.
    if (e->frame >= 4 && e->frame <= 9) {
        StepAfterimage(e);
        return;
    }
    const bool small = e->frame >= 10;
    switch (e->state) {
    case ENEMY_NEW:
        SetUpHatchling(e, small);
        break;
    case ENEMY_ACTIVE:
        StepHatchling(e, small);
        break;
    // A dying hatchling bursts in an explosion chosen by its form and is removed in the same
    // frame.
    case ENEMY_DYING:
        if (small) {
            SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        } else {
            SpawnSmallExplosion(e->mapX, e->mapY);
        }
        e->state = ENEMY_REMOVE;
        break;
    default:
        if (e->state != ENEMY_REMOVE) e->state = ENEMY_REMOVE;
        break;
    }
}
