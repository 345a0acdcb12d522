/*
 * Loads effect files into fixed handle slots and plays them only by request. RequestSoundEffect
 * marks a slot and arms its cooldown; PlayRequestedSoundEffects, once a frame, restarts each
 * marked slot, counts every cooldown down and clears all requests. Slots 0-48 are filled once by
 * LoadCommonSoundEffects; slots 49-60 are replaced per stage by LoadStageSoundEffects, which frees
 * the last stage's first. Each start passes through StartGameSound, where a test watcher can see
 * it.
 */
#include "core/sound_effects.h"

#include <string>
#include <utility>

#include "kit/kit.h"
#include "core/run_state.h"

int32_t gSeHandles[SE_SLOT_COUNT] = {};
uint8_t gSeRequest[SE_SLOT_COUNT] = {};
uint16_t gSeCooldown[SE_SLOT_COUNT] = {};

namespace {

// Empty unless a test installs one; it sees each start before the kit call.
std::function<void(int, int)> gStartWatcher;

constexpr int STD_SOUND_FIRST = 17;
constexpr int STD_SOUND_LAST = 32;
constexpr int STD_SET_SLOT_OFFSET = 16;

// Sized so these 17 files fill slots 0-16 and the two standard folders fill the 32 slots after
// them, ending at 48.
const char* const kCommonSoundFiles[SE_COMMON_SLOT_COUNT - 2 * 16] = {
    "data/se/menu/cursor.wav",       "data/se/menu/ok.wav",
    "data/se/menu/cancel.wav",       "data/se/jiki/warp.wav",
    "data/se/jiki/item.wav",         "data/se/jiki/shield.wav",
    "data/se/jiki/shield_damage.wav", "data/se/jiki/death.wav",
    "data/se/jiki/shot.wav",         "data/se/jiki/slash_attack.wav",
    "data/se/jiki/round_attack.wav", "data/se/jiki/mega_crash.wav",
    "data/se/jiki/extend.wav",       "data/se/jiki/blade.wav",
    "data/se/kabehoukai0.wav",       "data/se/kabehoukai1.wav",
    "data/se/kabehoukai2.wav",
};

// Slots 17-32 from "standard1", 33-48 the same names from "standard2".
const char* const kStandardSoundNames[16] = {
    "hit.wav",         "enemy_death0.wav", "enemy_death1.wav", "enemy_death2.wav",
    "boss_death.wav",  "enemy_shot0.wav",  "enemy_shot1.wav",  "enemy_shot2.wav",
    "missile.wav",     "gre_launch.wav",   "enemy_charge.wav", "enemy_beam0.wav",
    "enemy_beam1.wav", "enemy_beam2.wav",  "enemy_walk2.wav",  "enemy_walk3.wav",
};

// 61 - 49 = 12 entries per stage row; the longest rows use 8.
constexpr int STAGE_SOUND_SLOTS = SE_SLOT_COUNT - SE_FIRST_STAGE_SLOT;

// Slots 49 onward of stages 1-7; a null entry leaves its slot empty.
const char* const kStageSoundFiles[7][STAGE_SOUND_SLOTS] = {
    {"data/se/stage1/tenjou_rakka.wav", "data/se/stage1/drill.wav"},
    {"data/se/stage2/kabe_blade.wav", "data/se/stage2/kabe_girotin.wav",
     "data/se/stage2/tsuritenjou.wav", "data/se/stage2/chuboss_tosshin.wav",
     "data/se/stage2/boss_bite.wav", "data/se/stage2/boss_tama.wav", "data/se/stage2/hammer.wav",
     "data/se/stage2/tsuritenjou_f.wav"},
    {"data/se/stage3/boss_bunretsu.wav"},
    {"data/se/stage4/egg.wav", "data/se/stage4/drevast.wav", "data/se/stage4/boss_arm.wav",
     "data/se/stage4/boss_charge.wav", "data/se/stage4/boss_charge_shot.wav"},
    {"data/se/stage5/grav.wav", "data/se/stage5/quake.wav", "data/se/stage1/tenjou_rakka.wav"},
    {"data/se/stage6/napalm_sht.wav", "data/se/stage6/napalm_bak.wav",
     "data/se/stage4/boss_charge.wav", "data/se/stage4/boss_charge_shot.wav",
     "data/se/stage6/wall.wav", "data/se/stage6/pipe.wav"},
    {"data/se/stage7/drill_go.wav", "data/se/stage7/drill_atk.wav",
     "data/se/stage4/boss_charge.wav", "data/se/stage4/boss_charge_shot.wav",
     "data/se/stage7/boss_doking.wav", "data/se/stage7/boss_drevast.wav",
     "data/se/stage7/boss_shield.wav", "data/se/stage7/boss_shield_bak.wav"},
};

int LoadEffect(const std::string& path)
{
    return LoadSoundFile(path.c_str(), 3, -1);
}

void HaltIfPlaying(int32_t handle)
{
    // Empty slots (handle 0) are skipped, and only a sound the kit reports as playing is halted.
    if (handle != 0 && IsSoundPlaying(handle) == 1) {
        HaltSound(handle);
    }
}

}  // namespace

