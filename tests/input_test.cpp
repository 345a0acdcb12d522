#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/replay_log.h"
#include "core/replay_playback.h"
#include "core/run_state.h"
#include "shell/option_files.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"

namespace {

constexpr int SCAN_A = 30;
constexpr int SCAN_Z = 44;

class InputTest : public GameStateTest {
protected:
    void SetUp() override
    {
        // The bindings are the player's, and a test before this one may have changed them.
        SetDefaultKeyBindings();
        SetDefaultPadBindings();
        gStage = 0;
        gPaused = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gShotHeldAfterPause = 0;
        gReplayLog.clear();
        gReplayPos = 0;
        ClearCounters();
    }
    void TearDown() override
    {
        gStage = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gShotHeldAfterPause = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }
    static void ClearCounters()
    {
        for (uint32_t& f : gKeyFrames) f = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
    // Presses exactly the keys given (letting go of every other key this test used).
    void HoldKeys(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : used_) SendKey(k, false);
        used_.clear();
        for (SDL_Scancode k : keys) {
            SendKey(k, true);
            used_.push_back(k);
        }
        PumpMessages();
    }
    std::array<uint32_t, 6> PlayButtons() const
    {
        return {gButtonFrames[gPadUp],   gButtonFrames[gPadRight], gButtonFrames[gPadDown],
                gButtonFrames[gPadLeft], gButtonFrames[gPadShot],  gButtonFrames[gPadWarp]};
    }

