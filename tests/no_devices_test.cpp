#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "core/input.h"
#include "core/music.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace {

using NoDevicesTest = GameStateTest;

// A machine without a sound device or a joypad still runs every frame: sounds load or
// fail quietly, requests and music do nothing harmful, and input reads the keyboard.
TEST_F(NoDevicesTest, GameRunsWithoutAudioDeviceOrJoypad)
{
    TempFolder folder(true);
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-audio-device", 1);
    {
        KitSession kit;
        WriteSilentWav("data/se/menu/cursor.wav", 50);
        WriteSilentWav("data/music/titl.ogg", 50);
        LoadCommonSoundEffects();
        LoadStageSoundEffects(2);
        LoadMusicSet(0);
        PlayMusic(0);
        ChainMusicIntro();
        gStage = 1;
        gPlayMode = PLAYMODE_NORMAL;
        gFastForwardPhase = 0;   // every frame paced and shown
        gSoftRestart = 0;
        for (int frame = 0; frame < 20; ++frame) {
            UpdateInput(1, 1);
            RequestSoundEffect(0, 0);
            RequestSoundEffect(1, 20);
            PlayRequestedSoundEffects();
            gLastFrameMillis = GetMillis() - 17;
            EXPECT_TRUE(FinishFrame());
        }
        EXPECT_EQ(GetButtonFrames(4), 0);
        StopMusic();
        FreeStageSoundEffects();
        ReleaseAllAudio();
    }
    if (previous != nullptr) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
