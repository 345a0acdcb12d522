/*
 * Loads a music set's five slots from a fixed table, plays one slot at a time, runs an intro track
 * before its looped track, and fades a slot. The functions share the handles, play types and intro
 * slots of each slot, the current set and slot, the intro flag and the fade values. LoadMusicSet
 * has to run before PlayMusic can start anything in its slots, ChainMusicIntro is polled to start
 * the main track once the intro ends, and StepMusicFade is called once per step for the slot being
 * faded. With a music volume of 0, loading, playing and stopping all return at once.
 */
#include "core/music.h"

#include "kit/kit.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

int32_t gMusicHandles[MUSIC_SLOT_COUNT] = {};
// A play type of -1 marks an empty slot, and PlayMusic starts nothing for it.
int32_t gMusicPlayType[MUSIC_SLOT_COUNT] = {-1, -1, -1, -1, -1};
// The slot whose track plays before this one, or -1.
int16_t gMusicIntroOf[MUSIC_SLOT_COUNT] = {-1, -1, -1, -1, -1};
uint16_t gMusicSet = MUSIC_SET_NONE;
int16_t gMusicSlot = -1;
uint8_t gIntroPlaying = 0;
// A set-wide level in thousandths; 1000 is full.
uint16_t gMusicFade = 1000;
// A per-slot level on a 0-255 scale, used by StepMusicFade.
uint16_t gMusicSlotFade[MUSIC_SLOT_COUNT] = {255, 255, 255, 255, 255};
int16_t gMusicFadingSlot = -1;

namespace {

struct MusicTrack {
    const char* path;      // null: the slot stays empty
    int playType;
    // A slot index within the same set, or -1 for none.
    int intro;
};

constexpr int ONCE = KIT_PLAY_BACK;
constexpr int LOOP = KIT_PLAY_LOOP;

// The five slots of a stage set: the stage track, the boss track after its intro, the
// clear tune, and the boss intro itself.
#define STAGE_SET(file)                                                                     \
    {{file, LOOP, -1}, {"data/music/boss.ogg", LOOP, 4}, {nullptr, -1, -1},                \
     {"data/music/clear.ogg", ONCE, -1}, {"data/music/boss_intro.ogg", ONCE, -1}}

// Rows in set order: title, six stage sets, the last stage, the two endings, game over. Slots not
// listed get a null path. The last stage fills slot 2 with the boss track, where the stage sets
// leave it empty.
const MusicTrack kMusicSets[MUSIC_SET_COUNT][MUSIC_SLOT_COUNT] = {
    {{"data/music/titl.ogg", ONCE, -1}},
    STAGE_SET("data/music/stage01.ogg"),
    STAGE_SET("data/music/stage02.ogg"),
    STAGE_SET("data/music/stage03.ogg"),
    STAGE_SET("data/music/stage04.ogg"),
    STAGE_SET("data/music/stage05.ogg"),
    STAGE_SET("data/music/stage06.ogg"),
    {{"data/music/stage07.ogg", LOOP, -1}, {"data/music/lastboss.ogg", LOOP, 4},
     {"data/music/boss.ogg", LOOP, -1}, {"data/music/clear.ogg", ONCE, -1},
     {"data/music/boss_intro.ogg", ONCE, -1}},
    {{"data/music/badend.ogg", ONCE, -1}, {"data/music/goodend.ogg", ONCE, -1}},
    {{"data/music/gameover.ogg", ONCE, -1}},
};

#undef STAGE_SET

void HaltIfPlaying(int32_t handle)
{
    if (handle != 0 && IsSoundPlaying(handle) == 1) {
        HaltSound(handle);
    }
}

bool IsMusicSlot(int slot)
{
    return slot >= 0 && slot < MUSIC_SLOT_COUNT;
}

int MusicLevel()
{
    // A volume of 50 gives 127.
    return 255 * gMusicVolume / 100;
}

}  // namespace

void LoadMusicSet(int set)
{
    // Asking for the set already loaded returns without reloading it.
    if (gMusicVolume == 0 || set < 0 || set >= MUSIC_SET_COUNT || set == gMusicSet) {
        return;
    }
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
        // Every old slot is halted and released, and its fields cleared, before any new track
        // loads.
        HaltIfPlaying(gMusicHandles[slot]);
        ReleaseSound(gMusicHandles[slot]);
        gMusicHandles[slot] = 0;
        gMusicPlayType[slot] = -1;
        gMusicIntroOf[slot] = -1;
    }
    // Stays at NONE until every slot has loaded.
    gMusicSet = MUSIC_SET_NONE;
    gMusicFade = 1000;
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
        const MusicTrack& track = kMusicSets[set][slot];
        if (track.path == nullptr) {
            continue;
        }
        gMusicHandles[slot] = LoadSoundFile(track.path, 3, -1);
        gMusicPlayType[slot] = track.playType;
        gMusicIntroOf[slot] = static_cast<int16_t>(track.intro);
    }
    // New handles take the current volume at full set-wide fade.
    ApplyMusicVolume();
    gMusicSet = static_cast<uint16_t>(set);
    gMusicSlot = -1;
    gIntroPlaying = 0;
}

