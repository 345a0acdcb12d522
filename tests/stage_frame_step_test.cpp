#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "core/image_tables.h"
#include "core/sound_effects.h"
#include "playfield/draw_helpers.h"
#include "shell/stage_frame_step.h"
#include "tests/image_fixture.h"
#include "tests/kit_session.h"
#include "tests/play_fixture.h"
#include "tests/scripted_play_fixture.h"
#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace {

using namespace play_fixture;

constexpr int32_t RIGHT = INPUT_RIGHT;
constexpr int32_t WARP = INPUT_WARP;

// Passes driven by a scripted log: playback sets the buttons from it, byte by byte.
class StageFrameStepTest : public ScriptedPlayTest {};

// Aiming costs 20 a frame; the first aiming frame after a play frame also pays 640 for
// starting the warp.
TEST_F(StageFrameStepTest, WarpCostsSixHundredSixtyThenTwentyAFrame)
{
    gSkillPowers[SKILL_WARP] = 0;
    Play(std::vector<int32_t>(10, 0));
    Play({WARP});
    ASSERT_EQ(gWarpAiming, 1);
    EXPECT_EQ(gWarpGauge, 6400);
    const int32_t frame = gStageFrame;
    Play({WARP});
    EXPECT_EQ(gWarpGauge, 6400 - 660);
    Play({WARP});
    EXPECT_EQ(gWarpGauge, 6400 - 680);
    EXPECT_EQ(gStageFrame, frame) << "the game stands still while aiming";
    EXPECT_EQ(gWarpAimFrames, 2);
    Play({0});
    EXPECT_EQ(gWarpGauge, 6400 - 700) << "the releasing frame is an aiming frame too";
    EXPECT_EQ(gWarpAiming, 0);
    EXPECT_EQ(gWarping, 1);
    Play({0});
    EXPECT_EQ(gWarping, 0);
    EXPECT_EQ(gWarpDrain, 640);
}

// The black a stage starts under lifts by 8 a frame, aiming frames included, and stops
// at clear rather than passing it.
TEST_F(StageFrameStepTest, TheStartFadeLiftsEightAFrameWhileAimingTooAndStopsAtNothing)
{
    ASSERT_EQ(gFadeLevel, 255);
    Play(0, 10);
    EXPECT_EQ(gFadeLevel, 255 - 80);
    Play({WARP});
    ASSERT_EQ(gWarpAiming, 1);
    Play({WARP, WARP});
    EXPECT_EQ(gFadeLevel, 255 - 104) << "two aiming frames";
    Play({0});
    ASSERT_EQ(gWarpAiming, 0);
    EXPECT_EQ(gFadeLevel, 255 - 112) << "the releasing frame is an aiming frame too";
    Play(0, 17);
    EXPECT_EQ(gFadeLevel, 7);
    Play({0});
    EXPECT_EQ(gFadeLevel, 0) << "7 left goes straight to clear";
    Play({0});
    EXPECT_EQ(gFadeLevel, 0);
}

TEST_F(StageFrameStepTest, GaugeBelowTheFirstFrameCostIsEmptiedAndTheWarpReleasedAtOnce)
{
    gSkillPowers[SKILL_WARP] = 0;
    gWarpGauge = 650;
    Play(std::vector<int32_t>(10, 0));
    Play({WARP});
    ASSERT_EQ(gWarpAiming, 1);
    Play({WARP | RIGHT});
    EXPECT_EQ(gWarpGauge, 0);
    EXPECT_EQ(gWarpAiming, 0);
    EXPECT_EQ(gPlayerX, -160.0 + 5.0) << "the ship lands where the aim point got to";
}

// A warp leaves a slash only when it covered at least 96 pixels; the shockwave and the
// decoy come with every warp.
TEST_F(StageFrameStepTest, SlashOnlyPastNinetySixPixels)
{
    for (int aimFrames : {19, 20}) {
        SetUp();
        Play(std::vector<int32_t>(10, 0));
        Play({WARP});
        const double startMapX = gPlayerMapX;
        Play(std::vector<int32_t>(static_cast<size_t>(aimFrames), WARP | RIGHT));
        Play({0});
        EXPECT_DOUBLE_EQ(gPlayerMapX - startMapX, 5.0 * aimFrames);
        EXPECT_EQ(gPlayerShots.state[SLASH_SLOT_FIRST] != SHOT_FREE, aimFrames == 20) << aimFrames << " aiming frames";
        EXPECT_EQ(gPlayerShots.kind[SHOCKWAVE_SLOT_FIRST], SHOT_KIND_SHOCKWAVE);
        EXPECT_EQ(gDecoyOut, 120);
        EXPECT_EQ(gWarpOriginX, -160.0);
    }
    EXPECT_EQ(gPlayerShots.kind[SLASH_SLOT_FIRST], SHOT_KIND_STRONG_SLASH) << "SLASH 4 is the strong slash";
    EXPECT_EQ(gPlayerShots.level[SLASH_SLOT_FIRST], 1);
}

