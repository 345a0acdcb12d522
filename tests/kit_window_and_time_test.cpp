// Kit lifetime, closing the window, and the clock and sleep hooks.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class KitWindow : public testing::Test {
protected:
    // Each test starts the kit fresh and ends it afterwards.
    void SetUp() override { ASSERT_EQ(InitKit(), 0); }
    void TearDown() override { EndKit(); }
};

void PushQuit()
{
    // The event is zeroed so that only its type is set. SDL_PushEvent returns 1 only when the
    // event was queued.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
}

TEST_F(KitWindow, ClosingTheWindowIsStickyUntilTheKitEnds)
{
    EXPECT_EQ(PumpMessages(), 0);
    PushQuit();
    // Once a quit is seen, PumpMessages answers -1 on every call until EndKit. A new InitKit
    // clears it.
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(PumpMessages(), -1) << "a caller that ignored one result still sees it";
    EndKit();
    ASSERT_EQ(InitKit(), 0);
    EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(KitWindow, CloseRequestTakesTheSamePath)
{
    // A close request must reach the same sticky -1 as a quit event.
    KitRequestClose();
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(PumpMessages(), -1);
}

TEST_F(KitWindow, SettingsMadeBeforeAndAfterStartAreAccepted)
{
    // The kit is ended first so that these settings are made while it is not running, and each
    // must still answer 0.
    EndKit();
    EXPECT_EQ(SetWindowCaption("TALVORIN"), 0);
    EXPECT_EQ(SetWindowIconResource(101), 0);
    EXPECT_EQ(ChangeWindowMode(1), 0);
    EXPECT_EQ(SetScreenMode(1024, 768, 32, 60), 0);
    ASSERT_EQ(InitKit(), 0);
    uint8_t rgba[4];
    // The pixel (1023, 767) can be read only if the back buffer is at least 1024x768, which shows
    // the mode chosen before start was used.
    EXPECT_EQ(KitReadPixel(KIT_BACK_BUFFER, 1023, 767, rgba), 0) << "screen mode chosen before start";
    EXPECT_EQ(SetWindowCaption("TALVORIN"), 0);
    EXPECT_EQ(SetWindowResizable(1, 1), 0);
    EXPECT_EQ(ChangeWindowMode(0), 0);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(ChangeWindowMode(1), 0);
    EXPECT_EQ(SetScreenMode(640, 480, 32, 60), 0);
    EXPECT_EQ(PresentFrame(), 0);
}

TEST(KitPresent, PictureIsScaledToFitKeepingItsShapeAndCentred)
{
    struct Case {
        int outW, outH, picW, picH;
        SDL_Rect expected;
    };
    // Each rectangle is the largest size of the picture's shape that fits, centred. For 640x480 on
    // 2560x1440 the height limits the scale to 3, giving 1920x1440 at x 320. For 1280x720 on
    // 1366x768 the width is 1365, leaving an x offset of 0.
    const Case cases[] = {
        {200, 200, 100, 50, {0, 50, 200, 100}},         // bars above and below
        {400, 100, 100, 50, {100, 0, 200, 100}},        // bars left and right
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},      // same size
        {2560, 1440, 640, 480, {320, 0, 1920, 1440}},   // 4:3 on 16:9
        {1366, 768, 1280, 720, {0, 0, 1365, 768}},      // not quite 16:9
        {0, 0, 640, 480, {0, 0, 0, 0}},                 // minimised
    };
    for (const Case& c : cases) {
        const SDL_Rect got = kit::LetterboxRect(c.outW, c.outH, c.picW, c.picH);
        EXPECT_TRUE(SDL_RectEquals(&got, &c.expected))
            << c.outW << "x" << c.outH << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

TEST(KitClock, MillisecondsAreThirtyOneBitsAndTheHookReplacesTheClock)
{
    // The hook returns 0x80000005 and GetMillis answers 5, so only the low 31 bits are kept.
    // Passing nullptr restores the real clock.
    KitSetClockForTesting([] { return static_cast<int>(0x80000005u); });
    EXPECT_EQ(GetMillis(), 5);
    KitSetClockForTesting([] { return 1234; });
    EXPECT_EQ(GetMillis(), 1234);
    KitSetClockForTesting(nullptr);
    const int now = GetMillis();
    EXPECT_GE(now, 0);
    EXPECT_NE(now, 1234);
}

TEST(KitClock, SleepHookReceivesTheRequestedTime)
{
    std::vector<int> slept;
    KitSetSleepForTesting([&slept](int ms) { slept.push_back(ms); });
    // The hook receives every request, including 0. After it is cleared, the real sleep runs.
    KitSleepMillis(7);
    KitSleepMillis(0);
    KitSetSleepForTesting(nullptr);
    EXPECT_EQ(slept, (std::vector<int>{7, 0}));
    KitSleepMillis(1);   // the real sleep returns
}

TEST(KitClock, LocalDateIsPlausible)
{
    KitDateTime now{};
    ASSERT_EQ(GetLocalDateTime(&now), 0);
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    // The bounds are deliberately loose, and a second of 60 allows a leap second. A null output
    // answers -1.
    EXPECT_LE(now.second, 60);
    EXPECT_EQ(GetLocalDateTime(nullptr), -1);
}

TEST(KitLifetime, CallsBeforeStartFailQuietly)
{
    uint8_t rgba[4];
    // Before InitKit, each call answers -1 except PumpMessages, which answers 0. EndKit also
    // answers -1 because nothing was started.
    EXPECT_EQ(LoadImageFile("anything.png"), -1);
    EXPECT_EQ(CreateOffscreenImage(4, 4, 0), -1);
    EXPECT_EQ(DrawRectangle(0, 0, 4, 4, PackColor(1, 2, 3), 1), -1);
    EXPECT_EQ(DrawTextAt(0, 0, "x", PackColor(1, 2, 3)), -1);
    EXPECT_EQ(SelectDrawTarget(KIT_BACK_BUFFER), -1);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(KitReadPixel(KIT_BACK_BUFFER, 0, 0, rgba), -1);
    EXPECT_EQ(LoadSoundFile("anything.wav"), -1);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(EndKit(), -1);
}

}  // namespace
