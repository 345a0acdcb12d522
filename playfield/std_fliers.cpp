// The flying stage-independent enemies: jets, the bouncer, drones, the shooting and swarm
// fliers, the surface gunners, and the second set's gun pod and spray pod.
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_enemies.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/std_enemy_rules.h"
#include "playfield/tile_collision.h"
#include "playfield/view_coordinates.h"

namespace {

constexpr int16_t PART_POD_GUN = 0;
constexpr int16_t PART_BOUNCER_GUN = 1;
constexpr int16_t PART_SWARM_FLYER_GUN = 12;
constexpr int16_t PART_SPRAY_GUN = 16;
constexpr int16_t PART_POD_AIMED_GUN = 17;
constexpr int16_t SOUND_DEATH_2 = 20;
// The band-2 spawn code of type 12, 64 + 12, which the set-2 nest releases.
constexpr int32_t CODE_SWARM_FLYER_BAND2 = 76;

bool SecondSet() { return gStandardSet != STDSET_1; }

void SetExtents(Enemy* e, int16_t a, int16_t b, int16_t c, int16_t d)
{
    e->sizeA = a;
    e->sizeB = b;
    e->sizeC = c;
    e->sizeD = d;
}

int16_t AimFromOwnPosition(const Enemy* e) { return AimAngleFromPoint(e->mapX, e->mapY); }

// The next sprite frame of a cycle 0..last.
int16_t NextFrame(int16_t frame, int16_t last) { return frame >= last ? 0 : static_cast<int16_t>(frame + 1); }

// An active flier leaves once it is that far outside the view; an ending already under
// way is not overwritten.
void FinishWhenOutside(Enemy* e, double margin)
{
    if (e->state == ENEMY_ACTIVE && IsOutsideView(e->mapX, e->mapY, margin, -1.0)) e->state = ENEMY_FINISHED;
}

void DieWithTinyExplosion(Enemy* e, int16_t colour, uint16_t nextState)
{
    SpawnTinyExplosion(colour, e->mapX, e->mapY);
    RequestStdDeathSound(SOUND_DEATH_2);
    e->state = nextState;
}

// The vertical weave of the shooting fliers: velocity from speed and wave for the
// difficulty, the move, then the wave swings toward its target and turns back there.
void WeaveLeft(Enemy* e)
{
    // Hard uses speed and wave as they are; Normal halves the wave; Easy quarters it and moves at
    // two thirds. Example: wave 4.8 and speed 2.4 give velY 4.8 on Hard, 2.4 on Normal, and 1.2
    // with velX -1.6 on Easy.
    e->velX = -e->speed;
    e->velY = e->scratch1;
    if (gDifficulty == DIFF_EASY) {
        e->velY = e->scratch1 / 4.0;
        e->velX = -2.0 * e->speed / 3.0;
    } else if (gDifficulty == DIFF_NORMAL) {
        e->velY = e->scratch1 / 2.0;
    }
    MoveWithVelocity(e, 0);
    // scratch1 steps 0.1 toward scratch2, and on reaching it the target's sign flips; a wave
    // starting at 4.8 takes 96 frames for each swing.
    e->scratch1 = Approach(e->scratch1, 0.1, e->scratch2);
    if (e->scratch1 == e->scratch2) e->scratch2 = -e->scratch2;
}

// The shooting fliers' shot: forward-left arc, base speed 2.8, skilled players only.
void FireForwardLeft(Enemy* e, int16_t period)
{
    // The muzzle is 13 map pixels left of the centre.
    const double mx = e->mapX - 13.0;
    const double my = e->mapY;
    if (IsFireTime(e, period, 0, 0) && gTotalSkillLevel >= 9 && StdShotConditionsHold(mx, my)) {
        const double angle = ClampAngleToArc(0, 384, 640, AimAngleFromPoint(mx, my));
        SpawnStdEnemyBullet(5, mx, my, angle, 2.8);
    }
}

// Whether the tile under a surface gunner carries a direction chip (a slope angle); the
// gunner then steers along it and scrolls with the map.
bool SteerByChip(Enemy* e, int16_t aim)
{
    // The pixel is floored, divided by 32, truncated toward zero and clamped to int16: 100.7 gives
    // tile 3, and -10 gives tile 0, as 10 does.
    const auto tile = [](double v) {
        const double t = std::floor(v) / 32.0;
        return static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, std::trunc(t))));
    };
    // The chip lookup takes the row before the column.
    const int16_t s = GetSlopeChipAngle(tile(e->mapY), tile(e->mapX));
    // Only 0..1023 counts as a chip angle; any other value leaves the gunner turning toward the
    // aim.
    const bool onChip = s >= 0 && s <= 1023;
    // The heading turns toward the chip or the aim with step 4, and the facing angle follows it as
    // a whole number.
    e->angleF = TurnAngleToward(onChip ? s : aim, e->angleF, 4.0);
    e->angle = static_cast<int16_t>(std::floor(e->angleF));
    // childrenEnded serves as the chip flag: while it is 1, the next frame's move uses the map
    // position.
    e->childrenEnded = onChip ? 1 : 0;
    return onChip;
}

