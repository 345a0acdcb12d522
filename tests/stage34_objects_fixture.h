// A quiet play field on stage 3 or 4 for the stage object tests: the objects fixture's
// empty pools and store, the stage's standard set, no scroll, the ship far away; records
// spawned by code and stepped through the real dispatchers.
#pragma once

#include <vector>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/sound_effects.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/part_lists.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/objects_fixture.h"

class Stage34ObjectsTest : public ObjectsTest {
protected:
    void UseStage(int stage)
    {
        BuildTrigTables();
        gBalance = kBuiltInBalance;
        gStage = static_cast<uint16_t>(stage);
        gStandardSet = stage == 4 ? STDSET_2 : STDSET_1;
        gDifficulty = DIFF_NORMAL;
        gScrollSpeed = 0.0;
        gScrollDir = 0;
        gBossSlot = -1;
        gLoopDone[0] = gLoopDone[1] = 0;
        gBossGauge = 0;
        gBossGaugeVisible = 0;
        gBossPresent = 0;
        gShakeOn = gShakeFrame = gShakeDuration = 0;
        for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_LIMIT[band];
        srand_game(1);
    }

    // A record as a map placement makes it, at a view position.
    static Enemy* Place(int32_t code, int16_t subType, double viewX, double viewY, int32_t angle = 512)
    {
        return SpawnEnemy(code, 0, angle, nullptr, 0, 0, subType, ViewToMapX(viewX), ViewToMapY(viewY));
    }

    // One frame of every enemy (with its parts) and every bullet, the scroll-clear of the
    // gauge first as the scroll update does it.
    static void Step() { StepMaking(); }

    // Step, returning the bullets the enemies and parts made in it, as they were made
    // (before their own first update).
    static std::vector<Bullet> StepMaking()
    {
        bool held[BULLET_POOL_SIZE];
        for (int s = 0; s < BULLET_POOL_SIZE; ++s) held[s] = gBullets[s].typeId >= 0;
        gBossGauge = 0;
        gBossGaugeVisible = 0;
        UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
        std::vector<Bullet> made;
        for (int s = 0; s < BULLET_POOL_SIZE; ++s)
            if (!held[s] && gBullets[s].typeId >= 0) made.push_back(gBullets[s]);
        UpdateBulletRange(0, 128);
        UpdateBulletRange(128, BULLET_POOL_SIZE);
        gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
        return made;
    }

    static int CountBullets(int32_t type)
    {
        int n = 0;
        for (const Bullet& b : gBullets) n += b.typeId == type ? 1 : 0;
        return n;
    }

    static int CountType(int32_t type)
    {
        int n = 0;
        for (const Enemy& e : gEnemies) n += e.typeId == type ? 1 : 0;
        return n;
    }

    // Takes every free part slot but `leave`. The fillers hold type 0, the lowest real
    // type: a slot of type 0 is as taken as any other.
    static constexpr int32_t FILLER_PART_TYPE = 0;
    static void FillPartPool(int leave)
    {
        int free = 0;
        for (const Part& p : gParts) free += p.typeId < 0 ? 1 : 0;
        for (Part& p : gParts) {
            if (free <= leave) break;
            if (p.typeId >= 0) continue;
            p.typeId = FILLER_PART_TYPE;
            p.state = PART_REMOVE;
            --free;
        }
    }
};
