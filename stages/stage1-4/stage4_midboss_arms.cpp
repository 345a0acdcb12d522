// Stage 4 mid-boss arms: the upper and lower arms (PartS4_MidBossArm) and the
// middle arms (PartS4_MidBossArmStrip), three-segment chains whose tips plant on the lines
// x = +-192 of the view while the body sweeps.
#include <cmath>

#include "core/game_random.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/limbs.h"
#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"

namespace {

// Mid-boss arms are three-segment chains in which each segment's image cell gives its place: 0 and
// 1 root, 2 and 3 middle, 4 and 5 tip, with odd cells mirrored in y. PartS4_MidBossArm moves its
// segments with StepLimbSegment and PartS4_MidBossArmStrip with StepLimbTipSegment; each tip then
// decides whether it is planted. A stride in workInts[1] grows by 8 per frame to 128 while a tip
// is lifted and shrinks to 0 while it is planted. The tip's x is pinned at 192 minus the stride
// from view x 0, so planted tips stand on x = +-192.
struct Circle {
    int16_t x, y;
    uint16_t r;
};

constexpr Circle ARM_MIDDLE[4] = {{0, 0, 30}, {46, 8, 20}, {86, 8, 20}, {129, 0, 22}};
constexpr Circle ARM_TIP[6] = {{0, 0, 23}, {41, 5, 24}, {82, 3, 17}, {115, 2, 14}, {143, 0, 13}, {163, -3, 8}};
constexpr Circle STRIP_MIDDLE[4] = {{9, 0, 32}, {59, 5, 26}, {106, 2, 22}, {139, 1, 13}};
constexpr Circle STRIP_TIP[5] = {{20, 4, 25}, {63, 4, 23}, {101, 3, 20}, {132, -2, 16}, {156, -9, 9}};

// auxA[0] at this value marks a tip that has never planted, so its y is left to the limb step
// until its first plant.
constexpr int32_t NEVER_PLANTED = 9999;

template <int N>
void SetCircles(Part* p, const Circle (&circles)[N])
{
    // Odd cells flip the y offsets, mirroring the chain's circles.
    const int sign = p->frame % 2 == 0 ? 1 : -1;
    for (int i = 0; i < N; ++i) {
        p->hitRadius[i] = circles[i].r;
        p->hitOffsetX[i] = circles[i].x;
        p->hitOffsetY[i] = static_cast<int16_t>(sign * circles[i].y);
    }
}

void SetUpSegment(Part* p, bool strip)
{
    p->state = PART_ACTIVE;
    p->hitPoints = p->maxHitPoints = -1;
    p->radius = 192.0;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->jointAngle = static_cast<int16_t>(p->angle);
    if (!strip) {
        p->workInts[3] = p->frame;   // the spawn cell: 0..5 left, 6..11 right
        // Right-hand cells fold onto 0..5, so the segment logic works on the position alone.
        if (p->frame >= 6) p->frame -= 6;
        if (p->frame >= 4) p->auxA[0] = NEVER_PLANTED;
    }
    const int segment = p->frame;
    // Root segments, cells 0 and 1, get no circles here.
    if (segment == 2 || segment == 3) {
        if (strip) {
            SetCircles(p, STRIP_MIDDLE);
        } else {
            SetCircles(p, ARM_MIDDLE);
        }
    } else if (segment == 4 || segment == 5) {
        if (strip) {
            SetCircles(p, STRIP_TIP);
        } else {
            SetCircles(p, ARM_TIP);
        }
    }
}

// Middle and tip segments burst along their circles when the mid-boss dies.
void BurstSegment(Part* p)
{
    if (p->frame >= 2 && p->frame <= 5) {
        // The loop skips circle 0 and stops at the first empty or NO_SLOT radius. Circle 1 gets a
        // small explosion and the rest a randomly turned effect 17, while root segments are
        // removed without a burst.
        for (int i = 1; i < PART_HIT_CIRCLES && p->hitRadius[i] > 0 && p->hitRadius[i] != NO_SLOT; ++i) {
            const double x = RotateOffsetX(p->mapX, p->hitOffsetX[i], p->hitOffsetY[i], p->drawAngle);
            const double y = RotateOffsetY(p->mapY, p->hitOffsetX[i], p->hitOffsetY[i], p->drawAngle);
            if (i == 1) {
                SpawnSmallExplosionB(1, 1, x, y);
            } else {
                SpawnEffect(17, static_cast<uint16_t>(rand_game() % 1024), 0, 0, x, y, 0.0, 1.0);
            }
        }
    }
    p->state = PART_REMOVE;
}

void PinTipX(Part* p, int32_t stride)
{
    // A view x of exactly 0 counts as the right side. With stride 0 the tip stands at 192, and
    // with 128 at 64.
    p->viewX = p->viewX >= 0.0 ? 192.0 - stride : stride - 192.0;
    p->mapX = ViewToMapX(p->viewX);
}

void MoveTowardCentre(Part* p, int32_t amount)
{
    if (!p) return;
    // This shifts a segment inward by the given amount. The tip step moves the middle by 3/4 and
    // the root by 1/2 of the stride, so at stride 64 the tip is 64 in, the middle 48 and the root
    // 32.
    p->viewX += p->viewX >= 0.0 ? -amount : amount;
    p->mapX = ViewToMapX(p->viewX);
}

struct ArmChainArgs {
    uint8_t side;
    int16_t angle0, angle512, tipBase;
};

ArmChainArgs ArmChainOf(const Part* p)
{
    // Cells 6 and up are the right side. An odd cell is the lower arm on the left and an even one
    // on the right, which picks the side and angles handed to StepLimbSegment.
    const int cell = p->workInts[3];
    const bool right = cell >= 6;
    const bool lower = right ? cell % 2 == 0 : cell % 2 == 1;
    if (!right) return lower ? ArmChainArgs{1, 192, 64, 448} : ArmChainArgs{1, 960, 832, 576};
    return lower ? ArmChainArgs{0, 448, 320, 64} : ArmChainArgs{0, 704, 576, 960};
}

void StepArmTip(Part* p, Enemy* owner, double pre)
{
    Part* middle = p->parentPart;
    Part* root = middle ? middle->parentPart : nullptr;
    const double chainViewY = p->viewY;
    int32_t& stride = p->workInts[1];
    // The tip counts as planted only while both its own workInts[2] and its middle's are 0 after
    // this frame's limb step.
    const bool planted = p->workInts[2] == 0 && (!middle || middle->workInts[2] == 0);
    if (planted) {
        // A tip that has planted before returns to its map y from before the limb step, so it
        // holds still on the map.
        if (p->auxA[0] < NEVER_PLANTED) {
            p->mapY = pre;
            p->viewY = MapToViewY(p->mapY);
        }
        p->auxA[0] = 0;
        if (stride > 0) stride -= 8;
    } else {
        if (p->auxA[0] < NEVER_PLANTED) {
            // While lifted, it chases the limb step's y from where it was at 2.5 times the
            // controller's speed per frame, which is 4 at a speed of 1.6.
            p->mapY = Approach(pre, 2.5 * owner->speed, p->mapY);
            p->viewY = MapToViewY(p->mapY);
            ++p->auxA[0];
        }
        if (stride < 128) stride += 8;
    }
    PinTipX(p, stride);
    MoveTowardCentre(middle, 3 * stride / 4);
    MoveTowardCentre(root, stride / 2);
    // The middle is turned to point at the tip, using the limb step's view y while the tip is
    // lifted.
    if (middle)
        middle->drawAngle = AngleBetween(middle->viewX, middle->viewY, p->viewX, planted ? p->viewY : chainViewY);
}

}  // namespace