// Set-up data of a flier.
struct FlierForm {
    int16_t extent;            // all four movement extents
    double radius, cullMargin;
    int32_t hitPoints;
    double speed;
};

// The set-up every flier writes, in order; the type adds its own values after it.
void SetUpFlier(Enemy* e, const FlierForm& f, std::initializer_list<HitCircle> circles)
{
    SetExtents(e, f.extent, f.extent, f.extent, f.extent);
    e->radius = f.radius;
    e->cullMargin = f.cullMargin;
    e->state = ENEMY_ACTIVE;
    SetStdHitPoints(e, f.hitPoints);
    SetHitCircles(e, circles);
    e->speed = f.speed;
    e->frame = 0;
}

// The ending of a flier that its emitter waits for: the explosion and sound, then the
// report to the emitter. True when the state was one of these.
bool StepReportedEnding(Enemy* e, int16_t colour)
{
    switch (e->state) {
    // A killed flier explodes in this frame and reports as destroyed in the next; one that left
    // the view reports as ended only.
    case ENEMY_DYING:
        DieWithTinyExplosion(e, colour, ENEMY_DESTROYED);
        return true;
    case ENEMY_FINISHED:
    case ENEMY_DESTROYED:
        ReportEndAndRemove(e);
        return true;
    default:
        return false;
    }
}

// Fields in order: margins, period, per release, last and normal param2, shift. The shooting
// fliers' emitter releases pairs with param2 -1 and 1; the swarm emitter gives each child param2
// 1, the last one -1, and first moves 48 view pixels right.
constexpr EmitterForm kJetEmitter{24, 24, 12, 1, 0, 0, 0.0};
constexpr EmitterForm kJetSet2Emitter{16, 16, 12, 1, 0, 0, 0.0};
constexpr EmitterForm kShootingFlyerEmitter{16, 16, 12, 2, 0, 0, 0.0};
constexpr EmitterForm kSwarmFlyerEmitter{0, 0, 56, 1, -1, 1, 48.0};

} // namespace

void EnemyStd_Jet(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        // A positive frame makes the placement an emitter of that many jets.
        if (e->frame > 0) {
            StepEmitterSetUp(e, kJetEmitter, e->frame);
            return;
        }
        SetUpFlier(e, {16, 24.0, -1.0, 1, 3.2}, {{14, 0, 0}});
        AttachStdPartB(e, 0, PART_POD_GUN, 0.0, 0.0, AimFromOwnPosition(e), nullptr, 0);
        return;
    case ENEMY_ACTIVE:
        if (IsEmitter(e)) {
            StepEmitter(e, kJetEmitter);
            return;
        }
        MoveAlongFlightDirection(e, 0);
        // Phase 0 flies in until viewX is below -120. Phase 1 brakes 0.8 a frame to a stop. Phase
        // 2 climbs toward 4.4 along the new heading for 41 frames. Phase 3 brakes again, and then
        // the jet leaves along 512 at up to 5.2.
        switch (e->phase) {
        case 0:
            if (e->viewX < -120.0) e->phase = 1;
            break;
        case 1:
            e->speed = Approach(e->speed, 0.8, 0.0);
            if (e->speed == 0.0) {
                e->phase = 2;
                e->childCount = 0;
                // The heading is 896 when the aim point's y is smaller than the jet's, and 128
                // otherwise.
                e->angleF = GetAimPointY() < e->viewY ? 896.0 : 128.0;
            }
            break;
        case 2:
            e->speed = Approach(e->speed, 0.8, 4.4);
            e->childCount += 1;
            if (e->childCount > 40) e->phase = 3;
            break;
        case 3:
            e->speed = Approach(e->speed, 0.8, 0.0);
            if (e->speed == 0.0) {
                e->angleF = 512.0;
                e->phase = 4;
            }
            break;
        default:
            e->speed = Approach(e->speed, 0.8, 5.2);
            break;
        }
        // Only the drawn angle spins, 48 a frame; the flight heading is angleF.
        e->angle = WrapAngleInt(e->angle + 48);
        FinishWhenOutside(e, 1.5 * e->radius);
        return;
    default:
        StepReportedEnding(e, 1);
        return;
    }
}

