// The attract demo through the whole program: left idle, the title starts the demo on
// stage 1 of the stand-in maps, the demo plays until its log runs out, and the program
// comes back to the logo and the title.
#include <gtest/gtest.h>

#include <string>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/title_menu.h"
#include "shell/win_main.h"
#include "tests/menu_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

using TitleDemo = MenuFixture;

TEST_F(TitleDemo, TheDemoStartsWhenIdleAndReturnsToTheTitle)
{
    ASSERT_GT(datagen::WriteMaps(Path("data").string()), 0);
    Put("data/mihon.rpy", ReplayFileBytes(DIFF_NORMAL, std::string(120, '\x02')));   // RIGHT held

    int titlesShown = 0;
    bool demoPlayed = false;
    int previous = -1;
    script_.OnFrame([&] {
        const int shown = TitleScreenShownForTesting();
        if (shown == TITLE_MAIN && previous == -1) ++titlesShown;
        if (shown == -1 && gPlayMode == PLAYMODE_DEMO && gStage == 1 && gStageFrame > 60) demoPlayed = true;
        previous = shown;
    });
    script_.Tap(SDL_SCANCODE_RETURN, 5)   // the logo skipped
        .WaitUntil([&] { return titlesShown == 2; })
        .Close(5);
    EXPECT_EQ(RunProgramUndrawn(12000), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(demoPlayed);
    EXPECT_EQ(titlesShown, 2);
}

// SHOT or WARP pressed while the demo plays ends it in that frame, long before its log
// would run out, and the program goes back to the title.
class TitleDemoEnd : public MenuFixture, public testing::WithParamInterface<SDL_Scancode> {};

TEST_P(TitleDemoEnd, AKeyEndsTheDemo)
{
    ASSERT_GT(datagen::WriteMaps(Path("data").string()), 0);
    Put("data/mihon.rpy", ReplayFileBytes(DIFF_NORMAL, std::string(3000, '\x02')));
    int titlesShown = 0, previous = -1, lastDemoFrame = -1;
    script_.OnFrame([&] {
        const int shown = TitleScreenShownForTesting();
        if (shown == TITLE_MAIN && previous == -1) ++titlesShown;
        if (shown == -1 && gPlayMode == PLAYMODE_DEMO && gStage == 1) lastDemoFrame = gStageFrame;
        previous = shown;
    });
    script_.Tap(SDL_SCANCODE_RETURN, 5)
        .WaitUntil([&] { return lastDemoFrame >= 100; })
        .Tap(GetParam(), 0)
        .WaitUntil([&] { return titlesShown == 2; })
        .Close(5);
    EXPECT_EQ(RunProgramUndrawn(12000), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(titlesShown, 2);
    EXPECT_EQ(lastDemoFrame, 100) << "the key is read after the frame end it went down in: that frame is the last";
}

// The default SHOT and WARP keys.
INSTANTIATE_TEST_SUITE_P(Keys, TitleDemoEnd, testing::Values(SDL_SCANCODE_Z, SDL_SCANCODE_X),
                         [](const testing::TestParamInfo<SDL_Scancode>& info) {
                             return std::string(info.param == SDL_SCANCODE_Z ? "Shot" : "Warp");
                         });

}  // namespace