int StartGameSound(int sound, int playType)
{
    if (gStartWatcher) {
        gStartWatcher(sound, playType);
    }
    return StartSound(sound, playType, 1);
}

void SetSoundStartWatcherForTesting(std::function<void(int sound, int playType)> watcher)
{
    gStartWatcher = std::move(watcher);
}

void RequestSoundEffect(int selector, int16_t id)
{
    // A negative id becomes a large unsigned value and fails the range check. Emptiness is checked
    // on the id's own slot, before any remapping.
    if (gSeVolume == 0 || static_cast<uint16_t>(id) >= SE_SLOT_COUNT || gSeHandles[id] == 0) {
        return;
    }
    int slot = id;
    // With gStandardSet STDSET_1, selector 2 and id 20 go to slot 36, the same file name from
    // standard2; selector 1 keeps slot 20.
    if (id >= STD_SOUND_FIRST && id <= STD_SOUND_LAST) {
        if ((selector == 1 && gStandardSet == STDSET_2) || (selector == 2 && gStandardSet == STDSET_1)) {
            slot = id + STD_SET_SLOT_OFFSET;
        }
    }
    // The cooldown is kept per remapped slot, so the two copies of a standard sound cool down
    // apart.
    if (gSeCooldown[slot] != 0) {
        return;
    }
    gSeRequest[slot] = 1;
    // Ids 14-16, the last three common files, wait 32 frames; every other slot waits 8.
    gSeCooldown[slot] = (id >= 14 && id <= 16) ? SE_WALL_COOLDOWN_FRAMES : SE_COOLDOWN_FRAMES;
}

void PlayRequestedSoundEffects()
{
    for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) {
        // A playing copy is halted before the new start.
        if (gSeRequest[slot] == 1 && gSeVolume >= 1) {
            HaltIfPlaying(gSeHandles[slot]);
            StartGameSound(gSeHandles[slot], KIT_PLAY_BACK);
        }
        // Cooldowns count down once a frame whether or not the slot played: a request with
        // cooldown 8 blocks repeats until eight calls of this function later.
        if (gSeCooldown[slot] > 0) {
            gSeCooldown[slot] -= 1;
        }
    }
    // Cleared even while muted, so no request carries over to a later frame.
    for (uint8_t& request : gSeRequest) {
        request = 0;
    }
}

void StopAllSoundEffects()
{
    // Only halts; every handle stays loaded.
    for (int32_t handle : gSeHandles) {
        HaltIfPlaying(handle);
    }
}

void LoadCommonSoundEffects()
{
    int slot = 0;
    for (const char* path : kCommonSoundFiles) {
        gSeHandles[slot++] = LoadEffect(path);
    }
    // Both folders use the same sixteen names, so slot 17 + k and slot 33 + k hold the same effect
    // from each set.
    for (const char* folder : {"data/se/standard1/", "data/se/standard2/"}) {
        for (const char* name : kStandardSoundNames) {
            gSeHandles[slot++] = LoadEffect(std::string(folder) + name);
        }
    }
    // Sets the level of all 61 slots, the stage slots included.
    SetSoundEffectVolume(0);
}

void LoadStageSoundEffects(int stage)
{
    // Outside 1..7 nothing is loaded, so stage 0 or 8 just leaves slots 49-60 empty.
    FreeStageSoundEffects();
    if (stage >= 1 && stage <= 7) {
        for (int i = 0; i < STAGE_SOUND_SLOTS; ++i) {
            const char* path = kStageSoundFiles[stage - 1][i];
            if (path != nullptr) {
                gSeHandles[SE_FIRST_STAGE_SLOT + i] = LoadEffect(path);
            }
        }
    }
    // Only slots 49 onward get the level here; the common slots keep theirs.
    SetSoundEffectVolume(SE_FIRST_STAGE_SLOT);
}

void FreeStageSoundEffects()
{
    for (int slot = SE_FIRST_STAGE_SLOT; slot < SE_SLOT_COUNT; ++slot) {
        HaltIfPlaying(gSeHandles[slot]);
        ReleaseSound(gSeHandles[slot]);
        // Zero marks the slot empty, so RequestSoundEffect drops requests for it until the next
        // stage loads.
        gSeHandles[slot] = 0;
    }
}

void SetSoundEffectVolume(int first)
{
    for (int slot = first < 0 ? 0 : first; slot < SE_SLOT_COUNT; ++slot) {
        // Percent to the 0-255 level in integer maths: volume 50 gives 255 * 50 / 100 = 127.
        SetSoundLevel(gSeHandles[slot], 255 * gSeVolume / 100);
    }
}