void EnemyStd_JetSet2(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (e->frame > 0) {
            StepEmitterSetUp(e, kJetSet2Emitter, e->frame);
            return;
        }
        SetUpFlier(e, {16, 24.0, -1.0, 1, 4.4}, {{8, 0, 0}, {5, -12, 0}, {5, 12, 0}});
        // Horizontal headings loop tighter.
        e->scratch1 = (e->angle == 0 || e->angle == 512) ? 9.0 : 5.0;
        e->scratch2 = e->angleF;
        e->childCount = 0;
        return;
    case ENEMY_ACTIVE: {
        if (IsEmitter(e)) {
            StepEmitter(e, kJetSet2Emitter);
            return;
        }
        MoveAlongFlightDirection(e, 0);
        if (e->phase == 0) {
            // The loop starts on the middle line across the path and bends toward the
            // middle of the view first.
            const double h = e->angleF;
            int sign = 0;
            // Only headings 0, 256, 512 and 768 can start a loop; any other heading flies straight
            // on in phase 0.
            if (h == 0.0 && e->viewX >= 0.0) sign = e->viewY < 0.0 ? 1 : -1;
            else if (h == 256.0 && e->viewY >= 0.0) sign = e->viewX > 0.0 ? 1 : -1;
            else if (h == 512.0 && e->viewX <= 0.0) sign = e->viewY < 0.0 ? -1 : 1;
            else if (h == 768.0 && e->viewY <= 0.0) sign = e->viewX > 0.0 ? -1 : 1;
            if (sign != 0) {
                e->phase = 1;
                e->scratch1 = std::fabs(e->scratch1) * sign;
                // scratch3 lies a quarter turn against the turning direction. Example: heading 0
                // with rate +9 gives scratch3 768, and phase 1 ends once angleF passes 640, after
                // 72 frames, about five eighths of a turn.
                e->scratch3 = WrapAngle(e->scratch1 > 0.0 ? h - 256.0 : h + 256.0);
            }
        } else if (e->phase == 1) {
            e->angleF = WrapAngle(e->angleF + e->scratch1);
            if (std::fabs(AngleDiff(e->scratch3, e->angleF)) < 128.0) e->phase = 2;
        } else {
            // Phase 2 turns back to the entry heading at the same rate and then holds it.
            e->angleF = TurnAngleToward(e->scratch2, e->angleF, std::fabs(e->scratch1));
        }
        // The set-2 jet is drawn unrotated; frame carries its animation.
        e->angle = 0;
        if (e->age % 6 == 0) e->frame = NextFrame(e->frame, 4);
        // The flag is set and used in the same frame: the shot goes out from the jet's centre
        // toward the aim, and frame restarts at 0.
        if (IsFireTime(e, 32, 16, 0) && gTotalSkillLevel >= 9 && gDifficulty > DIFF_EASY && e->childCount == 0 &&
            gStageCleared == 0) {
            e->childCount = 1;
            e->frame = 0;
        }
        if (e->childCount > 0) {
            SpawnStdEnemyBullet(0, e->mapX, e->mapY, AimFromOwnPosition(e), 2.8);
            e->childCount = 0;
        }
        FinishWhenOutside(e, 1.5 * e->radius);
        return;
    }
    default:
        StepReportedEnding(e, 1);
        return;
    }
}

