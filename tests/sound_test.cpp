#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/music.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "tests/kept_game_state.h"
#include "tests/mixer_volumes.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace {

struct StartedSound {
    int sound;
    int playType;
    bool operator==(const StartedSound&) const = default;
};

class SoundTest : public GameStateTest {
protected:
    SoundTest() : folder_(true)
    {
        SetSoundStartWatcherForTesting([this](int sound, int playType) { started_.push_back({sound, playType}); });
        // Requests and cooldowns an earlier test left would play or hold back sounds here.
        for (uint8_t& r : gSeRequest) r = 0;
        for (uint16_t& c : gSeCooldown) c = 0;
        gSeVolume = 100;
    }
    ~SoundTest() override
    {
        SetSoundStartWatcherForTesting(nullptr);
        ReleaseAllAudio();
        for (uint8_t& r : gSeRequest) r = 0;
        for (uint16_t& c : gSeCooldown) c = 0;
        gMusicSet = MUSIC_SET_NONE;
        gSeVolume = 100;
        gMusicVolume = 100;
        gStandardSet = STDSET_NONE;
    }
    // Requests `id` in every one of `frames` frames (twice each) and answers the frames
    // in which it was actually started.
    std::vector<int> FramesPlayed(int16_t id, int frames)
    {
        std::vector<int> played;
        for (int f = 0; f < frames; ++f) {
            started_.clear();
            RequestSoundEffect(0, id);
            RequestSoundEffect(0, id);
            PlayRequestedSoundEffects();
            for (const StartedSound& s : started_) {
                EXPECT_EQ(s.sound, gSeHandles[id]);
                played.push_back(f);
            }
        }
        return played;
    }

    TempFolder folder_;
    KitSession kit_;
    std::vector<StartedSound> started_;
};

// However many ask, a slot plays once a frame; requests during its cooldown are dropped:
// 8 frames for most sounds, 32 for the wall-collapse sounds.
TEST_F(SoundTest, RequestsPlayOncePerFrameAndAreDroppedDuringTheCooldown)
{
    WriteSilentWav("data/se/standard1/hit.wav", 50);
    WriteSilentWav("data/se/kabehoukai0.wav", 50);
    WriteSilentWav("data/se/kabehoukai1.wav", 50);
    WriteSilentWav("data/se/kabehoukai2.wav", 50);
    WriteSilentWav("data/se/jiki/blade.wav", 50);
    gSeVolume = 61;     // the common sounds take it as they load: 255 * 61 / 100 = 155
    LoadCommonSoundEffects();
    ASSERT_GT(gSeHandles[17], 0);
    ASSERT_GT(gSeHandles[14], 0);
    EXPECT_EQ(gSeHandles[18], -1) << "a missing file leaves -1";

    EXPECT_EQ(FramesPlayed(17, 20), (std::vector<int>{0, 8, 16}));
    EXPECT_EQ(PlayingMixerVolumes(), std::vector<int>{155 * MIX_MAX_VOLUME / 255});
    // The three wall-collapse sounds 14-16 and no other keep the long cooldown.
    for (const int16_t id : {13, 14, 15, 16}) {
        const int cooldown = id >= 14 ? 32 : 8;
        EXPECT_EQ(FramesPlayed(id, 40).at(1), cooldown) << "id " << id;
    }

    // A missing file is requested and "played" like any other, and nothing breaks.
    started_.clear();
    RequestSoundEffect(0, 18);
    PlayRequestedSoundEffects();
    EXPECT_EQ(started_, (std::vector<StartedSound>{{-1, KIT_PLAY_BACK}}));
}

TEST_F(SoundTest, SelectorPicksTheStandardSetCopy)
{
    struct Case {
        uint16_t set;
        int selector;
        int16_t id;
        int slot;
    };
    const Case cases[] = {
        {STDSET_2, 1, 18, 34}, {STDSET_2, 2, 18, 18}, {STDSET_1, 1, 18, 18},
        {STDSET_1, 2, 18, 34}, {STDSET_2, 0, 18, 18}, {STDSET_2, 1, 33, 33},
        {STDSET_2, 1, 16, 16}, {STDSET_NONE, 2, 32, 32},
    };
    for (int32_t& h : gSeHandles) h = 1000;   // any non-empty handle
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " selector " << c.selector << " id " << c.id);
        for (uint8_t& r : gSeRequest) r = 0;
        for (uint16_t& cd : gSeCooldown) cd = 0;
        gStandardSet = c.set;
        RequestSoundEffect(c.selector, c.id);
        for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) {
            EXPECT_EQ(gSeRequest[slot], slot == c.slot ? 1 : 0) << "slot " << slot;
        }
    }
    for (int32_t& h : gSeHandles) h = 0;
}

