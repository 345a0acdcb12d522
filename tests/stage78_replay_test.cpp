// Replays on the data set's stage 7 map (from its last checkpoint, through the first
// boss) and of the ending on its stage 8 map: a run recorded through the real input path
// (the ending takes no input, but the keys are logged all the same) and played back from
// its log passes through the same states frame for frame, fast-forwarded too, and the same
// run made twice in one process is the same; a golden final hash per run changes only on
// purpose.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "core/replay_log.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/dataset_stage_fixture.h"

namespace {

using namespace dataset_stage;

// The state hash after the last frame of each run. It changes whenever the game's
// behaviour on these stages changes; update it only after making sure the change was meant.
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE7 = 0x2bf1799feaa4e169ull;
constexpr uint64_t GOLDEN_FINAL_HASH_BAD_END = 0xea8417a439b4d94aull;
constexpr uint64_t GOLDEN_FINAL_HASH_GOOD_END = 0x93762f2e6f75bc3dull;
constexpr int PASS_LIMIT = 6000;
constexpr int STAGE7_RUN = 7;   // the other parameters are gShipSaved for the ending

std::vector<SDL_Scancode> KeysOf(uint32_t r)
{
    static constexpr SDL_Scancode KEYS[] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
                                            SDL_SCANCODE_LEFT, SDL_SCANCODE_Z, SDL_SCANCODE_X};
    std::vector<SDL_Scancode> keys;
    for (int i = 0; i < 6; ++i)
        if (r & (1u << i)) keys.push_back(KEYS[i]);
    return keys;
}

class Stage78ReplayTest : public GameStateTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        Hold({});
        UpdateInput(0, 1);
        gStage = 0;
        gPaused = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gFastForwardPhase = 0;
        gShipSaved = 0;
        gBgMode = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }

    void Start(uint16_t mode)
    {
        if (GetParam() == STAGE7_RUN) {
            EXPECT_TRUE(StartDataSetStage(7, mode, DIFF_NORMAL, 1));
            gLives = 9;
            gLivesShown = 9;
        } else {
            EXPECT_TRUE(StartEnding(mode, static_cast<uint8_t>(GetParam())));
        }
    }

    void Hold(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    std::vector<uint64_t> Record(std::vector<int32_t>* log)
    {
        Start(PLAYMODE_NORMAL);
        std::vector<uint64_t> hashes;
        uint32_t s = 12345u;
        for (int pass = 0; pass < PASS_LIMIT; ++pass) {
            if (pass % 7 == 0) {
                s = s * 1103515245u + 12345u;
                Hold(KeysOf(s >> 16));
            }
            const size_t before = gReplayLog.size();
            const bool goesOn = Pass();
            if (gReplayLog.size() > before) hashes.push_back(play_fixture::GameStateHash());
            if (!goesOn) break;
        }
        Hold({});
        *log = gReplayLog;
        return hashes;
    }

    std::vector<uint64_t> PlayBack(const std::vector<int32_t>& log, bool shotHeld, int* fastForwardFrames)
    {
        Start(PLAYMODE_REPLAY);
        gReplayLog = log;
        gReplayPos = 1;
        uint16_t levels[SKILL_COUNT] = {};
        EXPECT_TRUE(TakeReplaySkillLevels(levels));
        Hold(shotHeld ? std::vector<SDL_Scancode>{SDL_SCANCODE_Z} : std::vector<SDL_Scancode>{});
        std::vector<uint64_t> hashes;
        int skipped = 0;
        for (int pass = 0; pass < 2 * PASS_LIMIT; ++pass) {
            const bool goesOn = Pass();
            hashes.push_back(play_fixture::GameStateHash());
            if (gFastForwardPhase != 0) ++skipped;
            if (!goesOn) break;
        }
        Hold({});
        if (fastForwardFrames) *fastForwardFrames = skipped;
        return hashes;
    }

    static size_t FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
    {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        return i;
    }

    KitSession kit_;
    DataSetFolder data_;
    std::vector<SDL_Scancode> held_;
};

TEST_P(Stage78ReplayTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(&log);
    ASSERT_GT(recorded.size(), 1800u);

    const std::vector<uint64_t> played = PlayBack(log, false, nullptr);
    EXPECT_EQ(FirstDifference(recorded, played), recorded.size()) << "first frame out of step";

    int fastForward = 0;
    const std::vector<uint64_t> fast = PlayBack(log, true, &fastForward);
    EXPECT_GT(fastForward, static_cast<int>(recorded.size()) / 2);
    EXPECT_EQ(FirstDifference(recorded, fast), recorded.size()) << "first frame out of step in fast-forward";

    std::vector<int32_t> logAgain;
    const std::vector<uint64_t> again = Record(&logAgain);
    EXPECT_EQ(logAgain, log);
    EXPECT_EQ(FirstDifference(recorded, again), recorded.size()) << "first frame that differs in the second run";

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    const uint64_t golden = GetParam() == STAGE7_RUN ? GOLDEN_FINAL_HASH_STAGE7
                            : GetParam() == 1        ? GOLDEN_FINAL_HASH_GOOD_END
                                                     : GOLDEN_FINAL_HASH_BAD_END;
    EXPECT_EQ(recorded.back(), golden) << "final state hash is " << text << " after " << recorded.size() << " frames";
}

INSTANTIATE_TEST_SUITE_P(Runs, Stage78ReplayTest, testing::Values(STAGE7_RUN, 0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == STAGE7_RUN ? std::string("Stage7")
                                    : info.param == 1        ? std::string("GoodEnd")
                                                             : std::string("BadEnd");
                         });

}  // namespace
