/*
 * Stores each save slot as one text line of integers separated by spaces and ended by CR LF.
 * FormatSaveSlot and ParseSaveSlot both walk ForEachField, so the written and read orders always
 * match. Reading refuses files over kMaxSlotBytes and parses strictly. It checks every value with
 * IsUsableSlot before anything reaches the caller, and LoadSaveSlot copies into the live game only
 * after that. WriteSaveSlot takes slot 0 from the live values and the other slots from the
 * stage-start snapshot.
 */
#include "shell/save_slot_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "core/run_state.h"
#include "shell/write_whole_file.h"

namespace {

constexpr std::size_t kMaxSlotBytes = 4096;   // 28 numbers take at most about 340

std::string SlotPath(int slot)
{
    char path[40];
    // Slot 3 is "Option/sav/save03.dat".
    std::snprintf(path, sizeof path, "Option/sav/save%02d.dat", slot);
    return path;
}

bool ValidSlotNumber(int slot)
{
    // Every read and write passes this check before a path is built.
    return slot >= 0 && slot < SAVE_SLOT_COUNT;
}

bool IsBlank(char c)
{
    // CR and LF are accepted so the line ending FormatSaveSlot adds parses back.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    // Both ends are included: shieldPoints 3200 passes and 3201 fails.
    return value >= low && value <= high;
}

// The values a run can start from; anything else would index past a table, start a
// stage that does not exist, or show a medal or skill bar that is not there.
bool IsUsableSlot(const SaveSlotFile& s)
{
    if (!InRange(s.difficulty, 0, DIFFICULTY_COUNT - 1)) return false;
    if (!InRange(s.stage, 1, 7)) return false;
    if (!InRange(s.score, 0, 99999999)) return false;
    if (!InRange(s.extendProgress, 0, INT32_MAX)) return false;
    if (!InRange(s.shipSaved, 0, 1)) return false;
    if (!InRange(s.lives, 0, 999)) return false;
    if (!InRange(s.shieldPoints, 0, 3200)) return false;
    if (!InRange(s.upgradePointsGained, 0, 999)) return false;
    if (!InRange(s.upgradePoints, 0, 999)) return false;
    // Each skill has its own upper bound in gSkillMaxLevels.
    for (int i = 0; i < SKILL_COUNT; ++i)
        if (!InRange(s.skillLevels[i], 0, gSkillMaxLevels[i])) return false;
    for (int i = 0; i < STAGE_RANK_COUNT; ++i)
        if (!InRange(s.stageRanks[i], 0, 6)) return false;
    return true;
}

// The 28 fields in file order.
template <class Slot, class Visit>
void ForEachField(Slot& s, Visit visit)
{
    // The lambdas take int32_t, so every field, arrays included, is visited as an int32_t. Const
    // and non-const slots share this one order.
    for (auto* field : {&s.year, &s.month, &s.day, &s.hour, &s.minute, &s.difficulty, &s.stage, &s.score,
                        &s.extendProgress, &s.shipSaved, &s.lives, &s.shieldPoints,
                        &s.upgradePointsGained, &s.upgradePoints})
        visit(*field);
    for (auto& level : s.skillLevels) visit(level);
    for (auto& rank : s.stageRanks) visit(rank);
}

bool ReadSlot(int slot, SaveSlotFile* out)
{
    if (!ValidSlotNumber(slot)) return false;
    std::ifstream in(SlotPath(slot), std::ios::binary);
    if (!in) return false;
    std::string text;
    char buffer[512];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so a file over the limit is refused before parsing, after at
        // most one extra chunk of reading.
        if (text.size() > kMaxSlotBytes) return false;
    }
    return ParseSaveSlot(text, out);
}

}  // namespace

std::string FormatSaveSlot(const SaveSlotFile& slot)
{
    std::string line;
    ForEachField(slot, [&line](const int32_t& field) {
        // Fields 1, -2 and 30 become "1 -2 30" followed by CR LF.
        if (!line.empty()) line += ' ';
        line += std::to_string(field);
    });
    return line + "\r\n";
}

