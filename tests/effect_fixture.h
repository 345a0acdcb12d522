// A quiet play field for the effect and explosion tests: empty pools, no map walls, no
// obstacles, the view at the map's top-left corner standing still, normal gravity, no water.
#pragma once

#include <gtest/gtest.h>

#include "playfield/effect_pool.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "core/play_state.h"
#include "playfield/screen_shake.h"
#include "playfield/map_scroll.h"
#include "playfield/scroll_state.h"
#include "core/game_random.h"
#include "core/run_state.h"
#include "core/trig_tables.h"

#include "tests/kept_game_state.h"

class QuietPlayField : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        InitAllEffects();
        InitAllBullets();
        ResetStageMapGrids();
        gMapRows = 0;
        gMapColumns = 0;
        gObstacleCount = 0;
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gScrollX = 0.0;
        gScrollY = 0.0;
        gScrollDir = 0;
        gScrollSpeed = 0.0;
        gViewMoved = 0;
        gShakeX = 0;
        gShakeY = 0;
        gGravity = GRAVITY_DEFAULT;
        gWaterSide = 0;
        gWaterLevel = -224.0;
        gStageCleared = 0;
        gStage = 1;
        gStandardSet = STDSET_1;
        srand_game(1);
    }

    // Both layers for `frames` frames, back layer first as in the play frame.
    static void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            UpdateEffectLayer(0);
            UpdateEffectLayer(1);
        }
    }

    static int CountInUse(int first, int end)
    {
        int n = 0;
        for (int i = first; i < end; ++i)
            if (gEffects[i].state != EFFECT_FREE) ++n;
        return n;
    }
};
