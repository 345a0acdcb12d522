// The recorded runs of the stand-in data set, played back headless on the generated set:
// the title's demo (data/mihon.rpy), left idle, plays to the end of its log, and every
// stage it clears, and its last frame, end in the same state, reached through the same
// states on every frame, when the program plays it a second time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/image_assets.h"
#include "shell/stage_frame_step.h"
#include "shell/title_menu.h"
#include "shell/win_main.h"
#include "tests/menu_fixture.h"
#include "tests/play_fixture.h"
#include "tests/temp_folder.h"
#include "tools/autopilot/autopilot.h"
#include "tools/datagen/datagen.h"
#include "tools/replay_check/state_digest.h"

namespace {

struct StageEndState {
    int stage;
    uint64_t hash;
    uint64_t chained = 0;   // every frame of the demo up to here, where the test can see them
    bool operator==(const StageEndState&) const = default;
};

void PrintTo(const StageEndState& s, std::ostream* os)
{
    *os << "{stage " << s.stage << ", " << s.hash << ", chained " << s.chained << "}";
}

// Stages the recorded demo clears: the three the title's demo plays before it ends.
constexpr int DEMO_STAGES_CLEARED = 3;

// The last play frame of a cleared stage: the clear timer passes the end after it.
bool LastFrameOfClearedStage()
{
    return gStageAssetsLoaded == 1 && gStageEnd == 0 && static_cast<int16_t>(gStage) >= 1 && gStageCleared == 1 &&
           gStageClearTimer == STAGE_END_TIMER;
}

class RecordedRuns : public MenuFixture {
protected:
    // The data set is generated once for the suite, and each test's folder reads it
    // through a link: the game never writes into data/.
    static void SetUpTestSuite()
    {
        game_ = std::make_unique<TempFolder>();
        ASSERT_GT(datagen::GenerateDataSet(game_->path().string()), 0);
    }
    static void TearDownTestSuite() { game_.reset(); }
    void SetUp() override
    {
        ASSERT_NE(game_, nullptr);
        std::filesystem::create_directory_symlink(game_->path() / "data", folder_.path() / "data");
    }

    // The program left idle on the title until the demo has played and the title shows
    // again; the state at the end of every stage the demo cleared, and after its last
    // frame (stage 0).
    std::vector<StageEndState> PlayDemoFromTitle()
    {
        StageEndState last{0, 0};
        replay_check::StateDigest chained;
        int demoFrames = 0;
        // Each pass starts as the program does: the previous one closed the window.
        InitGlobals();
        gRunning = 1;
        gSoftRestart = 0;
        gLastFrameMillis = 1000;
        ScriptedClock clock(1000);
        std::vector<StageEndState> ends;
        MenuScript script;
        int titlesShown = 0;
        int previous = -1;
        script.OnFrame([&] {
            const int shown = TitleScreenShownForTesting();
            if (shown == TITLE_MAIN && previous == -1) ++titlesShown;
            previous = shown;
            if (gPlayMode != PLAYMODE_DEMO || gStageAssetsLoaded != 1 || gStageEnd != 0 ||
                static_cast<int16_t>(gStage) < 1)
                return;
            ++demoFrames;
            last.hash = play_fixture::GameStateHash();
            chained.AddFrame();
            last.chained = chained.Value();
            if (LastFrameOfClearedStage()) ends.push_back({static_cast<int16_t>(gStage), last.hash, last.chained});
        });
        script.Tap(SDL_SCANCODE_RETURN, 5).WaitUntil([&] { return titlesShown == 2; }).Close(5);
        script.Install(clock, 200000);
        KitSetDrawingEnabled(false);
        EXPECT_EQ(WinMain(), 0);
        KitSetDrawingEnabled(true);
        EXPECT_TRUE(script.Done());
        EXPECT_GT(demoFrames, 2400) << "the demo played";
        ends.push_back(last);
        return ends;
    }

    static std::unique_ptr<TempFolder> game_;
};

std::unique_ptr<TempFolder> RecordedRuns::game_;

TEST_F(RecordedRuns, TheDemoPlaysToItsEndTheSameEachTime)
{
    const std::vector<StageEndState> first = PlayDemoFromTitle();
    const std::vector<StageEndState> second = PlayDemoFromTitle();
    ASSERT_EQ(first.size(), DEMO_STAGES_CLEARED + 1u);
    for (int i = 0; i < DEMO_STAGES_CLEARED; ++i) EXPECT_EQ(first[i].stage, i + 1);
    EXPECT_EQ(first, second);
}

// The same demo bytes chosen as an ordinary replay play the same stages to the end of the
// log, each playback ending every stage in the same state as the one before it: the first
// playback in the process too, which is the one that may run with a sound device open.
TEST_F(RecordedRuns, TheDemoAsAReplayClearsTheSameStagesInTheSameStates)
{
    std::vector<StageEndState> ends[3];
    for (int pass = 0; pass < 3; ++pass) {
        autopilot::Playback p;
        ASSERT_TRUE(autopilot::PlayBack(folder_.path().string(), datagen::DemoReplayBytes(), &p, [&](int stage) {
            ends[pass].push_back({stage, play_fixture::GameStateHash()});
        }));
        EXPECT_EQ(p.stagesCleared.size(), static_cast<size_t>(DEMO_STAGES_CLEARED));
        // The difficulty, then for each stage the demo plays its seven skill levels and one
        // byte a frame: played to the end.
        const int logFrames = static_cast<int>(datagen::DemoReplayBytes().size()) - 1 - 7 * DEMO_STAGES_CLEARED;
        EXPECT_NEAR(p.playFrames, logFrames, 2);
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[1], ends[2]);
}

}  // namespace
