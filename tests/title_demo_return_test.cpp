// The attract demo through the whole program: left idle, the title starts the demo on
// stage 1 of the stand-in maps, the demo plays until its log runs out, and the program
// comes back to the logo and the title.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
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
    std::string demo(1, static_cast<char>(DIFF_NORMAL));
    demo += std::string(SKILL_COUNT, '\x01');
    demo += std::string(120, '\x02');   // RIGHT held for 120 frames
    Put("data/mihon.rpy", demo);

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
    script_.Install(clock_, 12000);
    KitSetDrawingEnabled(false);   // thousands of frames: the picture is not what is tested
    EXPECT_EQ(WinMain(), 0);
    KitSetDrawingEnabled(true);
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(demoPlayed);
    EXPECT_EQ(titlesShown, 2);
}

}  // namespace