void PartS4_MidBossArm(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) return;
    if (p->state == PART_NEW) {
        SetUpSegment(p, false);
        return;
    }
    if (p->state == PART_DYING) {
        BurstSegment(p);
        return;
    }
    if (p->state != PART_ACTIVE) return;
    // pre holds the map y from before StepLimbSegment moves the segment.
    const double pre = p->mapY;
    const ArmChainArgs c = ArmChainOf(p);
    StepLimbSegment(p, c.side, 18, owner, c.angle0, c.angle512, 64, 1, c.tipBase, 1, GaitAxis::OwnerVelY);
    if (p->frame >= 4 && p->frame <= 5) StepArmTip(p, owner, pre);
}

void PartS4_MidBossArmStrip(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) return;
    if (p->state == PART_NEW) {
        SetUpSegment(p, true);
        return;
    }
    if (p->state == PART_DYING) {
        BurstSegment(p);
        return;
    }
    if (p->state != PART_ACTIVE) return;
    const double pre = p->mapY;
    StepLimbTipSegment(p, owner, p->frame % 2 == 0 ? 1 : 0, GaitAxis::OwnerVelY);
    if (p->frame < 4 || p->frame > 5) return;
    const Part* middle = p->parentPart;
    int32_t& stride = p->workInts[1];
    // A strip tip plants when its joint angle is 512 or more and workInts[0] is 0 on both it and
    // its middle. Only the tip's x is pinned; its middle and root are not drawn inward.
    if (p->jointAngle >= 512 && p->workInts[0] == 0 && (!middle || middle->workInts[0] == 0)) {
        p->mapY = pre;
        p->viewY = MapToViewY(p->mapY);
        if (stride > 0) stride -= 8;
    } else if (stride < 128) {
        stride += 8;
    }
    PinTipX(p, stride);
}