void EnemyStd_Bouncer(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        // The placement's frame is passed to ClampToView; until that succeeds, the bouncer stays
        // new.
        if (!ClampToView(e, 32, 32, e->frame)) return;
        SetUpFlier(e, {16, 32.0, 48.0, 64, 1.6}, {{12, 0, -3}});
        e->angle = 0;
        if (SecondSet()) e->soundSet = 2;
        AttachStdPartB(e, 0, PART_BOUNCER_GUN, 0.0, 0.0, AimFromOwnPosition(e), nullptr, 0);
        return;
    case ENEMY_ACTIVE: {
        MoveAlongFlightDirection(e, 0);
        // The frame StepFacingFrame writes is put back; the bouncer chooses its own frame below
        // from turnFrame.
        const int16_t kept = e->frame;
        StepFacingFrame(e, true, IsPartIdle(OwnedPart(e, false, 0)));
        e->frame = kept;

        // The dash timer: a dash toward a far lead point, a pause after meeting the view's
        // edge, or the plain chase.
        int32_t dash = static_cast<int32_t>(e->childrenEnded);
        double target = 2.0;
        double lead = 256.0;
        // childrenEnded holds a signed timer stored unsigned: a positive value counts down a dash,
        // a negative one counts up a pause, and 0 is the plain chase.
        if (dash > 0) {
            dash -= 1;
            target = 3.2;
            lead = 384.0;
        } else if (dash < 0) {
            dash += 1;
            target = 0.8;
            lead = 32.0;
        }
        e->speed = Approach(e->speed, 0.1, target);
        // A turnFrame above 1 moves the lead point to the other side of the aim.
        if (e->turnFrame > 1) lead = -lead;
        double cx = GetAimPointMapX() + lead;
        const double cy = GetAimPointMapY();
        // A lead point more than 384 view pixels to either side is pulled back to that edge, and a
        // 20-frame pause begins on the next frame.
        if (MapToViewX(cx) > 384.0) {
            cx = ViewToMapX(384.0);
            dash = -20;
        }
        if (MapToViewX(cx) < -384.0) {
            cx = ViewToMapX(-384.0);
            dash = -20;
        }
        const int16_t a = AngleBetween(e->mapX, e->mapY, cx, cy);

        int16_t wall = -1;
        if (e->phase == 0) {
            // This probes 2 x sizeA = 32 pixels ahead; a non-negative result is a wall angle, and
            // the bouncer reflects off it at speed 0.8.
            wall = TestMoveAhead(e, static_cast<int16_t>(2 * e->sizeA));
            if (wall >= 0) {
                e->angleF = ReflectAngle(static_cast<int16_t>(std::floor(e->angleF)), wall);
                e->speed = 0.8;
            } else {
                e->angleF = TurnAngleToward(a, e->angleF, 4.0);
            }
            e->childCount += 1;
            // A boss's presence ends the roaming at once.
            if (gBossPresent) e->childCount = 480;
            if (e->childCount >= 480) e->phase = 1;
            // Every 120 frames of roaming starts a 60-frame dash, unless a dash or a pause is
            // already running.
            if (e->childCount % 120 == 0 && dash == 0) dash = 60;
        }
        // Leaving is a step of its own: the frame the count runs out already turns away.
        if (e->phase != 0) {
            // Leaving heads straight away from the chase point, a + 512, and speeds up to 3.2.
            e->angleF = TurnAngleToward(WrapAngle(a + 512.0), e->angleF, 4.0);
            e->speed = Approach(e->speed, 0.1, 3.2);
        }
        e->childrenEnded = static_cast<uint32_t>(dash);

        // turnFrame 1 and 2 show frames 5 and 6 at once. Otherwise, every fourth age, the frame
        // steps one toward 0 or 4, or toward 7 or 11, chosen by a wall hit and the sign of velX.
        if (e->turnFrame == 1) {
            e->frame = 5;
        } else if (e->turnFrame == 2) {
            e->frame = 6;
        } else if (e->age % 4 == 0) {
            int16_t goal;
            if (e->turnFrame == 0) goal = wall >= 0 ? 4 : (e->velX < 0.0 ? 0 : 4);
            else goal = wall >= 0 ? 7 : (e->velX < 0.0 ? 7 : 11);
            if (e->frame < goal) e->frame += 1;
            else if (e->frame > goal) e->frame -= 1;
        }
        return;
    }
    case ENEMY_DYING:
        // Unlike the emitter-fed fliers, the bouncer reports to no parent.
        SpawnSmallExplosionC(1, SecondSet() ? 0 : 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        return;
    default:
        return;
    }
}

void EnemyStd_Drone(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpFlier(e, {16, 24.0, 36.0, 1, 3.2}, {{14, 0, 0}});
        if (SecondSet()) e->soundSet = 2;
        AttachStdPartB(e, 0, PART_POD_GUN, 0.0, 0.0, AimFromOwnPosition(e), nullptr, 1);
        return;
    // Phases 0 and 1 move the map position, and phase 2 the view position.
    case ENEMY_ACTIVE:
        // Launched along the map, then it stops, turns on the aim point and chases on screen.
        MoveAlongFlightDirection(e, e->phase < 2 ? 1 : 0);
        // Each phase hands over to the next within the frame it ends.
        if (e->phase == 0) {
            e->childCount += 1;
            // After 48 frames of launch it brakes 0.8 a frame, so 3.2 stops in 4 frames.
            if (e->childCount >= 48) e->phase = 1;
        }
        if (e->phase == 1) {
            e->speed = Approach(e->speed, 0.8, 0.0);
            if (e->speed == 0.0) {
                e->phase = 2;
                e->angleF = AimFromOwnPosition(e);
            }
        }
        if (e->phase == 2) {
            const double top = gDifficulty == DIFF_EASY ? 2.2 : gDifficulty == DIFF_NORMAL ? 3.3 : 4.4;
            e->speed = Approach(e->speed, 0.8, top);
        }
        e->angle = WrapAngleInt(e->angle + 48);
        return;
    case ENEMY_DYING:
        DieWithTinyExplosion(e, SecondSet() ? 0 : 1, ENEMY_REMOVE);
        return;
    default:
        return;
    }
}

