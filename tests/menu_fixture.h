// The shell's screens run through their own frame loops, headless, in a fresh working
// folder: default settings, a scripted clock and keyboard, and the sound effects they
// start recorded by slot.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/play_state.h"
#include "kit/kit.h"
#include "core/music.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/option_files.h"
#include "shell/title_menu.h"
#include "shell/win_main.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/menu_script.h"
#include "tests/temp_folder.h"

// A replay file's bytes: the difficulty, level 1 of every skill, then the frame inputs.
inline std::string ReplayFileBytes(int difficulty, const std::string& frames)
{
    return std::string(1, static_cast<char>(difficulty)) + std::string(SKILL_COUNT, '\x01') + frames;
}

class MenuFixture : public GameStateTest {
protected:
    // Handles no kit sound has: starting one does nothing but is seen by the watcher.
    static constexpr int kFakeSoundBase = 1 << 24;

    MenuFixture() : folder_(true)
    {
        StoreSetFolder((folder_.path() / "store").string());
        InitGlobals();
        ReadOptionFiles();
        gRunning = 1;
        gSoftRestart = 0;
        gTitleReturnToConfig = 0;
        gDisplayCursor = 0;
        gFastForwardPhase = 0;
        gFadeLevel = 0;
        gLastFrameMillis = 1000;
        for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) gSeHandles[slot] = kFakeSoundBase + slot;
        for (uint8_t& r : gSeRequest) r = 0;
        for (uint16_t& c : gSeCooldown) c = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
        SetSoundStartWatcherForTesting([this](int sound, int) {
            if (sound >= kFakeSoundBase && sound < kFakeSoundBase + SE_SLOT_COUNT) sounds_.push_back(sound - kFakeSoundBase);
        });
    }
    ~MenuFixture() override
    {
        SetSoundStartWatcherForTesting(nullptr);
        for (int32_t& h : gSeHandles) h = 0;
        ReleaseAllAudio();
        gMusicSet = MUSIC_SET_NONE;
        StoreSetFolder("");
        for (SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                                 SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_X, SDL_SCANCODE_Z})
            SendKey(key, false);
        PumpMessages();
    }

    std::filesystem::path Path(const std::string& relative) const { return folder_.path() / relative; }
    void Put(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories(Path(relative).parent_path());
        PutFile(Path(relative).string(), bytes);
    }
    // The whole program run against the script with drawing off: thousands of frames
    // whose picture is not what is tested.
    int RunProgramUndrawn(int maxFrames)
    {
        script_.Install(clock_, maxFrames);
        KitSetDrawingEnabled(false);
        const int result = WinMain();
        KitSetDrawingEnabled(true);
        return result;
    }
    int CountOf(int slot) const { return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), slot)); }

    TempFolder folder_;
    KitSession kit_;
    ScriptedClock clock_{1000};
    MenuScript script_;
    std::vector<int> sounds_;
};