// The warp's own shots take the kind and level of their skill: SLASH and SHOCK 1-3 the plain
// slash and shockwave at that level, 4-5 the strong ones at level 1-2, each in the first
// slot of its own range; none at level 0. Letting go asks for the warp sound.
TEST_F(StageFrameStepTest, TheWarpLeavesTheSlashAndShockwaveOfItsSkillLevels)
{
    struct Case {
        int16_t level;
        int32_t slashKind, shockKind, shotLevel;
    };
    const Case cases[] = {
        {0, -1, -1, 0},
        {1, SHOT_KIND_SLASH, SHOT_KIND_SHOCKWAVE, 1},
        {3, SHOT_KIND_SLASH, SHOT_KIND_SHOCKWAVE, 3},
        {4, SHOT_KIND_STRONG_SLASH, SHOT_KIND_STRONG_SHOCKWAVE, 1},
        {5, SHOT_KIND_STRONG_SLASH, SHOT_KIND_STRONG_SHOCKWAVE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SLASH and SHOCK " << c.level);
        SetUp();
        gSeVolume = 100;
        gSeHandles[3] = 1000;   // any non-empty handle
        Play(std::vector<int32_t>(10, 0));
        gSkillPowers[SKILL_SLASH] = c.level;
        gSkillPowers[SKILL_SHOCK] = c.level;
        Play({WARP});
        Play(std::vector<int32_t>(20, WARP | RIGHT));
        EXPECT_EQ(gSeCooldown[3], 0);
        Play({0});
        EXPECT_EQ(gSeRequest[3], 1) << "the warp sound";
        for (const auto& [first, last, kind] : {std::tuple{SLASH_SLOT_FIRST, SLASH_SLOT_LAST, c.slashKind},
                                                std::tuple{SHOCKWAVE_SLOT_FIRST, SHOCKWAVE_SLOT_LAST, c.shockKind}}) {
            for (int32_t slot = first; slot <= last; ++slot) {
                if (slot == first && kind >= 0) {
                    EXPECT_NE(gPlayerShots.state[slot], SHOT_FREE) << "slot " << slot;
                    EXPECT_EQ(gPlayerShots.kind[slot], kind) << "slot " << slot;
                    EXPECT_EQ(gPlayerShots.level[slot], c.shotLevel) << "slot " << slot;
                } else {
                    EXPECT_EQ(gPlayerShots.state[slot], SHOT_FREE) << "slot " << slot;
                }
            }
        }
        gSeHandles[3] = 0;
    }
}

// The slash a warp leaves cuts an enemy on its way once, with the power of its level:
// 320, 450, 600 for SLASH 1-3, 770 and 960 for the strong slash of SLASH 4-5.
TEST_F(StageFrameStepTest, SlashCutsAnEnemyOnItsWayWithThePowerOfItsLevel)
{
    const uint32_t powers[] = {320, 450, 600, 770, 960};
    for (int16_t level = 1; level <= 5; ++level) {
        SCOPED_TRACE(testing::Message() << "SLASH " << level);
        SetUp();
        Play(std::vector<int32_t>(10, 0));
        gSkillPowers[SKILL_SLASH] = level;
        gSkillPowers[SKILL_SHOCK] = 0;
        Enemy* e = AllocEnemy(0, 64 + 18);   // band 2, a type that does nothing by itself
        ASSERT_NE(e, nullptr);
        e->state = ENEMY_ACTIVE;
        e->mapX = gPlayerMapX + 50.0;
        e->mapY = gPlayerMapY;
        e->hitRadius[0] = 12;
        e->hitPoints = 10000;
        e->cullMargin = -1.0;
        Play({WARP});
        Play(std::vector<int32_t>(20, WARP | RIGHT));
        Play(std::vector<int32_t>(4, 0));
        EXPECT_EQ(10000 - e->hitPoints, static_cast<int32_t>(powers[level - 1]));
    }
}

TEST_F(StageFrameStepTest, DecoyAlreadyOutKeepsItsPlaceOnTheNextWarp)
{
    Play(std::vector<int32_t>(10, 0));
    Play({WARP});
    Play({WARP | RIGHT, WARP | RIGHT, 0});
    ASSERT_GT(gDecoyOut, 0);
    Play({0, 0, 0, 0});
    Play({WARP});
    Play({WARP | RIGHT});
    const double decoyX = gDecoyX;
    ASSERT_NE(decoyX, gPlayerX);
    Play({0});
    EXPECT_EQ(gDecoyX, decoyX) << "the decoy does not jump to the ship";
    EXPECT_EQ(gDecoyOut, 120) << "its time is";
}

// Dying while aiming releases the warp in the next aiming frame.
TEST_F(StageFrameStepTest, DeathReleasesTheWarp)
{
    Play(std::vector<int32_t>(10, 0));
    Play({WARP});
    gDeathTimer = 1;
    Play({WARP});
    EXPECT_EQ(gWarpAiming, 0);
}

TEST_F(StageFrameStepTest, ClearTimerEndsTheStageOrTheRun)
{
    struct Case {
        uint16_t stage;
        uint16_t playMode;
        uint8_t practice;
        uint16_t nextStage;
        int32_t endReason;
    };
    const Case cases[] = {
        {1, PLAYMODE_REPLAY, 0, 2, END_NONE},
        {8, PLAYMODE_REPLAY, 0, 0, END_GAME_END},
        {3, PLAYMODE_DEMO, 0, 0, END_GAME_END},
        {2, PLAYMODE_DEMO, 0, 3, END_NONE},
        {4, PLAYMODE_REPLAY, 1, 4, END_GAME_END},
    };
    for (const Case& c : cases) {
        SetUp();
        gStage = c.stage;
        gPlayMode = c.playMode;
        gPractice = c.practice;
        gStageCleared = 1;
        gStageClearTimer = 9998;
        gReplayLog = {1, 0, 0, 0};
        gReplayPos = 1;
        // The stage ends only once the timer has passed 9999.
        EXPECT_TRUE(RunStageFramePass(FrameEndWithoutWindow));
        EXPECT_EQ(gStageClearTimer, 9999);
        EXPECT_EQ(gStageEnd, 0);
        EXPECT_EQ(gStage, c.stage);
        EXPECT_FALSE(RunStageFramePass(FrameEndWithoutWindow));
        EXPECT_EQ(gStageEnd, 1);
        EXPECT_EQ(gStage, c.nextStage) << "stage " << c.stage;
        EXPECT_EQ(gEndReason, c.endReason) << "stage " << c.stage;
        gPractice = 0;
    }
}

TEST_F(StageFrameStepTest, ClearTimerCountsOnlyWhileTheShipLives)
{
    gStageCleared = 1;
    Play({0, 0, 0});
    EXPECT_EQ(gStageClearTimer, 3);
    gDeathTimer = 5;
    Play({0});
    EXPECT_EQ(gStageClearTimer, 0);
}

// The kit up (sounds, pictures) and a working folder with the result picture in it.
class ResultScreenStartTest : public StageFrameStepTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteSolidPng("data/result.png", 96, 48, Rgba{10, 20, 30, 255}));
        WriteSilentWav("effect.wav", 3000);
        StageFrameStepTest::SetUp();
    }
    static constexpr int kEffectSlot = 40;
    KitSession kit_;
    TempFolder folder_{true};
};

