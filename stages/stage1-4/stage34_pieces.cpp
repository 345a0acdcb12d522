// What the stage 3 and 4 bosses share when they build and read their pieces.
#include "stages/stage1-4/stage34_pieces.h"

#include <algorithm>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/replay_playback.h"
#include "core/trig_tables.h"
#include "playfield/angles.h"
#include "playfield/object_pools.h"
#include "playfield/part_lists.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_codes.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"

// Scans the whole part pool on each call and counts the records whose typeId is negative, which
// this code reads as free.
int32_t CountFreeParts()
{
    int32_t free = 0;
    for (const Part& p : gParts) free += p.typeId < 0 ? 1 : 0;
    return free;
}

int32_t CountFreeEnemySlots(int band)
{
    if (band < 0 || band >= ENEMY_BAND_COUNT) return 0;
    const int first = ENEMY_BAND_START[band];
    // A band runs from its own start entry to the next band's start; the last band runs to
    // ENEMY_POOL_SIZE.
    const int end = band + 1 < ENEMY_BAND_COUNT ? ENEMY_BAND_START[band + 1] : ENEMY_POOL_SIZE;
    int32_t free = 0;
    for (int i = first; i < end; ++i) free += gEnemies[i].typeId < 0 ? 1 : 0;
    return free;
}

namespace {

// List A hands SpawnPart the angle as given, list B wraps it first, and the last argument tells
// SpawnPart which list. The used count only grows to cover the highest index stored: with a count
// of 3, index 5 raises it to 6, and a later index 1 leaves it at 6.
Part* AttachPiece(Enemy* owner, int index, int type, double dx, double dy, int32_t angle, Part* parent,
                  int firstFrame, bool listA)
{
    if (!owner || index < 0 || index >= ENEMY_PART_LIST_SIZE) return nullptr;
    const int32_t slot = SpawnPart(owner, static_cast<uint16_t>(index), static_cast<int16_t>(type), dx, dy,
                                   listA ? angle : WrapAngleInt(angle), parent, static_cast<int16_t>(firstFrame),
                                   listA ? 1 : 0);
    // An owner that cannot have its piece removes itself; a set-up that writes its state
    // afterwards decides otherwise.
    if (slot < 0) {
        owner->state = ENEMY_REMOVE;
        return nullptr;
    }
    if (listA) {
        owner->partsA[index] = static_cast<uint16_t>(slot);
        if (owner->partCountA < index + 1) owner->partCountA = static_cast<int16_t>(index + 1);
        gParts[slot].brightness = 192;
    } else {
        owner->partsB[index] = static_cast<uint16_t>(slot);
        if (owner->partCountB < index + 1) owner->partCountB = static_cast<int16_t>(index + 1);
    }
    return &gParts[slot];
}

}  // namespace

Part* AttachPieceA(Enemy* owner, int index, int type, double dx, double dy, int32_t angle, Part* parent,
                   int firstFrame)
{
    return AttachPiece(owner, index, type, dx, dy, angle, parent, firstFrame, true);
}

Part* AttachPieceB(Enemy* owner, int index, int type, double dx, double dy, int32_t angle, Part* parent,
                   int firstFrame)
{
    return AttachPiece(owner, index, type, dx, dy, angle, parent, firstFrame, false);
}

Part* PieceA(const Enemy* owner, int index) { return OwnedPart(owner, true, index); }

Part* PieceB(const Enemy* owner, int index) { return OwnedPart(owner, false, index); }

void AddToBossGauge(int32_t hitPoints, int32_t maxHitPoints, int32_t divisor)
{
    if (hitPoints <= 0 || maxHitPoints <= 0 || divisor <= 0) return;
    // The product is taken in 64 bits so hp x 150 cannot overflow. Example: hp 2400, max 2400,
    // divisor 2 gives 75; hp 10 gives 1500 / 2400 = 0, which is raised to the minimum of 1.
    const int64_t length = static_cast<int64_t>(hitPoints) * 150 / maxHitPoints / divisor;
    gBossGauge = static_cast<int16_t>(gBossGauge + std::max<int64_t>(1, std::min<int64_t>(length, 32767)));
    gBossGaugeVisible = 1;
}

void ShakeScreenFor(int32_t frames)
{
    gShakeOn = 1;
    // Restarting from frame 0 means a call during a running shake begins a fresh shake of the new
    // length.
    gShakeFrame = 0;
    gShakeDuration = frames;
}

void UnlockUnlessReplay(int achievement)
{
    if (!IsReplayPlayback()) UnlockAchievement(static_cast<Achievement>(achievement));
}

void MapFromView(Enemy* e)
{
    e->mapX = ViewToMapX(e->viewX);
    e->mapY = ViewToMapY(e->viewY);
}

void ViewFromMap(Enemy* e)
{
    e->viewX = MapToViewX(e->mapX);
    e->viewY = MapToViewY(e->mapY);
}

void PartMapFromView(Part* p)
{
    p->mapX = ViewToMapX(p->viewX);
    p->mapY = ViewToMapY(p->viewY);
}

void BulletMapFromView(Bullet* b)
{
    b->mapX = ViewToMapX(b->viewX);
    b->mapY = ViewToMapY(b->viewY);
}

void BulletViewFromMap(Bullet* b)
{
    b->viewX = MapToViewX(b->mapX);
    b->viewY = MapToViewY(b->mapY);
}

double VelocityX(double angle, double speed)
{
    // The angle is truncated toward zero before it is wrapped, so 767.9 reads entry 767; VelocityY
    // reads the sine table the same way.
    return gCosTable[WrapAngleInt(static_cast<int32_t>(angle))] * speed;
}

double VelocityY(double angle, double speed)
{
    return gSinTable[WrapAngleInt(static_cast<int32_t>(angle))] * speed;
}

void StepLeaningTrack(Enemy* e, TimeOut timeOut)
{
    // Example with timeLimit 1 on entry: it falls to 0 here, so FrameOfZero is out in this frame,
    // while FrameAfterZero saw a positive count before the decrement and turns out only in the
    // next frame.
    const bool outBefore = e->timeLimit <= 0;
    if (e->timeLimit > 0) --e->timeLimit;
    const bool out = timeOut == TimeOut::FrameOfZero ? e->timeLimit <= 0 : outBefore;
    // This only ever raises the phase, so a body already at 100 or beyond keeps its later phase.
    if (out && e->phase < 100) e->phase = 100;
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    e->scratch1 += e->velX;
    // X is the accumulated track x plus the lean, so changing scratch2 shifts the body without the
    // shift building up from frame to frame; y integrates velY directly.
    e->mapX = e->scratch1 + e->scratch2;
    e->mapY += e->velY;
    ViewFromMap(e);
}
