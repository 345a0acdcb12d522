#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "tests/kept_game_state.h"

namespace {

// The whole test program runs in one process, in any order: a test (or a suite's shared
// set-up) that leaves a global of the game changed fails, naming what it left. Fixtures
// keep what they change through GameStateTest.
class LeftoverCheck : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite&) override { suite_ = std::make_unique<KeptGameState>(); }
    void OnTestStart(const testing::TestInfo&) override { test_ = std::make_unique<KeptGameState>(); }
    void OnTestEnd(const testing::TestInfo&) override { Check(test_, "this test"); }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override
    {
        Check(suite_, std::string("suite ") + suite.name() + " outside its tests");
    }

private:
    static void Check(std::unique_ptr<KeptGameState>& kept, const std::string& who)
    {
        if (!kept) return;
        std::string names;
        for (const std::string& name : kept->Changed()) names += (names.empty() ? "" : ", ") + name;
        kept->Forget();
        kept.reset();
        if (!names.empty()) ADD_FAILURE() << who << " left changed: " << names;
    }

    std::unique_ptr<KeptGameState> suite_, test_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Every suite runs headless; a developer's shell may have a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Keep the store's own file out of the developer's home folder.
    const std::string storeDir =
        (std::filesystem::temp_directory_path() / ("korvane-test-store-" + std::to_string(getpid()))).string();
    setenv("KORVANE_STORE_DIR", storeDir.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LeftoverCheck);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(storeDir, ignored);
    return result;
}
