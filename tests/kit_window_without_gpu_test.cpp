// The game's window on an X server without a GPU (Xvfb): the picture goes into the window
// system's own image. Left to itself SDL backs the window's surface with a texture of its
// best renderer (OpenGL on Mesa's software rasterizer), which shows the same picture for
// several times the processor's time; a renderer or an OpenGL context made on the game's
// window keeps that rasterizer busy in the same way.
// tests/kit_window_without_gpu_xvfb.sh runs this suite under xvfb-run and sets
// SDL_VIDEODRIVER=x11 and KORVANE_X_SERVER_GIVEN; anywhere else (the suites run headless)
// it is skipped.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The name SDL keeps a window's surface texture under (SDL_video.c): set only while the
// surface is backed by a renderer's texture.
constexpr const char* SDL_SURFACE_TEXTURE_DATA = "_SDL_WindowTextureData";

bool XServerGiven() { return std::getenv("KORVANE_X_SERVER_GIVEN") != nullptr; }

struct WindowCase {
    const char* name;
    const char* rendererAsked;   // SDL_RENDER_DRIVER, or null for SDL's own choice
    int windowed;                // at start
    int width, height;
    bool switchMode;             // full screen and windowed swapped once running
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class KitWindowWithoutGpu : public testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const bool x11 = std::getenv("DISPLAY") != nullptr && driver != nullptr && std::strcmp(driver, "x11") == 0;
        if (!x11) {
            if (XServerGiven()) FAIL() << "no X server to open the window on";
            GTEST_SKIP() << "no X server";
        }
    }
    void TearDown() override
    {
        if (!started_) return;
        EndKit();
        // Back to the kit's defaults for whatever runs next in this process.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        ChangeWindowMode(1);
        SetWindowResizable(0, 1);
        SetWindowIconResource(0);
        SetScreenMode(640, 480, 32, 60);
    }

    // The window opened as the game opens it: settings before the kit starts, then the
    // screen size, and one picture shown.
    void OpenLikeTheGame(const WindowCase& c)
    {
        if (c.rendererAsked != nullptr) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.rendererAsked);
        ChangeWindowMode(c.windowed);
        SetWindowCaption("TALVORIN");
        SetWindowIconResource(101);
        ASSERT_EQ(InitKit(), 0);
        started_ = true;
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        SetWindowResizable(1, 1);
        ASSERT_EQ(SetScreenMode(c.width, c.height, 32, 60), 0);
        ASSERT_EQ(DrawRectangle(0, 0, 64, 64, PackColor(255, 255, 255), 1), 0);
        ASSERT_EQ(PresentFrame(), 0);
        ASSERT_EQ(PumpMessages(), 0);
    }

    void ExpectNoGpuPath(const char* when)
    {
        SCOPED_TRACE(when);
        SDL_Window* window = kit::TheKit().window;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(SDL_GetRenderer(window), nullptr) << "a renderer on the game's window";
        EXPECT_EQ(SDL_GetWindowData(window, SDL_SURFACE_TEXTURE_DATA), nullptr)
            << "the window's surface is a renderer's texture";
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u) << "the game's window was made for OpenGL";
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "an OpenGL context is current";
        EXPECT_NE(SDL_GetWindowSurface(window), nullptr) << "the picture has the window's own image to go to";
    }

    bool started_ = false;
};

TEST_P(KitWindowWithoutGpu, ThePictureGoesToTheWindowSystemsImage)
{
    const WindowCase& c = GetParam();
    OpenLikeTheGame(c);
    if (HasFatalFailure()) return;
    ExpectNoGpuPath("after start-up");
    if (c.switchMode) {
        ASSERT_EQ(ChangeWindowMode(c.windowed ? 0 : 1), 0);
        ASSERT_EQ(PresentFrame(), 0);
        ASSERT_EQ(PumpMessages(), 0);
        ASSERT_EQ(PresentFrame(), 0);
        ExpectNoGpuPath("after the window mode changed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitWindowWithoutGpu,
    testing::Values(WindowCase{"WindowedSdlsChoice", nullptr, 1, 640, 480, false},
                    WindowCase{"FullScreenSdlsChoice", nullptr, 0, 1280, 720, false},
                    WindowCase{"OpenGlAskedFor", "opengl", 1, 1024, 768, true},
                    WindowCase{"SoftwareAskedFor", "software", 0, 1024, 768, true}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
