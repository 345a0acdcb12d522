// The quiet play field of the object tests with the stage-independent enemies in it:
// enemies spawned by band-2 code as the map and the emitters spawn them, whole frames of
// the enemy pool, and counts of what they left behind.
#pragma once

#include <functional>
#include <vector>

#include "core/balance_table.h"
#include "core/music.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"

class StdEnemyTest : public ObjectsTest {
protected:
    static constexpr int32_t BAND2 = 64;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        gBalance = kBuiltInBalance;
        ResetStageMapGrids();
        for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_START[band];
        gDifficulty = DIFF_NORMAL;
        gTotalSkillLevel = 12;
        gScrollDir = 0;
        gScrollSpeed = 1.0;
        ClearHeartsAndBanners();
        gPlayerMapX = 100.0;
        gPlayerMapY = 192.0;
    }

    void TearDown() override
    {
        gBossPresent = 0;
        gDifficulty = DIFF_NORMAL;
        gScrollSpeed = 0.0;
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    // A type placed in band 2 at a map position (the view is at the map's top-left corner,
    // so map = play-field pixel).
    static Enemy* Spawn(int32_t type, int16_t subType, double x, double y, int32_t angle = 512,
                        Enemy* parent = nullptr, int32_t param2 = 0)
    {
        return SpawnEnemy(BAND2 + type, 0, angle, parent, 0, param2, subType, x, y);
    }

    // Empty enemy, part and bullet pools for the next case of a table, on its difficulty.
    static void StartCaseAt(uint16_t difficulty)
    {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = difficulty;
    }

    // One frame of every enemy, in slot order, as the play frame runs them.
    static void RunFrames(int frames, const std::function<void(int)>& afterFrame = nullptr)
    {
        for (int f = 0; f < frames; ++f) {
            UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
            if (afterFrame) afterFrame(f);
        }
    }

    static int LiveEnemies(int32_t type)
    {
        int n = 0;
        for (const Enemy& e : gEnemies)
            if (e.typeId == type) ++n;
        return n;
    }

    static int LiveBullets(int32_t kind)
    {
        int n = 0;
        for (const Bullet& b : gBullets)
            if (b.typeId == kind) ++n;
        return n;
    }

    // Slots of live enemies of a type.
    static std::vector<int> SlotsOf(int32_t type)
    {
        std::vector<int> slots;
        for (int s = 0; s < ENEMY_POOL_SIZE; ++s)
            if (gEnemies[s].typeId == type) slots.push_back(s);
        return slots;
    }

    static int LiveParts()
    {
        int n = 0;
        for (const Part& p : gParts)
            if (p.typeId >= 0) ++n;
        return n;
    }

    static int LiveHearts()
    {
        int n = 0;
        for (const Heart& h : gHearts)
            if (h.state != HEART_FREE) ++n;
        return n;
    }
};