void PlayMusic(int slot)
{
    if (gMusicVolume == 0 || !IsMusicSlot(slot) || slot == gMusicSlot) {
        return;
    }
    // The old slot and its intro are halted before the new one starts.
    if (gMusicSlot >= 0 && gMusicPlayType[gMusicSlot] >= 0) {
        const int intro = gMusicIntroOf[gMusicSlot];
        if (IsMusicSlot(intro)) {
            HaltIfPlaying(gMusicHandles[intro]);
        }
        HaltIfPlaying(gMusicHandles[gMusicSlot]);
    }
    if (gMusicPlayType[slot] >= 0) {
        const int intro = gMusicIntroOf[slot];
        if (IsMusicSlot(intro)) {
            // In a stage set, PlayMusic(1) starts slot 4's boss intro once and sets the flag;
            // ChainMusicIntro then starts slot 1's loop.
            gIntroPlaying = 1;
            StartGameSound(gMusicHandles[intro], gMusicPlayType[intro]);
        } else {
            gIntroPlaying = 0;
            StartGameSound(gMusicHandles[slot], gMusicPlayType[slot]);
        }
    }
    gMusicSlot = static_cast<int16_t>(slot);
}

void ChainMusicIntro()
{
    if (gIntroPlaying != 1 || !IsMusicSlot(gMusicSlot)) {
        return;
    }
    const int intro = gMusicIntroOf[gMusicSlot];
    // Returns while the intro is still sounding, so it has to be polled until the intro ends.
    if (IsMusicSlot(intro) && IsSoundPlaying(gMusicHandles[intro]) == 1) {
        return;
    }
    StartGameSound(gMusicHandles[gMusicSlot], gMusicPlayType[gMusicSlot]);
    gIntroPlaying = 0;
}

void StopMusic()
{
    if (gMusicVolume == 0) {
        return;
    }
    if (IsMusicSlot(gMusicSlot)) {
        const int intro = gMusicIntroOf[gMusicSlot];
        if (IsMusicSlot(intro)) {
            HaltIfPlaying(gMusicHandles[intro]);
        }
        HaltIfPlaying(gMusicHandles[gMusicSlot]);
    }
    // Resets every slot's fade before the slot is cleared.
    ResetMusicVolumes();
    gIntroPlaying = 0;
    gMusicSlot = -1;
}

void ApplyMusicVolume()
{
    for (int32_t handle : gMusicHandles) {
        // Volume 100 with a fade of 500 gives 255 * 500 / 1000 = 127.
        SetSoundLevel(handle, MusicLevel() * gMusicFade / 1000);
    }
}

void ResetMusicVolumes()
{
    for (uint16_t& fade : gMusicSlotFade) {
        fade = 255;
    }
    ApplyMusicVolume();
    gMusicFadingSlot = -1;
}

void StepMusicFade(int slot)
{
    if (!IsMusicSlot(slot)) {
        return;    // the cue that names the slot comes from map data
    }
    const int intro = gMusicIntroOf[slot];
    // The level drops by one per call only while this slot is the fading one; any other call puts
    // it back at 255.
    if (gMusicFadingSlot == slot) {
        if (gMusicSlotFade[slot] > 0) {
            gMusicSlotFade[slot] -= 1;
        }
    } else {
        gMusicSlotFade[slot] = 255;
    }
    if (IsMusicSlot(intro)) {
        // The intro follows the same fade, so the track and its intro stay at one level.
        gMusicSlotFade[intro] = gMusicSlotFade[slot];
    }
    // Volume 100 with a fade of 128 gives 255 * 128 / 255 = 128.
    const int level = MusicLevel() * gMusicSlotFade[slot] / 255;
    SetSoundLevel(gMusicHandles[slot], level);
    if (IsMusicSlot(intro)) {
        SetSoundLevel(gMusicHandles[intro], level);
    }
}

void ReleaseAllAudio()
{
    // Sound effects are halted and released as well as music, each handle set back to 0.
    for (int32_t& handle : gSeHandles) {
        HaltIfPlaying(handle);
        ReleaseSound(handle);
        handle = 0;
    }
    for (int32_t& handle : gMusicHandles) {
        HaltIfPlaying(handle);
        ReleaseSound(handle);
        handle = 0;
    }
    gMusicSlot = -1;
    ReleaseAllSounds();
}
