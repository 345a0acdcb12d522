// The store's language picks the game's texts at start-up: English for "english" written in
// any case, the game's own Japanese texts for every other answer.
#include <gtest/gtest.h>

#include <string>

#include "core/run_state.h"
#include "kit/kit.h"
#include "shell/pause_menu_texts.h"
#include "shell/win_main.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

namespace {

constexpr const char* ENGLISH_TEXT = "Back to the game.";
constexpr const char* JAPANESE_TEXT = "Modoru.";   // stands in for the Japanese file's line

using StoreLanguageTexts = GameStateTest;

TEST_F(StoreLanguageTexts, EnglishInAnyCaseChoosesTheEnglishTexts)
{
    TempFolder folder(true);
    StoreSetFolder((folder.path() / "store").string());
    PutFile("data/txt/PauseMenu1_en.txt", std::string(ENGLISH_TEXT) + "\r\n");
    PutFile("data/txt/PauseMenu1.txt", std::string(JAPANESE_TEXT) + "\r\n");
    const struct {
        const char* language;
        bool english;
    } cases[] = {
        {"english", true}, {"English", true}, {"ENGLISH", true},
        {"japanese", false}, {"", false}, {"englishx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.language << "\"");
        StoreSetLanguageForTesting(c.language);
        gPauseTexts[0][0] = '\0';
        gRunning = 1;
        // The texts are read before the first frame; the window closes on the second.
        ScriptedClock clock(1000);
        clock.Install([](int sleepIndex, int) {
            if (sleepIndex == 2) KitRequestClose();
        });
        EXPECT_EQ(WinMain(), 0);
        KitSetClockForTesting(nullptr);
        KitSetSleepForTesting(nullptr);
        EXPECT_EQ(gLanguageJapanese, c.english ? 0 : 1);
        EXPECT_STREQ(gPauseTexts[0], c.english ? ENGLISH_TEXT : JAPANESE_TEXT);
    }
    StoreSetLanguageForTesting(nullptr);
    StoreSetFolder("");
}

}  // namespace