void EnemyStd_ShootingFlyer(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (e->frame > 0) {
            // The count is twice the frame because children come in pairs, one for each wave
            // direction.
            StepEmitterSetUp(e, kShootingFlyerEmitter, 2 * e->frame);
            return;
        }
        SetUpFlier(e, {8, 16.0, -1.0, 1, 2.4}, {{13, 0, 0}});
        e->angle = 0;
        // spawnParam2 is -1 or 1 from the paired release, so the wave starts at -4.8 or 4.8 and
        // first swings to its opposite.
        e->scratch1 = e->spawnParam2 * 4.8;
        e->scratch2 = -e->scratch1;
        return;
    case ENEMY_ACTIVE:
        if (IsEmitter(e)) {
            StepEmitter(e, kShootingFlyerEmitter);
            return;
        }
        WeaveLeft(e);
        FireForwardLeft(e, 32);
        // The frame advances on five ages out of six and holds on every sixth.
        if (e->age % 6 != 0) e->frame = NextFrame(e->frame, 6);
        // The flier leaves once it is 64 pixels outside the view.
        FinishWhenOutside(e, 4.0 * e->radius);
        return;
    default:
        StepReportedEnding(e, 1);
        return;
    }
}

void EnemyStd_ShootingFlyerSet2(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        // This is set before the emitter branch, so the emitter and its fliers all get soundSet 2.
        e->soundSet = 2;
        if (e->frame > 0) {
            StepEmitterSetUp(e, kShootingFlyerEmitter, 2 * e->frame);
            return;
        }
        SetUpFlier(e, {8, 16.0, -1.0, 1, 4.8}, {{13, 0, 0}});
        e->angle = 0;
        e->phase = 0;
        e->scratch1 = e->spawnParam2 * 3.2;
        e->scratch2 = -e->scratch1;
        return;
    case ENEMY_ACTIVE:
        if (IsEmitter(e)) {
            StepEmitter(e, kShootingFlyerEmitter);
            return;
        }
        // Brakes to a crawl, streams shots for 80 frames, then darts off; each phase
        // hands over to the next within the frame it ends.
        if (e->phase == 0) {
            // Braking 0.1 a frame from 4.8 takes about 38 frames; the <= test and the clamp absorb
            // rounding just short of 1.0.
            e->speed = Approach(e->speed, 0.1, 1.0);
            if (e->speed <= 1.0) {
                e->speed = 1.0;
                e->phase = 1;
                e->childCount = 0;
            }
        }
        if (e->phase == 1) {
            e->childCount += 1;
            // childCount runs from 1 to 81, so firing lasts 81 frames.
            if (e->childCount > 80) e->phase = 2;
        }
        if (e->phase == 2) {
            e->speed = Approach(e->speed, 0.1, 6.4);
        }
        WeaveLeft(e);
        // Period 3 makes the stream; the other phases only weave.
        if (e->phase == 1) FireForwardLeft(e, 3);
        if (e->age % 6 != 0) e->frame = NextFrame(e->frame, 6);
        FinishWhenOutside(e, 4.0 * e->radius);
        return;
    default:
        StepReportedEnding(e, 0);
        return;
    }
}

void EnemyStd_SurfaceGunner(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!ClampToView(e, 16, 16, e->frame)) return;
        SetUpFlier(e, {16, 32.0, 48.0, 1, 2.4}, {{13, 5, 0}});
        return;
    case ENEMY_ACTIVE: {
        // The chip flag from the previous frame's SteerByChip picks map or view movement.
        MoveAlongFlightDirection(e, e->childrenEnded == 1 ? 1 : 0);
        const int16_t a = AimFromOwnPosition(e);
        if (e->phase == 0) {
            const bool onChip = SteerByChip(e, a);
            e->childCount += 1;
            if (gBossPresent) e->childCount = 400;
            // After 400 frames, or at once with a boss, it leaves, but only on a frame spent off
            // the chips; leaving keeps the heading, stops steering and firing, and speeds up to
            // 4.4.
            if (e->childCount >= 400 && !onChip) e->phase = 1;
        }
        // Leaving is a step of its own: the frame it quits the chips already speeds up.
        if (e->phase == 1) e->speed = Approach(e->speed, 0.8, 4.4);
        if (e->phase == 0) {
            // The muzzle is 17 pixels ahead along the facing angle, and shots follow that angle
            // every 32 frames.
            const double mx = RotateOffsetX(e->mapX, 17.0, 0.0, e->angle);
            const double my = RotateOffsetY(e->mapY, 17.0, 0.0, e->angle);
            if (IsFireTime(e, 32, 0, 0) && StdShotConditionsHold(mx, my))
                SpawnStdEnemyBullet(5, mx, my, e->angle, 2.8);
        }
        if (e->age % 4 == 0) e->frame = NextFrame(e->frame, 6);
        return;
    }
    case ENEMY_DYING:
        DieWithTinyExplosion(e, 1, ENEMY_REMOVE);
        return;
    default:
        return;
    }
}

