// Save slots: "Option/sav/save%02d.dat", slots 00 (the autosave) to 60, one line of
// 28 decimal integers separated by single blanks, then CR LF.
#pragma once

#include <cstdint>
#include <string>

#include "core/play_state.h"

constexpr int SAVE_SLOT_COUNT = 61;
constexpr int SAVE_SLOT_FIELD_COUNT = 28;

struct SaveSlotFile {
    int32_t year, month, day, hour, minute;
    int32_t difficulty;
    int32_t stage;
    int32_t score;
    int32_t extendProgress;
    int32_t shipSaved;
    int32_t lives;
    int32_t shieldPoints;
    int32_t upgradePointsGained;
    int32_t upgradePoints;
    int32_t skillLevels[SKILL_COUNT];
    int32_t stageRanks[STAGE_RANK_COUNT];
};

// Slot 0 keeps the live state, slots 1-60 the state at the start of the stage.
// False when the slot number is outside 0-60 or the file could not be written whole.
bool WriteSaveSlot(int16_t slot);

// Fills the run's globals from the slot. False, with nothing changed, when the file
// is missing, does not hold exactly 28 numbers, or holds a value the game cannot use.
bool LoadSaveSlot(int slot);

// What the slot lists show. False, and the outputs untouched, when the slot would not
// load (so a list never offers a slot that then fails).
bool ReadSaveSlotSummary(int slot, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                         int32_t* minute, int32_t* difficulty, int32_t* stage, int32_t* score,
                         int32_t* lives);

// The text form of one slot, and its reading back with the checks above.
std::string FormatSaveSlot(const SaveSlotFile& slot);
bool ParseSaveSlot(const std::string& text, SaveSlotFile* out);
