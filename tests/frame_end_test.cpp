#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <utility>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "shell/frame_end.h"
#include "core/run_state.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"

namespace {

struct LetterboxCase {
    int screenSize;
    int width, height;
    LetterboxRect rect;
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << "size " << c.screenSize; }

class LetterboxTest : public GameStateTest, public testing::WithParamInterface<LetterboxCase> {};

// The white game picture must fill exactly its rectangle of the back buffer, with black
// bars (if any) above and below.
TEST_P(LetterboxTest, GamePictureFillsItsRectangleOfTheBackBuffer)
{
    const LetterboxCase& c = GetParam();
    const LetterboxRect r = GetLetterboxRect(c.screenSize);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);

    KitSession kit;
    ASSERT_EQ(SetScreenMode(c.width, c.height, 32, 60), 0);
    gScreenSize = static_cast<uint16_t>(c.screenSize);
    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    ASSERT_GT(gGameScreen, 0);
    SelectDrawTarget(gGameScreen);
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(255, 255, 255), 1);
    SelectDrawTarget(KIT_BACK_BUFFER);
    ClearTarget();
    PresentGameScreenScaled();

    auto red = [](int x, int y) {
        uint8_t rgba[4] = {};
        EXPECT_EQ(KitReadPixel(KIT_BACK_BUFFER, x, y, rgba), 0) << x << "," << y;
        return static_cast<int>(rgba[0]);
    };
    const int midX = c.width / 2;
    EXPECT_EQ(red(midX, c.rect.top), 255);
    EXPECT_EQ(red(midX, c.rect.bottom - 1), 255);
    EXPECT_EQ(red(0, c.height / 2), 255);
    EXPECT_EQ(red(c.width - 1, c.height / 2), 255);
    if (c.rect.top > 0) {
        EXPECT_EQ(red(midX, c.rect.top - 1), 0);
        EXPECT_EQ(red(midX, 0), 0);
    }
    if (c.rect.bottom < c.height) {
        EXPECT_EQ(red(midX, c.rect.bottom), 0);
        EXPECT_EQ(red(midX, c.height - 1), 0);
    }
    ReleaseImage(gGameScreen);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenSizes, LetterboxTest,
    testing::Values(LetterboxCase{0, 640, 480, {0, 60, 640, 420}},
                    LetterboxCase{1, 1024, 768, {0, 96, 1024, 672}},
                    LetterboxCase{2, 1280, 800, {0, 40, 1280, 760}},
                    LetterboxCase{3, 1280, 720, {0, 0, 1280, 720}},
                    LetterboxCase{9, 1280, 720, {0, 0, 1280, 720}}));

class FrameEndTest : public GameStateTest {
protected:
    void SetUp() override
    {
        gFastForwardPhase = 0;
        gSoftRestart = 0;
        gFrameMillis = 17;
        gFramePending = 0;
    }
    void TearDown() override
    {
        gFastForwardPhase = 0;
        gSoftRestart = 0;
    }
    KitSession kit_;
};

// The wait ends once 17 ms have passed on the 31-bit counter, also when the deadline lies
// beyond the counter's wrap, and it sleeps through most of the period without passing
// the deadline.
TEST_F(FrameEndTest, HoldsSeventeenMillisecondsAcrossTheCounterWrap)
{
    for (const int start : {1000, 0x7FFFFFFF - 5, 0x7FFFFFFF}) {
        SCOPED_TRACE(start);
        gLastFrameMillis = start;
        ScriptedClock clock(start);
        int latestWake = 0;
        clock.Install([&](int, int) { latestWake = (clock.Now() - start) & 0x7FFFFFFF; });
        EXPECT_TRUE(FinishFrame());
        const int period = (gLastFrameMillis - start) & 0x7FFFFFFF;
        EXPECT_GE(period, 17);
        EXPECT_LE(period, 19);
        EXPECT_LE(latestWake, 17) << "a sleep overran the deadline";
        EXPECT_GE(clock.Slept(), 12) << "the wait spun instead of sleeping";
    }
}