bool ParseSaveSlot(const std::string& text, SaveSlotFile* out)
{
    // Parsed into a local copy, so out is untouched on any failure.
    SaveSlotFile slot{};
    const char* p = text.c_str();
    const char* end = p + text.size();
    bool ok = true;
    ForEachField(slot, [&](int32_t& field) {
        // ForEachField cannot stop early, so after the first failure the remaining visits do
        // nothing.
        if (!ok) return;
        while (p < end && IsBlank(*p)) ++p;
        // strtoll would also take a second sign or leading blanks; the digits must
        // start here.
        const char* digits = (p < end && (*p == '-' || *p == '+')) ? p + 1 : p;
        if (digits >= end || *digits < '0' || *digits > '9') {
            ok = false;
            return;
        }
        errno = 0;
        char* after = nullptr;
        // In a field such as 5x, strtoll stops at x, which then fails as the next field or as
        // trailing text.
        long long value = std::strtoll(p, &after, 10);
        // Both ERANGE from strtoll and values beyond int32_t, such as 2147483648, fail.
        if (errno != 0 || value < INT32_MIN || value > INT32_MAX) {
            ok = false;
            return;
        }
        field = static_cast<int32_t>(value);
        p = after;
    });
    if (!ok) return false;
    // Only white space may follow the 28 numbers: anything else means a file that is
    // not what this game wrote.
    while (p < end && IsBlank(*p)) ++p;
    if (p != end) return false;
    if (!IsUsableSlot(slot)) return false;
    *out = slot;
    return true;
}

bool WriteSaveSlot(int16_t slot)
{
    if (!ValidSlotNumber(slot)) return false;
    KitDateTime now{};
    GetLocalDateTime(&now);
    SaveSlotFile s{};
    s.year = now.year;
    s.month = now.month;
    s.day = now.day;
    s.hour = now.hour;
    s.minute = now.minute;
    s.difficulty = static_cast<int16_t>(gDifficulty);
    s.stage = static_cast<int16_t>(gStage);
    // Slot 0 takes the live values and every other slot takes the stage-start snapshot. Stage
    // ranks come from the live values in both cases.
    if (slot == 0) {
        s.score = gScore;
        s.extendProgress = gExtendProgress;
        s.shipSaved = gShipSaved;
        s.lives = static_cast<int16_t>(gLives);
        s.shieldPoints = static_cast<int16_t>(gShieldPoints);
        s.upgradePointsGained = static_cast<int16_t>(gUpgradePointsGained);
        s.upgradePoints = static_cast<int16_t>(gUpgradePoints);
        for (int i = 0; i < SKILL_COUNT; ++i) s.skillLevels[i] = static_cast<int16_t>(gSkillLevels[i]);
    } else {
        s.score = gStageStartScore;
        s.extendProgress = gStageStartExtend;
        s.shipSaved = gShipSavedAtStageStart;
        s.lives = static_cast<int16_t>(gStageStartLives);
        s.shieldPoints = static_cast<int16_t>(gStageStartShield);
        s.upgradePointsGained = static_cast<int16_t>(gStageStartPointsGained);
        s.upgradePoints = static_cast<int16_t>(gStageStartUpgradePoints);
        for (int i = 0; i < SKILL_COUNT; ++i) s.skillLevels[i] = static_cast<int16_t>(gStageStartSkillLevels[i]);
    }
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) s.stageRanks[i] = static_cast<int16_t>(gStageRanks[i]);
    return WriteFileWhole(SlotPath(slot), FormatSaveSlot(s));
}

bool LoadSaveSlot(int slot)
{
    SaveSlotFile s{};
    if (!ReadSlot(slot, &s)) return false;
    // ReadSlot range-checked every value and none is negative, so the unsigned casts keep each one
    // as read.
    gDifficulty = static_cast<uint16_t>(s.difficulty);
    gStage = static_cast<uint16_t>(s.stage);
    gScore = s.score;
    gExtendProgress = s.extendProgress;
    gShipSaved = static_cast<uint8_t>(s.shipSaved);
    gLives = static_cast<uint16_t>(s.lives);
    gShieldPoints = static_cast<uint16_t>(s.shieldPoints);
    gUpgradePointsGained = static_cast<uint16_t>(s.upgradePointsGained);
    gUpgradePoints = static_cast<uint16_t>(s.upgradePoints);
    for (int i = 0; i < SKILL_COUNT; ++i) gSkillLevels[i] = static_cast<uint16_t>(s.skillLevels[i]);
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) gStageRanks[i] = static_cast<uint16_t>(s.stageRanks[i]);
    return true;
}

bool ReadSaveSlotSummary(int slot, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                         int32_t* minute, int32_t* difficulty, int32_t* stage, int32_t* score,
                         int32_t* lives)
{
    SaveSlotFile s{};
    // Uses the same strict read and checks as a load, and writes no output on failure. Every
    // pointer is written without a null check.
    if (!ReadSlot(slot, &s)) return false;
    *year = s.year;
    *month = s.month;
    *day = s.day;
    *hour = s.hour;
    *minute = s.minute;
    *difficulty = s.difficulty;
    *stage = s.stage;
    *score = s.score;
    *lives = s.lives;
    return true;
}