TEST_F(SoundTest, NothingIsRequestedForBadIdsEmptySlotsOrVolumeZero)
{
    gSeHandles[5] = 1000;
    RequestSoundEffect(0, -1);
    RequestSoundEffect(0, 61);
    RequestSoundEffect(0, 6);     // empty slot
    gSeVolume = 0;
    RequestSoundEffect(0, 5);
    for (uint8_t r : gSeRequest) EXPECT_EQ(r, 0);
    // The lowest volume still plays; a request left standing when the volume went to 0
    // does not.
    gSeVolume = 1;
    gSeHandles[7] = 1001;
    RequestSoundEffect(0, 5);
    PlayRequestedSoundEffects();
    EXPECT_EQ(started_, (std::vector<StartedSound>{{1000, KIT_PLAY_BACK}}));
    RequestSoundEffect(0, 7);
    gSeVolume = 0;
    PlayRequestedSoundEffects();
    EXPECT_EQ(started_.size(), 1u);
    gSeHandles[5] = 0;
    gSeHandles[7] = 0;
}

// A stage's slots come from its own table (stage 5 borrows a stage-1 sound), missing files
// leave -1, unused slots stay empty, and freeing empties them all; stage 8 has none.
TEST_F(SoundTest, StageSoundsFillAndFreeTheirSlots)
{
    WriteSilentWav("data/se/stage5/grav.wav", 50);
    WriteSilentWav("data/se/stage1/tenjou_rakka.wav", 2000);
    // The stage's sounds take the effect volume as they load: 255 * 37 / 100 = 94.
    gSeVolume = 37;
    LoadStageSoundEffects(5);
    EXPECT_GT(gSeHandles[49], 0);
    EXPECT_EQ(gSeHandles[50], -1);
    EXPECT_GT(gSeHandles[51], 0);
    for (int slot = 52; slot < SE_SLOT_COUNT; ++slot) EXPECT_EQ(gSeHandles[slot], 0) << slot;

    RequestSoundEffect(0, 51);
    PlayRequestedSoundEffects();
    EXPECT_EQ(IsSoundPlaying(gSeHandles[51]), 1);
    EXPECT_EQ(PlayingMixerVolumes(), std::vector<int>{94 * MIX_MAX_VOLUME / 255});
    StopAllSoundEffects();
    EXPECT_EQ(IsSoundPlaying(gSeHandles[51]), 0);

    const int32_t released = gSeHandles[49];
    LoadStageSoundEffects(8);
    for (int slot = 49; slot < SE_SLOT_COUNT; ++slot) EXPECT_EQ(gSeHandles[slot], 0) << slot;
    EXPECT_EQ(IsSoundPlaying(released), -1) << "the old stage's sound was not released";
}

class MusicTest : public SoundTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"stage01", "boss", "clear", "boss_intro"}) {
            WriteSilentWav(std::string("data/music/") + name + ".ogg", 2000);
        }
        LoadMusicSet(1);
        ASSERT_EQ(gMusicSet, 1);
        for (int slot : {0, 1, 3, 4}) ASSERT_GT(gMusicHandles[slot], 0) << slot;
        ASSERT_EQ(gMusicHandles[2], 0);
    }
};

// The boss slot plays its intro first; the boss loop starts only once the intro is over.
TEST_F(MusicTest, BossTrackStartsAfterItsIntro)
{
    PlayMusic(1);
    EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[4], KIT_PLAY_BACK}}));
    EXPECT_EQ(gIntroPlaying, 1);
    EXPECT_EQ(gMusicSlot, 1);

    started_.clear();
    if (IsSoundPlaying(gMusicHandles[4]) == 1) {
        ChainMusicIntro();
        EXPECT_TRUE(started_.empty()) << "the boss loop started over its intro";
    }
    HaltSound(gMusicHandles[4]);   // the intro reaches its end
    ChainMusicIntro();
    EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[1], KIT_PLAY_LOOP}}));
    EXPECT_EQ(gIntroPlaying, 0);

    started_.clear();
    ChainMusicIntro();
    PlayMusic(1);
    EXPECT_TRUE(started_.empty()) << "the playing slot was started again";

    // The clear tune plays once, with no intro.
    PlayMusic(3);
    EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[3], KIT_PLAY_BACK}}));
    EXPECT_EQ(IsSoundPlaying(gMusicHandles[1]), 0);
}