// The frame that brings the clear timer to 240 begins the result screen: the effects
// still sounding stop, and the result picture is loaded, in place of one an earlier
// clear of the stage left.
TEST_F(ResultScreenStartTest, TheFrameThatReachesTheResultScreenStopsTheEffectsAndLoadsItsPicture)
{
    const int effect = LoadSoundFile("effect.wav");
    ASSERT_GT(effect, 0);
    gSeHandles[kEffectSlot] = effect;
    StartSound(effect, KIT_PLAY_LOOP);
    const int earlier = LoadImageFile("data/result.png", 0);
    ASSERT_GT(earlier, 0);
    gResultImage = earlier;
    gStageCleared = 1;
    gStageClearTimer = RESULT_SCREEN_TIMER - 2;

    Play({0});
    ASSERT_EQ(gStageClearTimer, RESULT_SCREEN_TIMER - 1);
    EXPECT_EQ(IsSoundPlaying(effect), 1) << "nothing stops before 240";
    EXPECT_EQ(gResultImage, earlier);

    Play({0});
    ASSERT_EQ(gStageClearTimer, RESULT_SCREEN_TIMER);
    EXPECT_EQ(IsSoundPlaying(effect), 0);
    int width = 0, height = 0;
    EXPECT_EQ(GetImageSize(gResultImage, &width, &height), 0);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 48);
    EXPECT_NE(gResultImage, earlier);
    EXPECT_EQ(GetImageSize(earlier, &width, &height), -1) << "the earlier picture is let go";

    const int loaded = gResultImage;
    Play({0, 0});
    EXPECT_EQ(gResultImage, loaded) << "loaded once, at 240 only";
}

