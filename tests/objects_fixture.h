// A quiet play field for the object update and hit tests: empty pools and obstacle table,
// the view at the map's top-left corner (map position = pixel position), no shake, the
// ship far away and alive, normal difficulty, a store kept in a temporary folder; the
// game's globals put back as they were after each test.
//
// The objects made here use types that have no behaviour on stage 1 with standard set 1,
// so only the common update steps act on them.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "core/balance_table.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "core/achievements.h"
#include "core/run_state.h"
#include "core/trig_tables.h"
#include "store/steam_api.h"
#include "tests/kept_game_state.h"
#include "tests/store_stats.h"
#include "tests/temp_folder.h"

constexpr int32_t QUIET_ENEMY_TYPE = 18;    // no behaviour in either standard set
constexpr int32_t QUIET_PART_TYPE = 19;
constexpr int32_t QUIET_BULLET_TYPE = 7;    // no behaviour in standard set 1

// Empties the obstacle table, as a stage start does.
inline void FreeAllObstacles()
{
    for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
    gObstacleCount = 0;
}

class ObjectsTest : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        StoreSetFolder(store.path().string());
        ASSERT_TRUE(SteamAPI_Init());
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllFlyers();
        InitAllPlayerShots();
        InitAllEffects();
        FreeAllObstacles();
        gScrollX = gScrollY = 0.0;
        gShakeX = gShakeY = 0;
        gViewMoved = 0;
        gStage = 1;
        gStandardSet = STDSET_1;
        gPlayMode = PLAYMODE_NORMAL;
        gDifficulty = DIFF_NORMAL;
        gStageFrame = 1000;
        gDeathTimer = 0;
        gShieldPoints = 0;
        gShieldGrace = 0;
        gCeaseFire = 0;
        gStageCleared = 0;
        gKillQuota = 0;
        gKillCount = 0;
        gDestroyCount = 0;
        gQuotaArmed = 0;
        gBossInTime = 3;
        gBossPresent = 0;
        gBossSlot = -1;
        gUpgradePointsGained = 3;
        gExitDirection = 0xFFFF;
        gScore = 0;
        gExtendProgress = 0;
        gOmegaActive = 0;
        gOmegaKills = 0;
        gWarping = 0;
        gGravity = GRAVITY_DEFAULT;
        gPlayerMapX = gPlayerMapY = -5000.0;
        // The view position the bosses hover toward stays at the view's centre, where a
        // fresh process has it; the decoy is put away with the ship.
        gPlayerX = gPlayerY = 0.0;
        gDecoyOut = 0;
        gDecoyMapX = gDecoyMapY = -5000.0;
        gDecoyX = gDecoyY = 0.0;
        gPlayerHitRadius = 8;
        gPlayerHitOffsetX = gPlayerHitOffsetY = 0;
        gPlayerVelX = gPlayerVelY = 0.0;
        gBalance = kBuiltInBalance;   // a test before this one may have read a balance file
    }

    void TearDown() override
    {
        SteamAPI_Shutdown();
        StoreSetFolder("");
    }

    // An active enemy in a slot, at a map position, with one hit circle at its centre.
    static Enemy* MakeEnemy(int slot, double x, double y, uint16_t radius = 12)
    {
        Enemy* e = &gEnemies[slot];
        e->slotIndex = static_cast<uint16_t>(slot);
        InitEnemy(e);
        e->typeId = QUIET_ENEMY_TYPE;
        e->state = ENEMY_ACTIVE;
        e->mapX = x;
        e->mapY = y;
        e->viewX = x - 384.0;
        e->viewY = y - 192.0;
        e->hitRadius[0] = radius;
        e->hitPoints = 100;
        e->cullMargin = -1.0;
        return e;
    }

    // An active, placed part in list A (inListA) or B of its owner, with one circle.
    static Part* MakePart(int slot, Enemy* owner, int listIndex, bool inListA, double x, double y,
                          uint16_t radius = 10)
    {
        Part* p = &gParts[slot];
        InitPart(p);
        p->typeId = QUIET_PART_TYPE;
        p->state = PART_ACTIVE;
        p->placed = 1;
        p->owner = owner;
        p->ownerSlot = owner->slotIndex;
        p->listIndex = static_cast<uint16_t>(listIndex);
        p->inListA = inListA ? 1 : 0;
        p->mapX = x;
        p->mapY = y;
        p->viewX = x - 384.0;
        p->viewY = y - 192.0;
        p->hitRadius[0] = radius;
        p->hitPoints = 50;
        p->collisionMode = 2;
        if (inListA) {
            owner->partsA[listIndex] = static_cast<uint16_t>(slot);
            if (owner->partCountA < listIndex + 1) owner->partCountA = static_cast<int16_t>(listIndex + 1);
        } else {
            owner->partsB[listIndex] = static_cast<uint16_t>(slot);
            if (owner->partCountB < listIndex + 1) owner->partCountB = static_cast<int16_t>(listIndex + 1);
        }
        return p;
    }

    // A flying basic shot in a slot: one circle of the radius at a map position.
    static void MakeShot(int slot, double x, double y, uint16_t radius = 4, uint32_t power = 48)
    {
        gPlayerShots.state[slot] = SHOT_FLYING;
        gPlayerShots.mapX[slot] = x;
        gPlayerShots.mapY[slot] = y;
        gPlayerShots.hitRadius[slot][0] = radius;
        gPlayerShots.power[slot] = power;
        gPlayerShots.endsOnHit[slot] = 1;
        gPlayerShots.damaging[slot] = 1;
    }

    // A slash in its cutting frame, its segment from (endX, endY) to (x, y); radius 9,
    // power 30.
    static void MakeSlash(int slot, uint16_t level, double x, double y, double endX, double endY)
    {
        gPlayerShots.state[slot] = SHOT_FLYING;
        gPlayerShots.kind[slot] = SHOT_KIND_SLASH;
        gPlayerShots.level[slot] = level;
        gPlayerShots.mapX[slot] = x;
        gPlayerShots.mapY[slot] = y;
        gPlayerShots.endX[slot] = endX;
        gPlayerShots.endY[slot] = endY;
        gPlayerShots.hitRadius[slot][0] = 9;
        gPlayerShots.power[slot] = 30;
        gPlayerShots.damaging[slot] = 1;
    }

    TempFolder store;
};