void EnemyStd_SurfaceGunnerB(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!ClampToView(e, 16, 16, e->frame)) return;
        // 80 hit points score 1600.
        SetUpFlier(e, {16, 32.0, 48.0, 80, 2.8}, {{22, 0, 0}});
        return;
    case ENEMY_ACTIVE: {
        MoveAlongFlightDirection(e, e->childrenEnded == 1 ? 1 : 0);
        const int16_t a = AimFromOwnPosition(e);
        if (e->phase == 0) {
            // The frame stays 0 on patrol; the retreat animates it from 1 to 5.
            e->frame = 0;
            const bool onChip = SteerByChip(e, a);
            e->childCount += 1;
            if (gBossPresent) e->childCount = 400;
            const double dx = GetAimPointMapX() - e->mapX;
            const double dy = GetAimPointMapY() - e->mapY;
            // Coming within 160 pixels of the aim point after 60 frames cuts the patrol short.
            if (std::sqrt(dx * dx + dy * dy) <= 160.0 && e->childCount > 60) e->childCount = 400;
            if (e->childCount >= 400 && !onChip) e->phase = 1;
        }
        // Stopping and retreating are steps of their own, each taken in the frame the one
        // before it hands over.
        if (e->phase == 1) {
            e->angleF = TurnAngleToward(a, e->angleF, 4.0);
            e->angle = static_cast<int16_t>(std::floor(e->angleF));
            // Braking 0.8 a frame from 2.8 stops in 4 frames.
            e->speed = Approach(e->speed, 0.8, 0.0);
            if (e->speed == 0.0) {
                // Turns its back and retreats, still pointing its gun at the aim point.
                e->frame = 1;
                e->phase = 2;
                e->childCount = 0;
                // Only angleF is reversed; angle keeps the facing from the stop, since phase 2 no
                // longer updates it.
                e->angleF = WrapAngle(e->angle + 512.0);
            }
        }
        if (e->phase == 2) {
            e->speed = Approach(e->speed, 0.8, 4.8);
            e->childCount += 1;
            // With childCount restarted at 0 and frame 1, the frame reaches 5, the firing frame,
            // at a count of 16.
            if (e->childCount % 4 == 0 && e->frame < 5) e->frame += 1;
            const double mx = RotateOffsetX(e->mapX, 19.0, 0.0, e->angle);
            const double my = RotateOffsetY(e->mapY, 19.0, 0.0, e->angle);
            // Firing uses period 4 and a 4-pixel muzzle margin, with each shot up to 32 units to
            // either side of the facing.
            if (e->frame == 5 && IsFireTime(e, 4, 0, 2) && StdShotConditionsHold(mx, my, 4)) {
                const double angle = WrapAngle(e->angle + (rand_game() % 65) - 32.0);
                SpawnStdEnemyBullet(5, mx, my, angle, 2.8);
            }
        }
        return;
    }
    case ENEMY_DYING:
        SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        RequestStdDeathSound(SOUND_DEATH_2);
        e->state = ENEMY_REMOVE;
        return;
    default:
        return;
    }
}