TEST_F(StageFrameStepTest, PlaybackEndsWhenTheLogRunsOut)
{
    gReplayLog = {1, 0, 0, 0};
    gReplayPos = 1;
    EXPECT_TRUE(RunStageFramePass(FrameEndWithoutWindow));
    EXPECT_TRUE(RunStageFramePass(FrameEndWithoutWindow));
    EXPECT_FALSE(RunStageFramePass(FrameEndWithoutWindow));
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(gRunning, 1);
}

// The pass that plays the last byte of the log and also ends its stage: an end of the run
// (GAME END) is kept, so the replay shows it; a stage that leads on ends the replay there,
// without playing the next stage.
TEST_F(StageFrameStepTest, TheLastBytesStageEndGoesBeforeTheLogRunningOutOnlyWhenItEndsTheRun)
{
    struct Case {
        uint16_t stage;
        uint16_t playMode;
        uint8_t practice;
        int32_t clearTimer;
        uint16_t nextStage;
        int32_t endReason;
    };
    const Case cases[] = {
        {8, PLAYMODE_REPLAY, 0, 9999, 0, END_GAME_END},
        {3, PLAYMODE_DEMO, 0, 9999, 0, END_GAME_END},
        {4, PLAYMODE_REPLAY, 1, 9999, 4, END_GAME_END},
        {1, PLAYMODE_REPLAY, 0, 9999, 0, END_NONE},
        {8, PLAYMODE_REPLAY, 0, 9000, 0, END_NONE},
    };
    for (const Case& c : cases) {
        SetUp();
        gStage = c.stage;
        gPlayMode = c.playMode;
        gPractice = c.practice;
        gStageCleared = 1;
        gStageClearTimer = c.clearTimer;
        gReplayLog = {1, 0};
        gReplayPos = 1;
        EXPECT_FALSE(RunStageFramePass(FrameEndWithoutWindow)) << "stage " << c.stage;
        EXPECT_EQ(gStageEnd, 1);
        EXPECT_EQ(gStage, c.nextStage) << "stage " << c.stage << " practice " << int(c.practice);
        EXPECT_EQ(gEndReason, c.endReason) << "stage " << c.stage << " timer " << c.clearTimer;
        EXPECT_EQ(gRunning, 1);
        gPractice = 0;
    }
}

// The aiming frame that plays the last byte is played whole: the aim point moves, the
// gauge pays, and a WARP let go releases the warp, before the replay ends.
TEST_F(StageFrameStepTest, AnAimingFrameThatPlaysTheLastByteIsPlayedWhole)
{
    gSkillPowers[SKILL_WARP] = 0;
    Play(std::vector<int32_t>(10, 0));
    Play({WARP});
    ASSERT_EQ(gWarpAiming, 1);
    const double targetX = gWarpTargetX;

    gReplayLog = {1, WARP | RIGHT};
    gReplayPos = 1;
    EXPECT_FALSE(RunStageFramePass(FrameEndWithoutWindow));
    EXPECT_EQ(gWarpGauge, 6400 - 660);
    EXPECT_GT(gWarpTargetX, targetX);
    EXPECT_EQ(gWarpAiming, 1);

    gStage = 1;
    gStageEnd = 0;
    gReplayLog = {1, 0};
    gReplayPos = 1;
    EXPECT_FALSE(RunStageFramePass(FrameEndWithoutWindow));
    EXPECT_EQ(gWarpAiming, 0) << "WARP let go in the last byte releases the warp";
    EXPECT_EQ(gWarping, 1);
    EXPECT_EQ(gStage, 0);
}

