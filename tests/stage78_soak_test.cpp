// Soaks on the data set's maps: random input through the real input path for many frames
// (KORVANE_SOAK_FRAMES per stage, 3,000 by default so that the sanitizer build stays
// quick; set it to 100000 for the long run), with the pools checked every frame for
// records that name freed ones.
// - Stage 7 from its last checkpoint, through the first boss and on, difficulty after
//   difficulty: after every death and restart at the checkpoint the pools hold exactly
//   what a fresh start there holds, whatever boss of the chain was being fought.
// - The ending on stage 8, ending after ending, saved and not, with the pools free, the
//   Part pool full or enemy band 3 full: every ending must reach GAME END (a full pool
//   takes actors away, never the end).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "playfield/obstacle_table.h"
#include "playfield/part_lists.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/pool_census.h"
#include "tests/dataset_stage_fixture.h"

namespace {

using namespace dataset_stage;

constexpr int32_t INERT_PART_TYPE = 19;
constexpr int32_t INERT_ENEMY_TYPE = 20;
constexpr int ENDING_PASS_LIMIT = 6000;

enum class Pools { Free, PartsFull, Band3Full };
constexpr int POOL_CASES = 3;

// Takes every free record of the Part pool or of enemy band 3 with one that does nothing.
void Fill(Pools pools)
{
    if (pools == Pools::PartsFull) {
        for (Part& p : gParts) {
            if (p.typeId >= 0) continue;
            p.typeId = INERT_PART_TYPE;
            p.owner = nullptr;
            p.state = PART_ACTIVE;
        }
    } else if (pools == Pools::Band3Full) {
        for (int slot = ENEMY_BAND_START[3]; slot < ENEMY_BAND_LIMIT[3]; ++slot) {
            Enemy& e = gEnemies[slot];
            if (e.typeId >= 0) continue;
            e.typeId = INERT_ENEMY_TYPE;
            e.state = ENEMY_NEW;
            e.collisionMode = 0;
            e.cullMargin = -1.0;
            e.slotIndex = static_cast<uint16_t>(slot);
        }
    }
}

long SoakFrames()
{
    const char* env = std::getenv("KORVANE_SOAK_FRAMES");
    return env ? std::atol(env) : 3000;
}

class Stage78SoakTest : public GameStateTest {
protected:
    void TearDown() override
    {
        Hold({});
        UpdateInput(0, 1);
        gStage = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gShipSaved = 0;
        gBgMode = 0;
        gReplayLog.clear();
        gReplayPos = 0;
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
    }

    void Hold(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    KitSession kit_;
    DataSetFolder data_;
    std::vector<SDL_Scancode> held_;
};

TEST_F(Stage78SoakTest, Stage7RandomInputKeepsThePoolsWholeAndRestartsRefillThemAsTheMapHolds)
{
    static constexpr SDL_Scancode KEYS[] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
                                            SDL_SCANCODE_LEFT, SDL_SCANCODE_Z, SDL_SCANCODE_X};
    const long frames = SoakFrames();
    uint32_t s = 7u;
    uint16_t difficulty = DIFF_EASY;
    // Every third run is played on EASY with the ship out of harm's way, so that the soak
    // also goes through the chain to the clear (the bosses' time limits end it).
    auto protectedRun = [](int run) { return run % 3 == 2; };
    auto start = [&difficulty] {
        EXPECT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, difficulty, 1));
        gLives = 3;
        gLivesShown = 3;
        return Count();
    };
    Census fresh = start();
    int restarts = 0, runs = 1, clears = 0, bossFrames = 0;
    for (long frame = 0; frame < frames; ++frame) {
        if (protectedRun(runs)) gShieldGrace = 2;
        if (frame % 12 == 0) {
            s = s * 1103515245u + 12345u;
            std::vector<SDL_Scancode> keys;
            for (int i = 0; i < 6; ++i)
                if ((s >> (16 + i)) % 3 == 0) keys.push_back(KEYS[i]);
            Hold(keys);
        }
        const int32_t deathBefore = gDeathTimer;
        const bool goesOn = Pass();
        ASSERT_TRUE(PoolsConsistent(INERT_PART_TYPE)) << "frame " << frame;
        bossFrames += gBossGaugeVisible ? 1 : 0;
        if (deathBefore > 0 && gDeathTimer == 0 && goesOn) {
            ++restarts;
            EXPECT_EQ(Count(), fresh) << "restart at frame " << frame;
        }
        if (!goesOn || gStageClearTimer > 300) {
            clears += gStageClearTimer > 300 ? 1 : 0;
            ++runs;
            difficulty = protectedRun(runs) ? static_cast<uint16_t>(DIFF_EASY)
                                            : static_cast<uint16_t>((difficulty + 1) % DIFFICULTY_COUNT);
            fresh = start();
        }
    }
    Hold({});
    std::printf("stage 7: %ld frames, %d runs, %d restarts, %d clears, %d frames with a boss gauge\n", frames, runs,
                restarts, clears, bossFrames);
    if (frames >= 3000) {
        EXPECT_GT(restarts, 0) << "the soak never saw the ship restart";
    }
}

TEST_F(Stage78SoakTest, EndingAfterEndingKeepsThePoolsWholeAndAlwaysEnds)
{
    const long budget = SoakFrames();
    static constexpr SDL_Scancode KEYS[] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
                                            SDL_SCANCODE_LEFT, SDL_SCANCODE_Z, SDL_SCANCODE_X};
    uint32_t s = 2024u;
    long frames = 0;
    // Whatever the budget, each way of filling the pools gets an ending of its own; the
    // pools and the rescue take turns so that a longer soak meets every pairing of the two.
    for (int run = 0; frames < budget || run < POOL_CASES; ++run) {
        const uint8_t saved = static_cast<uint8_t>(run % 2);
        const Pools pools = static_cast<Pools>(run % POOL_CASES);
        SCOPED_TRACE(testing::Message() << "run " << run << " saved " << int(saved) << " pools " << int(pools));
        ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, saved));
        Fill(pools);
        bool ended = false;
        for (int pass = 0; pass < ENDING_PASS_LIMIT && !ended; ++pass, ++frames) {
            if (pass % 5 == 0) {
                s = s * 1103515245u + 12345u;
                std::vector<SDL_Scancode> keys;
                for (int i = 0; i < 6; ++i)
                    if ((s >> (16 + i)) & 1u) keys.push_back(KEYS[i]);
                Hold(keys);
            }
            ended = !Pass();
            ASSERT_TRUE(PoolsConsistent(INERT_PART_TYPE)) << "pass " << pass;
        }
        Hold({});
        ASSERT_TRUE(ended) << "the ending never ended";
        EXPECT_EQ(gEndReason, END_GAME_END);
        EXPECT_EQ(gCeaseFire, 1) << "the ship stayed out of the player's hands";
    }
}

}  // namespace