TEST_F(MusicTest, StopMusicForgetsTheSlotAndResetsFades)
{
    PlayMusic(0);
    EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[0], KIT_PLAY_LOOP}}));
    gMusicFadingSlot = 0;
    for (int i = 0; i < 300; ++i) StepMusicFade(0);
    EXPECT_EQ(gMusicSlotFade[0], 0);
    StepMusicFade(7);   // a slot outside the set is ignored
    StopMusic();
    EXPECT_EQ(gMusicSlot, -1);
    EXPECT_EQ(gMusicSlotFade[0], 255);
    EXPECT_EQ(gMusicFadingSlot, -1);
    EXPECT_EQ(IsSoundPlaying(gMusicHandles[0]), 0);
    // The faded-out track is heard at full level again when it next plays.
    PlayMusic(0);
    EXPECT_EQ(PlayingMixerVolumes(), (std::vector<int>{MIX_MAX_VOLUME}));
}

// Leaving the boss track while its intro still plays, by another track or by a stop,
// silences the intro too, so it cannot run on under the next track.
TEST_F(MusicTest, LeavingTheBossTrackDuringItsIntroHaltsTheIntro)
{
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "StopMusic" : "PlayMusic(0)");
        StopMusic();
        started_.clear();
        PlayMusic(1);
        ASSERT_EQ(IsSoundPlaying(gMusicHandles[4]), 1);
        ASSERT_EQ(gIntroPlaying, 1);
        if (stop) StopMusic();
        else PlayMusic(0);
        EXPECT_EQ(IsSoundPlaying(gMusicHandles[4]), 0);
        EXPECT_EQ(IsSoundPlaying(gMusicHandles[0]), stop ? 0 : 1);
        EXPECT_EQ(gIntroPlaying, 0);
        EXPECT_EQ(gMusicSlot, stop ? -1 : 0);
    }
}

// The cue fading the boss track fades its intro with it, level and sound alike; once the
// cue names another slot, the boss slot and its intro are back at full level.
TEST_F(MusicTest, FadingTheBossTrackFadesItsIntroAlong)
{
    PlayMusic(1);
    ASSERT_EQ(IsSoundPlaying(gMusicHandles[4]), 1);
    gMusicFadingSlot = 1;
    for (int i = 0; i < 100; ++i) StepMusicFade(1);
    EXPECT_EQ(gMusicSlotFade[1], 155);
    EXPECT_EQ(gMusicSlotFade[4], 155);
    EXPECT_EQ(PlayingMixerVolumes(), (std::vector<int>{155 * MIX_MAX_VOLUME / 255})) << "the intro plays at the faded level";

    gMusicFadingSlot = 0;
    StepMusicFade(1);
    EXPECT_EQ(gMusicSlotFade[1], 255);
    EXPECT_EQ(gMusicSlotFade[4], 255);
    EXPECT_EQ(PlayingMixerVolumes(), (std::vector<int>{MIX_MAX_VOLUME}));
}

// A new set replaces the old one whole: the playing track stops and every old sound is
// released, not only dropped from its slot; asking for the set already loaded keeps it.
TEST_F(MusicTest, ANewSetReleasesEveryTrackOfTheOld)
{
    WriteSilentWav("data/music/gameover.ogg", 2000);
    PlayMusic(0);
    ASSERT_EQ(IsSoundPlaying(gMusicHandles[0]), 1);
    const std::vector<int32_t> kept(gMusicHandles, gMusicHandles + MUSIC_SLOT_COUNT);
    LoadMusicSet(1);
    EXPECT_EQ(std::vector<int32_t>(gMusicHandles, gMusicHandles + MUSIC_SLOT_COUNT), kept);
    EXPECT_EQ(IsSoundPlaying(kept[0]), 1) << "loading the same set again stopped its track";

    LoadMusicSet(9);
    EXPECT_EQ(gMusicSet, 9);
    EXPECT_EQ(gMusicSlot, -1);
    for (int slot : {0, 1, 3, 4}) EXPECT_EQ(IsSoundPlaying(kept[slot]), -1) << "slot " << slot << " was not released";
    EXPECT_GT(gMusicHandles[0], 0);
    for (int slot = 1; slot < MUSIC_SLOT_COUNT; ++slot) EXPECT_EQ(gMusicHandles[slot], 0) << slot;
    started_.clear();
    PlayMusic(0);
    EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[0], KIT_PLAY_BACK}})) << "the game-over tune plays once";
}

TEST_F(MusicTest, MusicVolumeZeroLoadsAndPlaysNothing)
{
    gMusicVolume = 0;
    LoadMusicSet(9);
    EXPECT_EQ(gMusicSet, 1);
    PlayMusic(0);
    EXPECT_TRUE(started_.empty());
}

}  // namespace
