// Sound handles on the dummy audio driver: WAV and OGG files made here, played once and
// looping, halted, their level, and what bad files and stale handles answer.
#include "kit/kit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = static_cast<int>(kWavFixtureRate);

// Builds a 440 Hz sine at half of full scale, seconds * kRate samples long with the product
// truncated, so every sample lies in -0.5..0.5.
std::vector<float> Tone(double seconds)
{
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / kRate));
    }
    return samples;
}

// Mono Ogg Vorbis through libvorbisenc.
bool WriteOgg(const fs::path& path, const std::vector<float>& samples)
{
    // If the file cannot be opened, nothing reports it until the end: writes to a failed stream do
    // nothing and out.good() then returns false.
    std::ofstream out(path, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    // This is one-channel VBR at quality 0.3. A failure here returns before any other Vorbis or
    // Ogg state exists, so only info needs clearing.
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet packet;
    auto writePage = [&out](const ogg_page& p) {
        out.write(reinterpret_cast<const char*>(p.header), p.header_len);
        out.write(reinterpret_cast<const char*>(p.body), p.body_len);
    };
    // The three Vorbis header packets go into the stream first. The flush below forces them onto
    // their own pages before any audio page is written.
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    const size_t chunk = 1024;
    // Using <= gives one more pass when at equals samples.size(), where count comes out as 0.
    for (size_t at = 0; at <= samples.size(); at += chunk) {
        // This is the samples left, capped at chunk. The inner min stops the subtraction from
        // wrapping once at reaches the end.
        const size_t count = std::min(chunk, samples.size() - std::min(at, samples.size()));
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);   // end of stream
        } else {
            // The encoder hands out one float array per channel. With one channel, only buffer[0]
            // is filled.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                      samples.begin() + static_cast<std::ptrdiff_t>(at + count), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        }
        // Drains every block ready so far through analysis and bitrate management into the Ogg
        // stream. pageout emits only full pages, so leftovers wait for the final flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                }
            }
        }
        // After the zero-count pass has been drained, the loop ends.
        if (count == 0) {
            break;
        }
    }
    // The final flush writes the last partial page, holding whatever packets pageout left behind.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    // State is cleared in the reverse order of its initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out.good();
}

