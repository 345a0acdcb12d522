/*
 * ScratchFolder makes a unique temporary folder with mkdtemp, links its data to the game folder's
 * data, enters it and points the store there. Its destructor clears the store folder, goes back to
 * the old working folder and removes the scratch folder. KitHooks sets the dummy video driver and
 * a no-device audio driver, turns drawing off, and installs a clock and a sleep that share
 * gClockMicros. On destruction it removes those hooks and restores the audio variable.
 */
#include "tools/headless/headless_program.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>

#include "kit/kit.h"
#include "store/steam_api.h"

namespace headless {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& gameFolder, const char* prefix)
{
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (std::string(prefix) + "-XXXXXX")).string();
    // On failure path_ and previous_ stay empty and ok_ stays false, so the destructor neither
    // moves nor removes anything.
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    previous_ = fs::current_path(ec);
    fs::create_directory_symlink(fs::absolute(fs::path(gameFolder) / "data", ec), path_ / "data", ec);
    if (ec) return;
    fs::current_path(path_, ec);
    ok_ = !ec;
    StoreSetFolder((path_ / "store").string());
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    StoreSetFolder("");
    if (!previous_.empty()) fs::current_path(previous_, ec);
    if (!path_.empty()) fs::remove_all(path_, ec);
}

namespace {
uint64_t gClockMicros = 1'000'000;
}

KitHooks::KitHooks(std::function<void()> onFrameEnd)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (const char* audio = std::getenv("SDL_AUDIODRIVER")) audioDriver_ = audio;
    setenv("SDL_AUDIODRIVER", "korvane-none", 1);
    gClockMicros = 1'000'000;
    KitSetClockForTesting([] {
        const int now = static_cast<int>((gClockMicros / 1000u) & 0x7FFFFFFFu);
        gClockMicros += 1000u;
        return now;
    });
    KitSetSleepForTesting([onFrameEnd = std::move(onFrameEnd)](int millis) {
        // A sleep advances the clock by its full length and then runs the frame-end callback.
        if (millis > 0) gClockMicros += static_cast<uint64_t>(millis) * 1000u;
        onFrameEnd();
    });
    KitSetDrawingEnabled(false);
}

KitHooks::~KitHooks()
{
    KitSetClockForTesting(nullptr);
    KitSetSleepForTesting(nullptr);
    KitSetDrawingEnabled(true);
    if (audioDriver_.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", audioDriver_.c_str(), 1);
}

}  // namespace headless