TEST_F(StageFrameStepTest, ClosedWindowEndsTheProgram)
{
    gReplayLog = {1, 0, 0};
    gReplayPos = 1;
    EXPECT_FALSE(RunStageFramePass([] { return false; }));
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(gStage, 0);
}

// The play field is drawn clipped to its own 768 x 384, whatever clip the overlays of the
// frame before left: a picture reaching past the field's bottom edge leaves the status
// strip's rows untouched. The ship's recoil part is a solid column taller than the picture.
class PlayFieldClipTest : public StageFrameStepTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteSolidPng("column.png", 8, 900, Rgba{40, 200, 90, 255}));
        StageFrameStepTest::SetUp();
        gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
        ASSERT_GT(gGameScreen, 0);
        gShipImages[17] = LoadImageFile("column.png", 0);
        ASSERT_GT(gShipImages[17], 0);
        gStatusFrameImage = 0;
    }
    void TearDown() override
    {
        ReleaseImage(gShipImages[17]);
        ReleaseImage(gGameScreen);
        gShipImages[17] = 0;
        gGameScreen = 0;
        StageFrameStepTest::TearDown();
    }
    KitSession kit_;
    TempFolder folder_{true};
};

TEST_F(PlayFieldClipTest, ThePlayFieldDrawsNothingBelowItsBottomEdge)
{
    SelectDrawTarget(gGameScreen);
    Play({0});   // the overlays leave the whole picture as the clip
    SelectDrawTarget(gGameScreen);
    SetClipRect(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
    gFadeLevel = 0;
    Play({0});
    const int x = MapPixelX(gPlayerMapX);
    const Rgba green{40, 200, 90, 255};
    EXPECT_EQ(ReadPixel(gGameScreen, x, 383), green) << "the column is drawn down to the field's last row";
    for (int y : {384, 400, 431}) EXPECT_NE(ReadPixel(gGameScreen, x, y), green) << "row " << y;
}

// Recording through the real input: the pass that opens the pause menu plays no frame
// and keeps no byte; the pass whose toggle closes it plays a frame and keeps one; a
// RESUME plays none, and the SHOT still held after it is kept as released.
class PauseRecordingTest : public GameStateTest {
protected:
    void SetUp() override { StartFixtureRun(PLAYMODE_NORMAL); }
    void TearDown() override
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        PumpMessages();
        UpdateInput(0, 1);
        gStage = 0;
        gPaused = 0;
        gShotHeldAfterPause = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }
    void Pass(std::vector<SDL_Scancode> keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
        RunStageFramePass(FrameEndWithoutWindow);
    }

    KitSession kit_;
    std::vector<SDL_Scancode> held_;
};