    KitSession kit_;
    std::vector<SDL_Scancode> used_;
};

// A key held for ages stays at 9999; the 1 is seen only in the frame it went down, and
// the bound button follows the key.
TEST_F(InputTest, HoldCountersStopAt9999)
{
    HoldKeys({SDL_SCANCODE_Z});
    UpdateInput(0, 1);
    EXPECT_EQ(gKeyFrames[SCAN_Z], 1u);
    EXPECT_EQ(GetButtonFrames(gPadShot), 1);
    for (int i = 0; i < 10'050; ++i) UpdateInput(0, 1);
    EXPECT_EQ(gKeyFrames[SCAN_Z], 9999u);
    EXPECT_EQ(GetButtonFrames(gPadShot), 9999);
    HoldKeys({});
    UpdateInput(0, 1);
    EXPECT_EQ(gKeyFrames[SCAN_Z], 0u);
    EXPECT_EQ(GetButtonFrames(gPadShot), 0);
}

// On the key binding screen the bound direction keys leave the cursor alone, while the
// arrows still move it and the bound SHOT key still counts.
TEST_F(InputTest, WithoutKeyBindingsOnlyArrowsMoveButShotStillCounts)
{
    ASSERT_EQ(gKeyLeft, SCAN_A);
    HoldKeys({SDL_SCANCODE_A, SDL_SCANCODE_Z});
    UpdateInput(0, 0);
    EXPECT_EQ(GetButtonFrames(gPadLeft), 0);
    EXPECT_EQ(GetButtonFrames(gPadShot), 1);
    UpdateInput(0, 1);
    EXPECT_EQ(GetButtonFrames(gPadLeft), 1);

    HoldKeys({});
    UpdateInput(0, 0);
    HoldKeys({SDL_SCANCODE_LEFT});
    UpdateInput(0, 0);
    EXPECT_EQ(GetButtonFrames(gPadLeft), 1);
}

// What a normal run records, a replay of it plays back: the six play buttons count
// exactly as they did, frame for frame, also where one key takes over from another, and
// whatever the keyboard does meanwhile.
TEST_F(InputTest, RecordedButtonsPlayBackIdentically)
{
    const std::vector<std::vector<SDL_Scancode>> frames = {
        {},
        {SDL_SCANCODE_Z},
        {SDL_SCANCODE_Z, SDL_SCANCODE_RIGHT},
        {SDL_SCANCODE_Z, SDL_SCANCODE_D, SDL_SCANCODE_UP},
        {SDL_SCANCODE_X, SDL_SCANCODE_W},
        {SDL_SCANCODE_X, SDL_SCANCODE_S, SDL_SCANCODE_A},
        {SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT},
        {SDL_SCANCODE_P, SDL_SCANCODE_R},   // screenshot and reset are not play buttons
        {SDL_SCANCODE_Z, SDL_SCANCODE_X},
        {},
    };
    gStage = 1;
    gReplayLog = {DIFF_HARD};
    gReplayPos = 1;
    std::vector<std::array<uint32_t, 6>> recorded;
    for (const auto& keys : frames) {
        HoldKeys(keys);
        UpdateInput(1, 1);
        recorded.push_back(PlayButtons());
    }
    ASSERT_EQ(gReplayLog.size(), frames.size() + 1);
    EXPECT_EQ(gReplayLog[0], DIFF_HARD);
    EXPECT_EQ(gReplayLog[3], INPUT_SHOT | INPUT_RIGHT);

    gPlayMode = PLAYMODE_REPLAY;
    gReplayPos = 1;
    ClearCounters();
    HoldKeys({SDL_SCANCODE_Z, SDL_SCANCODE_LEFT});   // the player's own keys are ignored
    for (size_t i = 0; i < frames.size(); ++i) {
        UpdateInput(1, 1);
        EXPECT_EQ(PlayButtons(), recorded[i]) << "frame " << i;
        EXPECT_EQ(gKeyFrames[SCAN_Z], 0u);
    }
    EXPECT_TRUE(IsShotOrWarpDown(1)) << "SHOT is read from the keyboard past the replay";
    EXPECT_FALSE(IsShotOrWarpDown(0));
}

// Playback past the end of the log holds nothing and reads nothing out of bounds.
TEST_F(InputTest, PlaybackPastTheLogEndHoldsNoButton)
{
    gStage = 1;
    gPlayMode = PLAYMODE_DEMO;
    gReplayLog = {DIFF_NORMAL, INPUT_SHOT | INPUT_UP};
    gReplayPos = 1;
    EXPECT_FALSE(IsReplayLogExhausted());
    UpdateInput(1, 1);
    EXPECT_EQ(GetButtonFrames(gPadShot), 1);
    EXPECT_TRUE(IsReplayLogExhausted());
    UpdateInput(1, 1);
    EXPECT_EQ(GetButtonFrames(gPadShot), 0);
    EXPECT_EQ(GetButtonFrames(gPadUp), 0);
    EXPECT_EQ(gReplayPos, 2);
}

// Recording happens only in a normal run's stage frames with the pause menu shut; after
// RESUME a SHOT still held from the menu is written as released, as the ship holds fire.
TEST_F(InputTest, RecordsOnlyUnpausedNormalStageFrames)
{
    HoldKeys({SDL_SCANCODE_Z});
    gReplayLog = {DIFF_NORMAL};
    gReplayPos = 1;
    UpdateInput(1, 1);                // title: gStage 0
    gStage = 1;
    UpdateInput(0, 1);                // a screen, not the frame loop
    gPaused = 1;
    UpdateInput(1, 1);
    gPaused = 0;
    gPlayMode = PLAYMODE_RESUMED;
    UpdateInput(1, 1);
    EXPECT_EQ(gReplayLog.size(), 1u);

    gPlayMode = PLAYMODE_NORMAL;
    gShotHeldAfterPause = 1;
    UpdateInput(1, 1);
    gShotHeldAfterPause = 0;
    UpdateInput(1, 1);
    ASSERT_EQ(gReplayLog.size(), 3u);
    EXPECT_EQ(gReplayLog[1], 0);
    EXPECT_EQ(gReplayLog[2], INPUT_SHOT);
    EXPECT_EQ(gReplayPos, 3);
}

// Every bound key presses its own button and no other, whether it is the default key or
// one the player chose; without key bindings the four bound direction keys press nothing
// while the other four still count.
TEST_F(InputTest, EachBoundKeyPressesItsOwnButtonOnly)
{
    struct Binding {
        const char* name;
        int32_t* key;
        int32_t* button;
        SDL_Scancode defaultKey;
        int32_t reboundCode;       // DirectInput scan code
        SDL_Scancode reboundKey;
        bool direction;
    };
    const Binding bindings[] = {
        {"left", &gKeyLeft, &gPadLeft, SDL_SCANCODE_A, 36, SDL_SCANCODE_J, true},
        {"up", &gKeyUp, &gPadUp, SDL_SCANCODE_W, 23, SDL_SCANCODE_I, true},
        {"right", &gKeyRight, &gPadRight, SDL_SCANCODE_D, 38, SDL_SCANCODE_L, true},
        {"down", &gKeyDown, &gPadDown, SDL_SCANCODE_S, 37, SDL_SCANCODE_K, true},
        {"shot", &gKeyShot, &gPadShot, SDL_SCANCODE_Z, 50, SDL_SCANCODE_M, false},
        {"warp", &gKeyWarp, &gPadWarp, SDL_SCANCODE_X, 49, SDL_SCANCODE_N, false},
        {"screen shot", &gKeyScreenShot, &gPadScreenShot, SDL_SCANCODE_P, 24, SDL_SCANCODE_O, false},
        {"pause", &gKeyPause, &gPadPause, SDL_SCANCODE_LCTRL, 54, SDL_SCANCODE_RSHIFT, false},
    };
    // The keys as shipped, the keys rebound, and the pad's buttons rebound (a key presses
    // whichever button its action is bound to on the pad).
    for (const int variant : {0, 1, 2}) {
        const bool rebound = variant == 1;
        SetDefaultKeyBindings();
        SetDefaultPadBindings();
        if (rebound) {
            for (const Binding& b : bindings) *b.key = b.reboundCode;
        }
        if (variant == 2) {
            gPadShot = 7;
            gPadWarp = 5;
            gPadScreenShot = 4;
            gPadPause = 9;
        }
        for (const Binding& pressed : bindings) {
            for (const uint8_t useKeyBindings : {uint8_t{1}, uint8_t{0}}) {
                SCOPED_TRACE(std::string(pressed.name) + (variant == 1 ? ", keys rebound" : variant == 2 ? ", pad rebound" : "") +
                             (useKeyBindings ? "" : ", without key bindings"));
                HoldKeys({});
                UpdateInput(0, useKeyBindings);
                HoldKeys({rebound ? pressed.reboundKey : pressed.defaultKey});
                UpdateInput(0, useKeyBindings);
                const bool counts = useKeyBindings == 1 || !pressed.direction;
                for (const Binding& b : bindings) {
                    EXPECT_EQ(GetButtonFrames(*b.button), &b == &pressed && counts ? 1 : 0) << b.name;
                }
            }
        }
    }
    HoldKeys({});
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
}

TEST_F(InputTest, ButtonIndexOutsideTheTableReadsAsMinusOne)
{
    EXPECT_EQ(GetButtonFrames(16), -1);
    EXPECT_EQ(GetButtonFrames(-1), -1);
    EXPECT_EQ(GetButtonFrames(15), 0);
}

}  // namespace

namespace {

// The first joypad through SDL's virtual joystick: its hat and buttons count like keys,
// and a button handed over from a key to the pad keeps counting.
TEST(InputPadTest, PadCountsAndTakesOverFromTheKeyboard)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    KitSession kit;
    for (uint32_t& f : gButtonFrames) f = 0;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    PumpMessages();

    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFTDOWN);
    PumpMessages();
    UpdateInput(0, 1);
    UpdateInput(0, 1);
    EXPECT_EQ(GetButtonFrames(gPadDown), 2);
    EXPECT_EQ(GetButtonFrames(gPadLeft), 2);
    EXPECT_EQ(GetButtonFrames(gPadUp), 0);