void EnemyStd_SwarmFlyer(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (e->frame > 0) {
            StepEmitterSetUp(e, kSwarmFlyerEmitter, e->frame);
            return;
        }
        // 96 hit points score 1800; radius 64 with a single 37-pixel circle.
        SetUpFlier(e, {8, 64.0, -1.0, 96, 3.2}, {{37, 0, 0}});
        e->angle = 0;
        // The emitter gives param2 1 to every child but the last, which gets -1, so the wave
        // starts at 1.6 or -1.6.
        e->scratch1 = e->spawnParam2 * 1.6;
        e->scratch2 = -e->scratch1;
        return;
    case ENEMY_ACTIVE:
        if (IsEmitter(e)) {
            StepEmitter(e, kSwarmFlyerEmitter);
            return;
        }
        e->velX = -e->speed;
        e->velY = e->scratch1;
        MoveWithVelocity(e, 0);
        // While viewX is negative, the flier gains 0.02 speed a frame.
        if (e->viewX < 0.0) e->speed += 0.02;
        e->scratch1 = Approach(e->scratch1, 0.1, e->scratch2);
        // At each turn of the wave, the next target's sign points toward the aim point, so the
        // weave drifts toward it.
        if (e->scratch1 == e->scratch2) {
            const double m = std::fabs(e->scratch2);
            e->scratch2 = GetAimPointMapY() < e->mapY ? -m : m;
        }
        // A 12-frame cycle that holds on every eighth age.
        if (e->age % 8 != 0) e->frame = NextFrame(e->frame, 12);
        FinishWhenOutside(e, 4.0 * e->radius);
        return;
    case ENEMY_DYING:
        // A small explosion without a death sound, then ENEMY_DESTROYED, so the next frame reports
        // the flier to its emitter as destroyed.
        SpawnSmallExplosion(e->mapX, e->mapY);
        e->state = ENEMY_DESTROYED;
        return;
    case ENEMY_FINISHED:
    case ENEMY_DESTROYED:
        ReportEndAndRemove(e);
        return;
    default:
        return;
    }
}

void EnemyStd_SwarmFlyerSet2(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        // Unlike the other emitters, frame 0 already makes a nest, and a nest always holds six
        // fliers.
        if (e->frame >= 0) {
            // The nest: stays on the map and lets out six fliers.
            e->radius = 0.0;
            if (!ClampToView(e, 24, 24, e->frame)) return;
            e->childCount = 6;
            e->childrenLeft = 6;
            e->frame = -1;
            e->collisionMode = 0;
            e->cullMargin = -1.0;
            e->state = ENEMY_ACTIVE;
            return;
        }
        SetUpFlier(e, {12, 24.0, -1.0, 55, 3.2}, {{15, -7, 0}, {15, 5, 0}});
        e->angle = AimFromOwnPosition(e);
        e->scratch1 = 0.0;
        AttachStdPartB(e, 0, PART_SWARM_FLYER_GUN, 8.0, 0.0, AimFromOwnPosition(e), nullptr, 0);
        return;
    case ENEMY_ACTIVE:
        if (IsEmitter(e)) {
            // The nest follows the map, so its view position is refreshed before it spawns from
            // its map position.
            DeriveViewFromMap(e);
            // One flier leaves every 20 frames until six are out; the nest ends once all six have
            // reported.
            if (e->age % 20 == 0 && e->childrenLeft > 0) {
                e->childrenLeft -= 1;
                SpawnEnemy(CODE_SWARM_FLYER_BAND2, 0, e->angle, e, 0, 0, -1, e->mapX, e->mapY);
            }
            if (static_cast<uint32_t>(e->childCount) == e->childrenEnded) e->state = ENEMY_DESTROYED;
            return;
        }
        // A short dash, a quarter turn, then circling the point where it stopped; each
        // phase hands over to the next within the frame it ends.
        MoveAlongFlightDirection(e, 1);
        if (e->phase == 0) {
            // scratch1 sums the distance travelled; after 96 pixels the flier brakes, then turns a
            // quarter turn and records where it stopped.
            e->scratch1 += std::fabs(e->speed);
            if (e->scratch1 > 96.0) {
                e->speed = Approach(e->speed, 0.8, 0.0);
                if (e->speed == 0.0) {
                    e->phase = 1;
                    e->angleF = WrapAngle(e->angleF + 256.0);
                    e->scratch1 = 0.0;
                    e->scratch2 = e->mapX;
                    e->scratch3 = e->mapY;
                }
            }
        }
        if (e->phase == 1) {
            e->speed = Approach(e->speed, 0.1, 1.6);
            e->scratch1 += std::fabs(e->speed);
            // After 24 more pixels it starts circling.
            if (e->scratch1 > 24.0) e->phase = 2;
        }
        if (e->phase == 2) {
            // Flying a quarter turn off the line to the stop point keeps the flier on a circle
            // around that point.
            e->angleF = WrapAngle(AngleBetween(e->mapX, e->mapY, e->scratch2, e->scratch3) + 256.0);
            e->speed = Approach(e->speed, 0.1, 1.6);
        }
        // The facing turns toward the aim with step 8, separately from the flight heading.
        e->angle = static_cast<int16_t>(std::floor(TurnAngleToward(AimFromOwnPosition(e), e->angle, 8.0)));
        if (e->age % 4 == 0) e->frame = NextFrame(e->frame, 4);
        FinishWhenOutside(e, 1.5 * e->radius);
        return;
    default:
        StepReportedEnding(e, 1);
        return;
    }
}

