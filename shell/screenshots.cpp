#include "shell/screenshots.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "core/input.h"
#include "core/run_state.h"

uint8_t gScreenShotsOff = 0;

namespace {

std::string ScreenShotPath(int32_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, "ScreenShots/SS%04d.png", static_cast<int>(number));
    return name;
}

}  // namespace

void TakeScreenShot()
{
    if (gScreenShotsOff == 1 || GetButtonFrames(gPadScreenShot) != 1 || gScreenShotNumber < 0) {
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories("ScreenShots", ec);

    // The counter reaches its file only at shut-down, so after a crash it may point at
    // pictures already taken: those are stepped over rather than replaced.
    std::string path = ScreenShotPath(gScreenShotNumber);
    while (fs::exists(path, ec) && gScreenShotNumber < INT32_MAX) {
        gScreenShotNumber += 1;
        path = ScreenShotPath(gScreenShotNumber);
    }
    if (gScreenShotNumber < INT32_MAX) {
        gScreenShotNumber += 1;
    }

    SelectDrawTarget(gShotScreen);
    DrawImageAt(0, 0, gGameScreen, 1);
    SaveDrawScreen(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, path.c_str(), KIT_IMAGE_PNG);
}
