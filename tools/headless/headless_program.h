// What the tools that drive the whole program headless share (the autopilot, the soak):
// a scratch working folder whose data/ is a game folder's, and the kit's clock, sleep and
// drawing hooks for one run of WinMain.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace headless {

// A fresh folder under the temporary folder, entered for the run: the program writes its
// options, records, saves and replays there and its store beside them, never into the
// game folder. Removed, and the previous working folder entered again, when it goes.
class ScratchFolder {
public:
    ScratchFolder(const std::string& gameFolder, const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool Ok() const { return ok_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_, previous_;
    bool ok_ = false;
};

// The kit's hooks for one headless run: the dummy video driver, no sound device (nothing
// of the game's state hangs on sound, and a mixer thread would neither survive a fork nor
// leave the run its time), drawing off, and a free-running clock (1 ms a reading, sleeps
// add their length) whose every frame end calls `onFrameEnd`. All put back afterwards.
class KitHooks {
public:
    explicit KitHooks(std::function<void()> onFrameEnd);
    ~KitHooks();
    KitHooks(const KitHooks&) = delete;
    KitHooks& operator=(const KitHooks&) = delete;

private:
    std::string audioDriver_;
};

}  // namespace headless
