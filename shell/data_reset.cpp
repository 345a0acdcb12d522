/*
 * Restores the options and bindings to their defaults and clears each difficulty's high score,
 * best rank and reached stage. It also deletes the files in the save, replay and screenshot
 * folders, then asks for a soft restart that returns to the configuration screen.
 */
#include "shell/data_reset.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "shell/option_file_form.h"
#include "shell/option_files.h"
#include "shell/record_files.h"
#include "core/run_state.h"

void DeleteFilesInFolder(const char* folder)
{
    if (folder == nullptr) return;
    std::error_code ec;
    // A failure to open the folder or to advance ends the walk. A failure on a single entry is
    // ignored, and nothing is reported.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // A link is removed as a link; what it points to is never touched.
        if (it->symlink_status(typeError).type() == std::filesystem::file_type::directory) continue;
        std::error_code removeError;
        // Subfolders are skipped and never entered, so only files at the folder's top level are
        // removed.
        std::filesystem::remove(it->path(), removeError);
    }
}

void ResetAllData()
{
    gScreenSize = 1;
    gWindowed = 0;
    gMusicVolume = 50;
    gSeVolume = 50;
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    gScreenShotNumber = 1;

    const uint16_t difficulty = gDifficulty;
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        // WriteBestRank takes no difficulty argument, so gDifficulty is set to each difficulty in
        // turn and restored after the loop.
        gDifficulty = static_cast<uint16_t>(d);
        // Zero written outright: the high-score writer would store whatever gScore holds.
        gHiScores[d] = 0;
        WriteOptionInteger("Option/score" + std::to_string(d) + ".dat", 0);
        gBestRanks[d] = 0;
        WriteBestRank();
        gReachedStage[d] = 0;
    }
    WriteReachedStages();
    gDifficulty = difficulty;

    DeleteFilesInFolder("Option/sav");
    DeleteFilesInFolder("replay");
    DeleteFilesInFolder("ScreenShots");

    gSoftRestart = 1;
    gTitleReturnToConfig = 1;
}