// On a clock read many times a millisecond, as a real one is, the wait ends in the very
// millisecond the period is over: a wait one millisecond long would run the game 6% slow.
TEST_F(FrameEndTest, WaitEndsInTheMillisecondThePeriodIsOver)
{
    for (const int start : {1000, 0x7FFFFFFF - 5, 0x7FFFFFFF}) {
        SCOPED_TRACE(start);
        gLastFrameMillis = start;
        ScriptedClock clock(start, 1);
        clock.Install();
        EXPECT_TRUE(FinishFrame());
        EXPECT_EQ((gLastFrameMillis - start) & 0x7FFFFFFF, 17);
        EXPECT_EQ(clock.Slept(), 16) << "sleeps to the last millisecond and spins only that";
    }
}

// A frame that took longer than the period is shown at once: no sleep, no catching up.
TEST_F(FrameEndTest, LateFrameIsPresentedWithoutWaiting)
{
    gLastFrameMillis = 5000;
    ScriptedClock clock(5000 + 40);
    clock.Install();
    EXPECT_TRUE(FinishFrame());
    EXPECT_EQ(clock.Sleeps(), 0);
    const int period = (gLastFrameMillis - 5000) & 0x7FFFFFFF;
    EXPECT_GE(period, 40);
    EXPECT_LE(period, 43);
}

// While a replay is fast-forwarded nothing is shown, pumped or waited for, so a close is
// noticed only on the next frame whose phase is 0.
TEST_F(FrameEndTest, FastForwardReturnsAtOnceAndNoticesACloseOnlyAtPhaseZero)
{
    gLastFrameMillis = 1000;
    ScriptedClock clock(1005);
    clock.Install();
    KitRequestClose();
    for (uint16_t phase = 1; phase < 8; ++phase) {
        gFastForwardPhase = phase;
        EXPECT_TRUE(FinishFrame());
    }
    EXPECT_EQ(clock.Reads(), 0);
    EXPECT_EQ(clock.Sleeps(), 0);
    EXPECT_EQ(gLastFrameMillis, 1000);

    gFastForwardPhase = 0;
    EXPECT_FALSE(FinishFrame());
    EXPECT_GT(clock.Sleeps(), 0) << "the closing frame is still paced";
    EXPECT_EQ(gFramePending, 1);
}

TEST_F(FrameEndTest, PendingSoftRestartStopsBeforeAnythingIsShown)
{
    gSoftRestart = 1;
    ScriptedClock clock(1000);
    clock.Install();
    EXPECT_FALSE(FinishFrame());
    EXPECT_EQ(clock.Reads(), 0);
    EXPECT_EQ(gFramePending, 0);
}

// The frame rate counts calls and is updated whenever more than a second has passed; the
// first call after start-up already closes an interval.
TEST_F(FrameEndTest, FrameRateCountsFramesPerSecond)
{
    gFpsFrameCount = 0;
    gFpsTime = 0;
    gFps = 0;
    gLastFrameMillis = 5000;
    ScriptedClock clock(5000);
    clock.Install();
    EXPECT_TRUE(FinishFrame());
    EXPECT_EQ(gFps, 1);
    for (int i = 0; i < 80; ++i) {
        FinishFrame();
    }
    EXPECT_GE(gFps, 50);
    EXPECT_LE(gFps, 60);
}

// Each update of the rate holds the frames ended since the one before, itself included,
// and comes with the first frame more than 1000 ms after it: one 1000 ms on does not yet.
TEST_F(FrameEndTest, TheFrameRateIsTheCountSinceTheLastUpdateOnceMoreThanASecondHasPassed)
{
    gLastFrameMillis = 5000;
    ScriptedClock clock(5000, 1);   // reads barely move time: a frame is 17 ms
    clock.Install();
    for (const int apart : {1000, 1001}) {
        SCOPED_TRACE(apart);
        gFpsFrameCount = 6;
        gFps = 0;
        gFpsTime = clock.Now() - apart;
        FinishFrame();
        EXPECT_EQ(gFps, apart > 1000 ? 7 : 0);
    }
    int sinceUpdate = 0, updates = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const int32_t before = gFpsTime;
        FinishFrame();
        ++sinceUpdate;
        if (gFpsTime != before) {
            EXPECT_EQ(gFps, sinceUpdate) << "frame " << frame;
            EXPECT_GT(gFpsTime - before, 1000) << "frame " << frame;
            EXPECT_LE(gFpsTime - before, 1000 + 17) << "frame " << frame;
            EXPECT_EQ(sinceUpdate, 59) << "frame " << frame;
            sinceUpdate = 0;
            ++updates;
        }
    }
    EXPECT_GE(updates, 3);
}