    SendKey(SDL_SCANCODE_Z, true);
    PumpMessages();
    UpdateInput(0, 1);
    EXPECT_EQ(GetButtonFrames(gPadShot), 1);
    SendKey(SDL_SCANCODE_Z, false);
    SDL_JoystickSetVirtualButton(pad, gPadShot - 4, SDL_PRESSED);   // pad button 1
    PumpMessages();
    UpdateInput(0, 1);
    EXPECT_EQ(GetButtonFrames(gPadShot), 2);
    EXPECT_TRUE(IsShotOrWarpDown(1));

    SDL_JoystickSetVirtualButton(pad, gPadShot - 4, SDL_RELEASED);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    PumpMessages();
    UpdateInput(0, 1);
    EXPECT_EQ(GetButtonFrames(gPadShot), 0);
    EXPECT_EQ(GetButtonFrames(gPadDown), 0);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace

namespace {

// The d-pad steers as the game reads it: each hat position holds exactly the direction
// buttons it points to. The first hat reaches the game three ways (direction bits, d-pad
// bytes and degrees); a later hat only as degrees, so its rows test those on their own.
class InputPadHatTest : public testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        kit_.emplace();
        SetDefaultKeyBindings();
        SetDefaultPadBindings();
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 2);
        ASSERT_GE(index_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index_);
        ASSERT_NE(pad_, nullptr);
        PumpMessages();
    }
    void TearDown() override
    {
        if (pad_ != nullptr) SDL_JoystickClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        kit_.reset();
        for (uint32_t& f : gButtonFrames) f = 0;
    }

    std::optional<KitSession> kit_;
    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

TEST_F(InputPadHatTest, EachHatPositionHoldsTheDirectionsItPointsTo)
{
    struct Case {
        const char* name;
        Uint8 hat;
        bool down, left, right, up;
    };
    const Case cases[] = {
        {"centred", SDL_HAT_CENTERED, false, false, false, false},
        {"up", SDL_HAT_UP, false, false, false, true},
        {"right-up", SDL_HAT_RIGHTUP, false, false, true, true},
        {"right", SDL_HAT_RIGHT, false, false, true, false},
        {"right-down", SDL_HAT_RIGHTDOWN, true, false, true, false},
        {"down", SDL_HAT_DOWN, true, false, false, false},
        {"left-down", SDL_HAT_LEFTDOWN, true, true, false, false},
        {"left", SDL_HAT_LEFT, false, true, false, false},
        {"left-up", SDL_HAT_LEFTUP, false, true, false, true},
    };
    for (int hat : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "hat " << hat << " " << c.name);
            SDL_JoystickSetVirtualHat(pad_, hat, c.hat);
            SDL_JoystickSetVirtualHat(pad_, 1 - hat, SDL_HAT_CENTERED);
            PumpMessages();
            for (uint32_t& f : gButtonFrames) f = 0;
            UpdateInput(0, 1);
            EXPECT_EQ(GetButtonFrames(gPadDown), c.down ? 1 : 0);
            EXPECT_EQ(GetButtonFrames(gPadLeft), c.left ? 1 : 0);
            EXPECT_EQ(GetButtonFrames(gPadRight), c.right ? 1 : 0);
            EXPECT_EQ(GetButtonFrames(gPadUp), c.up ? 1 : 0);
        }
    }
}

}  // namespace
