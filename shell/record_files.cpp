/*
 * Loads and saves per-difficulty records, each a single integer in its own file under Option,
 * through ReadOptionInteger and WriteOptionInteger. A read replaces a value in memory only when
 * ReadOptionInteger reports success within the given range, so a missing or bad file leaves the
 * current value. The high-score and best-rank writers act on gDifficulty alone and do nothing
 * outside the recorded difficulties. A best-rank record packs one decimal digit per stage rank;
 * IsUsableBestRank checks those digits and MergeBestRank combines them.
 */
#include "shell/record_files.h"

#include <cstdio>
#include <string>

#include "core/play_state.h"
#include "shell/option_file_form.h"
#include "core/run_state.h"

namespace {

constexpr int64_t kScoreMax = 99999999;
constexpr int kRankDigitMax = 6;        // rank 5 plus 1
constexpr int64_t kReachedStageMax = 7;

// Kind "score" with difficulty 2 gives "Option/score2.dat".
std::string RecordPath(const char* kind, int difficulty)
{
    char path[40];
    std::snprintf(path, sizeof path, "Option/%s%d.dat", kind, difficulty);
    return path;
}

bool IsRecordDifficulty()
{
    // gDifficulty is unsigned, so this one bound keeps every record array index in range.
    return gDifficulty < DIFFICULTY_COUNT;
}

}  // namespace

bool IsUsableBestRank(int64_t value)
{
    if (value < 0 || value > 9999999) return false;
    // Digits are read from the lowest up, one per stage. In 31 the first stage has 1 and the
    // second has 3. 1234567 fails because its lowest digit is 7.
    for (int k = 0; k < STAGE_RANK_COUNT; ++k, value /= 10)
        if (value % 10 > kRankDigitMax) return false;
    return true;
}

void ReadHiScores()
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        int64_t value = 0;
        if (ReadOptionInteger(RecordPath("score", d), 0, kScoreMax, &value)) gHiScores[d] = static_cast<int32_t>(value);
    }
}

void ReadBestRanks()
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        int64_t value = 0;
        if (ReadOptionInteger(RecordPath("rank", d), 0, 9999999, &value) && IsUsableBestRank(value))
            gBestRanks[d] = static_cast<int32_t>(value);
    }
}

void ReadReachedStages()
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        int64_t value = 0;
        if (ReadOptionInteger(RecordPath("start", d), 0, kReachedStageMax, &value))
            gReachedStage[d] = static_cast<int16_t>(value);
    }
}

void ReadScreenShotNumber()
{
    int64_t value = 0;
    if (ReadOptionInteger("Option/savess.dat", INT32_MIN, INT32_MAX, &value)) gScreenShotNumber = static_cast<int32_t>(value);
}

void WriteHiScore()
{
    if (!IsRecordDifficulty()) return;
    // No comparison is made here: whatever gScore holds replaces the record, so the caller decides
    // when it is a new best.
    gHiScores[gDifficulty] = gScore;
    WriteOptionInteger(RecordPath("score", gDifficulty), gHiScores[gDifficulty]);
}

void WriteBestRank()
{
    if (!IsRecordDifficulty()) return;
    WriteOptionInteger(RecordPath("rank", gDifficulty), gBestRanks[gDifficulty]);
}

void WriteReachedStages()
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        // The file keeps the value as it was; only memory is limited.
        WriteOptionInteger(RecordPath("start", d), static_cast<uint16_t>(gReachedStage[d]));
        // A stored 0 becomes 1 and a 9 becomes 7.
        if (gReachedStage[d] > 7) gReachedStage[d] = 7;
        if (gReachedStage[d] < 1) gReachedStage[d] = 1;
    }
}

void WriteScreenShotNumber()
{
    WriteOptionInteger("Option/savess.dat", gScreenShotNumber);
}

int32_t MergeBestRank()
{
    if (!IsRecordDifficulty()) return 0;
    const int32_t old = gBestRanks[gDifficulty];
    int32_t merged = 0;
    int32_t weight = 1;
    // Record 31 with stage ranks 5 and 2 compares 1 with 5, then 3 with 2, and gives 35. Digits
    // above the stage count are dropped.
    for (int k = 0; k < STAGE_RANK_COUNT; ++k, weight *= 10) {
        int32_t digit = (old / weight) % 10;
        // A rank beyond what a stage can give would spill into the next digit.
        int32_t stage = gStageRanks[k] > kRankDigitMax ? kRankDigitMax : gStageRanks[k];
        merged += (digit > stage ? digit : stage) * weight;
    }
    return merged;
}