// Waits (a bounded while) for a played-once sound to end on its own.
bool EndsWithin(int sound, int millis)
{
    // Polls every 10 ms, so 5000 allows about 500 checks. An answer of -1 for a bad handle is not
    // 0, so such a handle waits out the bound and returns false.
    for (int waited = 0; waited < millis; waited += 10) {
        if (IsSoundPlaying(sound) == 0) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

// The volume of the one mixer channel now playing (the kit gives each sound its own).
int PlayingChannelVolume()
{
    // Passing -1 reads the channel count without changing it. The volume of the first playing
    // channel is returned, or -1 when none plays; later tests rely on that -1 to show a sound
    // stopped.
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        if (Mix_Playing(ch) != 0) {
            // A volume of -1 reads the channel's volume without setting it.
            return Mix_Volume(ch, -1);
        }
    }
    return -1;
}

class KitSound : public testing::Test {
protected:
    void SetUp() override
    {
        // If start-up fails, the test stops here; gtest still runs TearDown afterwards.
        ASSERT_EQ(InitKit(), 0);
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
        // Each test gets a fresh 0.1 s blip.wav in its own temporary folder.
        WriteWav(folder_ / "blip.wav", Tone(0.1));
    }
    void TearDown() override
    {
        EndKit();
    }
    // Returns the path as a string so that callers can pass c_str() to the kit's C-style calls.
    std::string File(const char* name) const { return (folder_ / name).string(); }

    TempFolder temp_;
    fs::path folder_;
};

TEST_F(KitSound, WavPlaysOnceAndEnds)
{
    const int sound = LoadSoundFile(File("blip.wav").c_str());
    ASSERT_GT(sound, 0);
    // For a valid handle, IsSoundPlaying answers 0 or 1. Here a freshly loaded sound answers 0.
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    ASSERT_EQ(StartSound(sound, KIT_PLAY_BACK), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    EXPECT_TRUE(EndsWithin(sound, 5000));
}

TEST_F(KitSound, OggLoadsAndPlays)
{
    // The Ogg file goes through the same LoadSoundFile call as the WAV files.
    ASSERT_TRUE(WriteOgg(folder_ / "music.ogg", Tone(0.2)));
    const int music = LoadSoundFile(File("music.ogg").c_str());
    ASSERT_GT(music, 0);
    ASSERT_EQ(StartSound(music, KIT_PLAY_BACK), 0);
    EXPECT_EQ(IsSoundPlaying(music), 1);
    EXPECT_TRUE(EndsWithin(music, 5000));
}

TEST_F(KitSound, LoopPlaysUntilHalted)
{
    const int sound = LoadSoundFile(File("blip.wav").c_str());
    ASSERT_EQ(StartSound(sound, KIT_PLAY_LOOP), 0);
    // A played-once sound would have ended by now, so 1 here shows the loop.
    SDL_Delay(400);   // four times its length
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    ASSERT_EQ(HaltSound(sound), 0);
    // The check runs with no wait, so the halt must take effect at once.
    EXPECT_EQ(IsSoundPlaying(sound), 0);
}

TEST_F(KitSound, EachSoundPlaysOnItsOwnAndRestartsFromTheBeginning)
{
    // Two loads of one file give two handles that play and halt independently.
    const int a = LoadSoundFile(File("blip.wav").c_str());
    const int b = LoadSoundFile(File("blip.wav").c_str());
    StartSound(a, KIT_PLAY_LOOP);
    StartSound(b, KIT_PLAY_LOOP);
    EXPECT_EQ(IsSoundPlaying(a), 1);
    EXPECT_EQ(IsSoundPlaying(b), 1);
    HaltSound(a);
    EXPECT_EQ(IsSoundPlaying(a), 0);
    EXPECT_EQ(IsSoundPlaying(b), 1) << "halting one leaves the other";
    // Starting b again in play-back mode must restart it and drop the loop, so it then ends within
    // the bound.
    EXPECT_EQ(StartSound(b, KIT_PLAY_BACK), 0) << "starting a playing sound again";
    EXPECT_EQ(IsSoundPlaying(b), 1);
    EXPECT_TRUE(EndsWithin(b, 5000)) << "the restart dropped the loop";
}

TEST_F(KitSound, ManySoundsEachGetAChannel)
{
    std::vector<int> sounds;
    // Seventy sounds loop at once, far more than SDL_mixer allocates by default, and every start
    // must still succeed.
    for (int i = 0; i < 70; ++i) {
        sounds.push_back(LoadSoundFile(File("blip.wav").c_str()));
        ASSERT_EQ(StartSound(sounds.back(), KIT_PLAY_LOOP), 0);
    }
    for (int sound : sounds) {
        EXPECT_EQ(IsSoundPlaying(sound), 1);
    }
}

TEST_F(KitSound, LevelIsPerSoundClampedAndScaledToTheMixer)
{
    const int sound = LoadSoundFile(File("blip.wav").c_str());
    // Levels 0..255 are clamped and scaled to 0..MIX_MAX_VOLUME (128) with integer division. So
    // 300 gives 128, 128 gives 16384/255 = 64, -4 gives 0, and 51 gives 6528/255 = 25.
    SetSoundLevel(sound, 300);
    StartSound(sound, KIT_PLAY_LOOP);
    EXPECT_EQ(PlayingChannelVolume(), MIX_MAX_VOLUME);
    SetSoundLevel(sound, 128);
    EXPECT_EQ(PlayingChannelVolume(), 128 * MIX_MAX_VOLUME / 255);
    SetSoundLevel(sound, -4);
    EXPECT_EQ(PlayingChannelVolume(), 0);
    SetSoundLevel(sound, 51);
    StartSound(sound, KIT_PLAY_LOOP);
    EXPECT_EQ(PlayingChannelVolume(), 51 * MIX_MAX_VOLUME / 255) << "kept across a restart";
}

TEST_F(KitSound, MissingOrCorruptFilesLoadAsMinusOne)
{
    // Short files that open like the real formats but carry no usable audio. These, and a file
    // that does not exist, must all load as -1.
    std::ofstream(File("broken.wav"), std::ios::binary) << "RIFF\x10\x00\x00\x00WAVEjunkjunk";
    std::ofstream(File("broken.ogg"), std::ios::binary) << "OggS but nothing more";
    EXPECT_EQ(LoadSoundFile(File("absent.wav").c_str()), -1);
    EXPECT_EQ(LoadSoundFile(File("broken.wav").c_str()), -1);
    EXPECT_EQ(LoadSoundFile(File("broken.ogg").c_str()), -1);
}

TEST_F(KitSound, ReleasedAndBadHandlesAnswerMinusOne)
{
    const int sound = LoadSoundFile(File("blip.wav").c_str());
    StartSound(sound, KIT_PLAY_LOOP);
    ASSERT_EQ(ReleaseSound(sound), 0);
    // The released handle, -1 and 0 must each make every call answer -1, a second release
    // included.
    for (int handle : {sound, -1, 0}) {
        EXPECT_EQ(StartSound(handle, KIT_PLAY_BACK), -1);
        EXPECT_EQ(HaltSound(handle), -1);
        EXPECT_EQ(IsSoundPlaying(handle), -1);
        EXPECT_EQ(SetSoundLevel(handle, 10), -1);
        EXPECT_EQ(ReleaseSound(handle), -1);
    }
    EXPECT_EQ(PlayingChannelVolume(), -1) << "releasing stopped it";
    EXPECT_GT(LoadSoundFile(File("blip.wav").c_str()), sound) << "handles are never reused";
}

TEST_F(KitSound, ReleaseAllStopsAndFreesEverySound)
{
    const int a = LoadSoundFile(File("blip.wav").c_str());
    const int b = LoadSoundFile(File("blip.wav").c_str());
    StartSound(a, KIT_PLAY_LOOP);
    // Releasing all sounds stops the one playing and invalidates every handle, including b, which
    // never started.
    ASSERT_EQ(ReleaseAllSounds(), 0);
    EXPECT_EQ(IsSoundPlaying(a), -1);
    EXPECT_EQ(IsSoundPlaying(b), -1);
    EXPECT_EQ(PlayingChannelVolume(), -1);
}

TEST(KitSoundless, NoAudioDeviceLeavesTheKitRunningAndSoundsMissing)
{
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // The environment is process-wide, so the old value is saved here. It is restored right after
    // InitKit and before the assertion, so a failure cannot leak the bogus driver into later
    // tests.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    const int started = InitKit();
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_EQ(started, 0);
    const fs::path file = folder.path() / "blip.wav";
    WriteWav(file, Tone(0.05));
    // With no audio device the kit still starts, but even a good file loads as -1. Other calls
    // answer as they would for missing sounds.
    EXPECT_EQ(LoadSoundFile(file.string().c_str()), -1);
    EXPECT_EQ(IsSoundPlaying(1), -1);
    EXPECT_EQ(ReleaseAllSounds(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EndKit();
}

}  // namespace
