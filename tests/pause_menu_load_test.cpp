// The pause menu's LOAD: a slot of the stage being played restarts that stage from the
// slot, never as a retry from the snapshot of the stage's start.
#include <gtest/gtest.h>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/save_load_screens.h"
#include "shell/save_slot_file.h"
#include "shell/stage_frame_step.h"
#include "shell/win_main.h"
#include "tests/menu_fixture.h"
#include "tests/play_fixture.h"

namespace {

constexpr uint16_t PAUSE_RESTART_ITEM = 1;
constexpr uint16_t PAUSE_LOAD_ITEM = 3;

class PauseMenuLoad : public MenuFixture {
protected:
    ~PauseMenuLoad() override
    {
        gStage = 0;
        gPaused = 0;
        gRetry = 0;
        gSaveSlotLoadedInRun = 0;
    }

    // Confirms a pause item in stage 1 of the fixture and runs the end-reason step.
    void ConfirmPauseItem(uint16_t item)
    {
        play_fixture::StartFixtureRun(PLAYMODE_NORMAL);
        gScore = 900;
        gStageStartScore = 100;
        gPaused = 1;
        gPauseCursor = item;
        SendKey(SDL_SCANCODE_RETURN, true);
        PumpMessages();
        script_.Release(SDL_SCANCODE_RETURN).Tap(SDL_SCANCODE_RETURN);   // the autosave row
        script_.Install(clock_);
        EXPECT_FALSE(RunStageFramePass(FrameEndWithoutWindow));
        EXPECT_EQ(gEndReason, END_RESTART);
        HandleStageEnd(1);
    }
};

TEST_F(PauseMenuLoad, LoadingTheCurrentStageIsNotARetry)
{
    SaveSlotFile slot{};
    ASSERT_TRUE(ParseSaveSlot("2024 1 2 3 4 1 1 5555 0 0 2 3200 3 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n", &slot));
    Put("Option/sav/save00.dat", FormatSaveSlot(slot));
    ConfirmPauseItem(PAUSE_LOAD_ITEM);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gStage, 1);
    EXPECT_EQ(gRetry, 0);
    EXPECT_EQ(gScore, 5555) << "the slot's values stand";
    EXPECT_EQ(gSaveSlotLoadedInRun, 0) << "taken by the end-reason step";
}

TEST_F(PauseMenuLoad, RestartOfTheSameStageStillRetries)
{
    ConfirmPauseItem(PAUSE_RESTART_ITEM);
    EXPECT_EQ(gStage, 1);
    EXPECT_EQ(gRetry, 1);
}

}  // namespace