// A boss or mid-boss run alone on the quiet play field, frame by frame through the enemy
// update, with the gauge the play frame clears before the enemies run.
class BossObjectsTest : public ObjectsTest {
protected:
    static Enemy* Spawn(int32_t code, double viewX, int16_t subType = 0)
    {
        Enemy* e = SpawnEnemy(code, 0, 0, nullptr, 0, 0, subType, viewX + 384.0, 192.0);
        EXPECT_NE(e, nullptr);
        return e;
    }

    // One frame of the enemy and its parts, as the play frame runs it.
    static void Frame(Enemy* e)
    {
        gBossGauge = 0;
        gBossGaugeVisible = 0;
        UpdateEnemy(e, e->slotIndex);
    }

    // Frames until the condition holds; -1 when it never does within the limit.
    static int RunUntil(Enemy* e, const std::function<bool()>& done, int limit)
    {
        for (int f = 1; f <= limit; ++f) {
            Frame(e);
            if (done()) return f;
        }
        return -1;
    }

    // The flash a stage 1 or 2 boss or mid-boss leaves in the frame it pays: one effect of
    // kind 4 (the boss-death flash, unturned, at full scale) on the given spot and a
    // screen shake of sixty frames started.
    static void ExpectDeathFlashAt(double x, double y)
    {
        int flashes = 0;
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE || fx.kind != 4) continue;
            ++flashes;
            EXPECT_DOUBLE_EQ(fx.mapX, x);
            EXPECT_DOUBLE_EQ(fx.mapY, y);
            EXPECT_EQ(fx.drawAngle, 0);
            EXPECT_DOUBLE_EQ(fx.scale, 1.0);
        }
        EXPECT_EQ(flashes, 1) << "boss-death flashes";
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeFrame, 0);
        EXPECT_EQ(gShakeDuration, 60);
    }
};

// Stage 6's objects, on the standard set the stage plays with.
template <class Base>
class OnStage6 : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
    }
};

class Stage6ObjectsTest : public OnStage6<ObjectsTest> {};