// What the window itself shows: a pixel of its own image, which the picture is copied into
// when a frame is presented.
std::array<int, 3> WindowPixel(int x, int y)
{
    SDL_Surface* s = SDL_GetWindowSurface(kit::TheKit().window);
    EXPECT_NE(s, nullptr);
    if (s == nullptr || x >= s->w || y >= s->h) return {-1, -1, -1};
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Uint32 word = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(word, s->format, &r, &g, &b);
    return {r, g, b};
}

// The frame drawn into the game picture reaches the window, letterboxed, when the frame
// ends; and the game picture is then black edge to edge for the next frame's drawing.
TEST_F(FrameEndTest, TheFrameReachesTheWindowAndTheGamePictureStartsTheNextOneBlack)
{
    // The kit keeps its window settings from whatever ran it before (a whole run makes the
    // window resizable and may leave it full screen): a plain 640x480 window here.
    ChangeWindowMode(1);
    SetWindowResizable(0, 1);
    ASSERT_EQ(SetScreenMode(640, 480, 32, 60), 0);
    gScreenSize = 0;
    ASSERT_EQ(PresentFrame(), 0);   // the window black to begin with
    ASSERT_EQ(WindowPixel(320, 240), (std::array<int, 3>{0, 0, 0}));
    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    ASSERT_GT(gGameScreen, 0);
    SelectDrawTarget(gGameScreen);
    DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(255, 255, 255), 1);
    // A band of one-pixel black and white columns: shrunk 6 to 5, every window pixel of it
    // falls between two columns, so a smoothed picture shows it grey where a blocky one
    // shows pure black or white.
    for (int x = 0; x < GAME_SCREEN_WIDTH; x += 2) DrawRectangle(x, 100, x + 1, 140, PackColor(0, 0, 0), 1);
    gFramePending = 1;
    gLastFrameMillis = 1000;
    ScriptedClock clock(1000);
    clock.Install();
    EXPECT_TRUE(FinishFrame());

    const std::array<int, 3> white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(WindowPixel(320, 240), white) << "the picture's middle";
    EXPECT_EQ(WindowPixel(2, 62), white) << "inside its top-left corner";
    EXPECT_EQ(WindowPixel(637, 417), white) << "inside its bottom-right corner";
    EXPECT_EQ(WindowPixel(320, 30), black) << "the bar above";
    EXPECT_EQ(WindowPixel(320, 450), black) << "the bar below";
    for (int x = 300; x < 306; ++x) {
        const int red = WindowPixel(x, 160)[0];   // game row 120, in the striped band
        EXPECT_GT(red, 20) << "window column " << x << " shows one column, not a blend";
        EXPECT_LT(red, 235) << "window column " << x << " shows one column, not a blend";
    }

    const auto gameSum = [](int x, int y) {
        uint8_t rgba[4] = {1, 1, 1, 1};
        EXPECT_EQ(KitReadPixel(gGameScreen, x, y, rgba), 0);
        return static_cast<int>(rgba[0]) + rgba[1] + rgba[2];
    };
    const std::pair<int, int> spots[] = {{0, 0}, {0, 215}, {0, 431}, {1, 200}, {384, 216}, {767, 0}, {767, 431}, {383, 431}};
    for (const auto& [x, y] : spots) {
        EXPECT_EQ(gameSum(x, y), 0) << "game picture at " << x << ", " << y;
    }
    EXPECT_EQ(gFramePending, 1);
    ReleaseImage(gGameScreen);
}

}  // namespace
