// A replay chosen on the replay screen through the whole program: it plays stage 1 of the
// stand-in maps to the end of its log, the program comes back to the title, and the same
// replay chosen again from the list plays fast-forwarded while SHOT is held.
#include <gtest/gtest.h>

#include <string>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/title_menu.h"
#include "shell/win_main.h"
#include "tests/menu_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

using TitleReplayRun = MenuFixture;

constexpr int REPLAY_FRAMES = 240;

TEST_F(TitleReplayRun, AChosenReplayPlaysToItsEndAndCanBeChosenAgainFastForwarded)
{
    ASSERT_GT(datagen::WriteMaps(Path("data").string()), 0);
    Put("replay/NORMAL-000000000pts.rpy", ReplayFileBytes(DIFF_NORMAL, std::string(REPLAY_FRAMES, '\x02')));

    int titlesShown = 0;
    int previous = -1;
    int shownFrames[2] = {0, 0};   // frames of stage 1 shown (paced) in each playback
    script_.OnFrame([&] {
        const int shown = TitleScreenShownForTesting();
        if (shown == TITLE_MAIN && previous == -1) ++titlesShown;
        if (shown == -1 && gPlayMode == PLAYMODE_REPLAY && gStage == 1 && gStageFrame > 0 &&
            (titlesShown == 1 || titlesShown == 2))
            ++shownFrames[titlesShown - 1];
        previous = shown;
    });
    auto inStage = [] { return TitleScreenShownForTesting() == -1 && gStage == 1 && gStageFrame > 5; };
    script_.Tap(SDL_SCANCODE_RETURN, 5)
        .WaitUntil([&] { return titlesShown == 1; }).Wait(120)
        .Taps(SDL_SCANCODE_DOWN, 2).Tap(SDL_SCANCODE_RETURN).Tap(SDL_SCANCODE_RETURN)   // REPLAY, the first file
        .WaitUntil([&] { return titlesShown == 2; }).Wait(120)
        .Taps(SDL_SCANCODE_DOWN, 2).Tap(SDL_SCANCODE_RETURN).Tap(SDL_SCANCODE_RETURN)
        .WaitUntil(inStage).Press(SDL_SCANCODE_Z, 0)                                    // fast-forward
        .WaitUntil([&] { return titlesShown == 3; }).Release(SDL_SCANCODE_Z)
        .Close(5);
    EXPECT_EQ(RunProgramUndrawn(20000), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(titlesShown, 3);
    EXPECT_GE(shownFrames[0], REPLAY_FRAMES - 10) << "every frame of a plain playback is shown";
    EXPECT_GT(shownFrames[1], 0);
    EXPECT_LT(shownFrames[1], shownFrames[0] / 4) << "fast-forward shows one frame in eight";
}

}  // namespace
