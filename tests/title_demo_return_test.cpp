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

}  // namespace