void EnemyStd_GunPod(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!ClampToView(e, 24, 24, e->frame)) return;
        SetUpFlier(e, {12, 24.0, 36.0, 120, 2.4}, {{13, 0, 0}, {4, -17, -15}, {4, 17, -15}, {4, 0, 19}});
        // A sideways wave across the spawn direction.
        e->scratch1 = 2.4 * SinOfAngle(e->angle);
        e->scratch2 = 2.4 * CosOfAngle(e->angle);
        // scratch3 is the wave's phase, starting at 256.
        e->scratch3 = 256.0;
        AttachStdPartB(e, 0, PART_POD_AIMED_GUN, 0.0, 0.0, e->angle, nullptr, 0);
        return;
    case ENEMY_ACTIVE:
        // Velocity is the x of (scratch1, 0) and the y of (scratch2, 0), each turned by scratch3,
        // plus the forward motion along angleF.
        e->velX = RotateOffsetX(0.0, e->scratch1, 0.0, e->scratch3) + CosOfAngle(e->angleF) * e->speed;
        e->velY = RotateOffsetY(0.0, e->scratch2, 0.0, e->scratch3) + SinOfAngle(e->angleF) * e->speed;
        MoveWithVelocity(e, 0);
        // The phase advances 8 a frame, one full wave every 128 frames.
        e->scratch3 = WrapAngle(e->scratch3 + 8.0);
        e->angle = WrapAngleInt(e->angle + 5);
        if (e->age % 6 == 0) e->frame = NextFrame(e->frame, 4);
        return;
    case ENEMY_DYING:
        DieWithTinyExplosion(e, 1, ENEMY_REMOVE);
        return;
    default:
        return;
    }
}

void EnemyStd_SprayPod(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!ClampToView(e, 48, 48, 0)) return;
        // 640 hit points score 5000.
        SetUpFlier(e, {16, 48.0, 72.0, 640, 4.0}, {{21, -10, 0}, {30, 16, 0}});
        e->angleF = 512.0;
        e->angle = 512;
        // The pod stops 204 view pixels right of the aim point, never beyond x 320, and holds its
        // spawn y.
        e->scratch1 = std::fmin(GetAimPointX() + 204.0, 320.0);
        e->scratch2 = e->viewY;
        AttachStdPartB(e, 0, PART_SPRAY_GUN, 0.0, 0.0, 512, nullptr, 0);
        return;
    case ENEMY_ACTIVE:
        MoveAlongFlightDirection(e, 0);
        switch (e->phase) {
        case 0:
            if (e->viewX <= e->scratch1) e->phase = 1;
            break;
        case 1:
            e->speed = Approach(e->speed, 0.8, 0.0);
            // Braking 0.8 a frame from 4.0 stops in 5 frames; the resting x becomes the held spot.
            if (e->speed <= 0.0) {
                e->scratch1 = e->viewX;
                e->phase = 2;
                e->childCount = 0;
            }
            break;
        case 2: {
            // Holds the spot where it came to rest, slower the farther it points away.
            const int16_t a = AngleBetween(e->viewX, e->viewY, e->scratch1, e->scratch2);
            e->angleF = TurnAngleToward(a, e->angleF, 8.0);
            // Target speed is 1.5 when pointing at the spot, 0.75 a quarter turn off, and 0 when
            // facing away.
            e->speed = Approach(e->speed, 0.8, (512.0 - std::fabs(AngleDiff(e->angleF, a))) * 1.5 / 512.0);
            e->childCount += 1;
            // After 360 frames it waits for the gun part to finish its sequence before leaving.
            if (e->childCount > 360 && IsPartIdle(OwnedPart(e, false, 0))) e->phase = 3;
            break;
        }
        case 3:
            e->speed = Approach(e->speed, 0.8, 0.0);
            if (e->speed <= 0.0) {
                // On Easy and Normal it first turns its facing to 0 and then leaves along 0; on
                // harder levels it leaves along 512 at once.
                const bool easier = gDifficulty <= DIFF_NORMAL;
                if (easier) {
                    e->angle = static_cast<int16_t>(std::floor(TurnAngleToward(0.0, e->angle, 8.0)));
                    if (e->angle == 0) e->phase = 4;
                } else {
                    e->phase = 4;
                }
                e->angleF = easier ? 0.0 : 512.0;
            }
            break;
        default:
            // Leaving accelerates to 4.0 along the chosen heading.
            e->speed = Approach(e->speed, 0.8, 4.0);
            break;
        }
        if (e->age % 4 == 0) e->frame = NextFrame(e->frame, 4);
        return;
    case ENEMY_DYING:
        DieWithTinyExplosion(e, 1, ENEMY_REMOVE);
        return;
    default:
        return;
    }
}