TEST_F(PauseRecordingTest, LogHoldsOneByteForEveryFramePlayed)
{
    for (int i = 0; i < 5; ++i) Pass({});
    ASSERT_EQ(gReplayLog.size(), 6u);
    const int32_t frame = gStageFrame;

    Pass({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(gPaused, 1);
    EXPECT_EQ(gReplayLog.size(), 6u);
    Pass({});
    Pass({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(gPaused, 0);
    EXPECT_EQ(gStageFrame, frame + 1) << "closing by the toggle plays a frame";
    EXPECT_EQ(gReplayLog.size(), 7u);
    EXPECT_EQ(gReplayPos, 7);

    Pass({});
    Pass({SDL_SCANCODE_ESCAPE});
    Pass({SDL_SCANCODE_Z});    // RESUME with SHOT, which stays held
    EXPECT_EQ(gPaused, 0);
    EXPECT_EQ(gShotHeldAfterPause, 1);
    EXPECT_EQ(gReplayLog.size(), 8u);
    Pass({SDL_SCANCODE_Z});
    EXPECT_EQ(gReplayLog.size(), 9u);
    EXPECT_EQ(gReplayLog.back() & INPUT_SHOT, 0) << "held SHOT that cannot fire is kept as released";
    EXPECT_EQ(gPlayerShots.state[4], SHOT_FREE) << "no volley after RESUME until SHOT is let go";

    // Once the result screen shows, the pause key is refused and its pass is an ordinary
    // played frame that keeps its byte.
    Pass({});
    ASSERT_EQ(gReplayLog.size(), 10u);
    gStageCleared = 1;
    gStageClearTimer = 240;
    Pass({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(gPaused, 0);
    EXPECT_EQ(gReplayLog.size(), 11u);
    EXPECT_EQ(gReplayPos, 11);
    gStageCleared = 0;
    gStageClearTimer = 0;
}

// The pause menu through its keys: each key pressed in one pass and let go in the next,
// the state read in the pass of the last press.
struct PauseCase {
    const char* name;
    int16_t stage;
    uint8_t practice;
    int32_t clearTimer;   // -1: the stage is not cleared
    std::vector<SDL_Scancode> taps;
    uint8_t paused;
    uint16_t cursor;
    int32_t stageEnd;
    uint16_t stageAfter;
    int32_t endReason;
    uint8_t shotHeld;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseMenuKeysTest : public PauseRecordingTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMenuKeysTest, KeysOpenMoveAndConfirm)
{
    const PauseCase& c = GetParam();
    gStage = static_cast<uint16_t>(c.stage);
    gPractice = c.practice;
    Pass({});
    if (c.clearTimer >= 0) {
        gStageCleared = 1;
        gStageClearTimer = c.clearTimer;
    }
    for (size_t i = 0; i < c.taps.size(); ++i) {
        if (i > 0) Pass({});
        Pass({c.taps[i]});
    }
    EXPECT_EQ(gPaused, c.paused);
    EXPECT_EQ(gPauseCursor, c.cursor);
    EXPECT_EQ(gStageEnd, c.stageEnd);
    EXPECT_EQ(gStage, c.stageAfter);
    EXPECT_EQ(gEndReason, c.endReason);
    EXPECT_EQ(gShotHeldAfterPause, c.shotHeld);
    gPractice = 0;
    gStageCleared = 0;
    gStageClearTimer = 0;
    gStageEnd = 0;
    gEndReason = END_NONE;
}

constexpr SDL_Scancode ESC = SDL_SCANCODE_ESCAPE, KEY_UP = SDL_SCANCODE_UP, KEY_DOWN = SDL_SCANCODE_DOWN,
                       ENTER = SDL_SCANCODE_RETURN;

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseMenuKeysTest,
    testing::Values(
        PauseCase{"OpensOnTheFirstItem", 1, 0, -1, {ESC}, 1, 0, 0, 1, END_NONE, 0},
        PauseCase{"EscapeAgainCloses", 1, 0, -1, {ESC, ESC}, 0, 0, 0, 1, END_NONE, 0},
        PauseCase{"RefusedInTheEnding", 8, 0, -1, {ESC}, 0, 0, 0, 8, END_NONE, 0},
        PauseCase{"OpensJustBeforeTheResultScreen", 1, 0, 239, {ESC}, 1, 0, 0, 1, END_NONE, 0},
        PauseCase{"RefusedOnceTheResultScreenBegins", 1, 0, 240, {ESC}, 0, 0, 0, 1, END_NONE, 0},
        PauseCase{"NormalRunStopsOnSave", 1, 0, -1, {ESC, KEY_DOWN, KEY_DOWN}, 1, 2, 0, 1, END_NONE, 0},
        PauseCase{"PracticeStepsOverSaveDown", 1, 1, -1, {ESC, KEY_DOWN, KEY_DOWN}, 1, 3, 0, 1, END_NONE, 0},
        PauseCase{"PracticeStepsOverSaveUp", 1, 1, -1, {ESC, KEY_UP, KEY_UP, KEY_UP}, 1, 1, 0, 1, END_NONE, 0},
        PauseCase{"ResumeHoldsFireUntilShotIsLetGo", 1, 0, -1, {ESC, ENTER}, 0, 0, 0, 1, END_NONE, 1},
        PauseCase{"RestartEndsTheStageForARestart", 1, 0, -1, {ESC, KEY_DOWN, ENTER}, 0, 1, 1, 1, END_RESTART, 0},
        PauseCase{"ReturnEndsTheRun", 1, 0, -1, {ESC, KEY_UP, ENTER}, 0, 4, 1, 0, END_NONE, 0}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

}  // namespace
