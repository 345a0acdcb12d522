// Key state from the pumped events, and the first joypad driven through SDL's virtual
// joystick: direction bits, buttons, the hat in DirectInput units and the XInput d-pad.
#include "kit/kit.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts and ends the kit, so no key state carries over from one test to the next.
class KitKeyboard : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitKit(), 0); }
    void TearDown() override { EndKit(); }
};

// Puts a synthetic key event on SDL's queue. The kit sees nothing until PumpMessages runs, and
// repeat marks the event as an auto-repeat.
void PushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(KitKeyboard, KeysAreHeldFromDownToUpByScanCode)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
    PumpMessages();
    unsigned char keys[256];
    // The 256 entries are indexed by the numbers the test checks: A is 30, right Ctrl is 157, left
    // Ctrl is 29, and Z is 44 further on.
    ASSERT_EQ(ReadAllKeys(keys), 0);
    EXPECT_EQ(keys[30], 1);
    EXPECT_EQ(keys[157], 1);
    EXPECT_EQ(keys[29], 0) << "right Ctrl is not left Ctrl";
    EXPECT_EQ(IsKeyDown(30), 1);
    // A repeated key-down keeps A held without toggling it. Indices outside 0–255 answer 0 instead
    // of being refused.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, true);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RCTRL);
    PumpMessages();
    EXPECT_EQ(IsKeyDown(30), 1) << "key repeat keeps it held";
    EXPECT_EQ(IsKeyDown(157), 0);
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(256), 0);
}

// A focus-lost window event clears held keys even though no key-up arrives, so a key let go while
// the window is in the background does not stay stuck.
TEST_F(KitKeyboard, LosingTheFocusReleasesEveryKey)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
    PumpMessages();
    ASSERT_EQ(IsKeyDown(44), 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    PumpMessages();
    EXPECT_EQ(IsKeyDown(44), 0);
}

// A virtual device attached after the kit started; the kit picks it up from the device
// event, and the test keeps its own handle to move its controls.
class KitPad : public testing::Test {
protected:
    void SetUp() override
    {
        // SDL drops pad input while no window has the focus, as a headless one never does.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(InitKit(), 0);
    }
    void TearDown() override
    {
        if (device_ != nullptr) {
            SDL_JoystickClose(device_);
        }
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
        }
        EndKit();
    }
    // Opening the virtual device gives the test a handle to move its controls. The pump afterwards
    // lets the kit take in the device-added event before any control changes.
    void Attach(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        index_ = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        ASSERT_GE(index_, 0) << SDL_GetError();
        device_ = SDL_JoystickOpen(index_);
        ASSERT_NE(device_, nullptr);
        PumpMessages();
    }
    // Changes made on the virtual device reach the kit only when messages are pumped.
    void Update() { PumpMessages(); }

    int index_ = -1;
    SDL_Joystick* device_ = nullptr;
};

// pov is in hundredths of a degree clockwise from up, with -1 for centred. Diagonals combine bits,
// so right-up is 4 | 8 = 12 at 4500.
struct HatCase {
    Uint8 hat;
    int bits;   // down 1, left 2, right 4, up 8
    int pov;
};

const HatCase kHats[] = {
    {SDL_HAT_CENTERED, 0, -1},     {SDL_HAT_UP, 8, 0},          {SDL_HAT_RIGHTUP, 12, 4500},
    {SDL_HAT_RIGHT, 4, 9000},      {SDL_HAT_RIGHTDOWN, 5, 13500}, {SDL_HAT_DOWN, 1, 18000},
    {SDL_HAT_LEFTDOWN, 3, 22500}, {SDL_HAT_LEFT, 2, 27000},      {SDL_HAT_LEFTUP, 10, 31500},
};

// Steps through all nine hat positions. The missing second hat always reads -1, and each XInput
// d-pad flag must agree with the matching direction bit.
TEST_F(KitPad, HatGivesDirectionBitsDegreesAndDpadBytes)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    for (const HatCase& c : kHats) {
        SDL_JoystickSetVirtualHat(device_, 0, c.hat);
        Update();
        EXPECT_EQ(ReadPadBits(KIT_PAD_1), c.bits) << "hat " << int(c.hat);
        KitPadRaw raw{};
        ASSERT_EQ(ReadPadRaw(KIT_PAD_1, &raw), 0);
        EXPECT_EQ(raw.pov[0], c.pov) << "hat " << int(c.hat);
        EXPECT_EQ(raw.pov[1], -1);
        KitPadXInput x{};
        ASSERT_EQ(ReadPadXInput(KIT_PAD_1, &x), 0);
        EXPECT_EQ(x.dpadDown != 0, (c.bits & 1) != 0);
        EXPECT_EQ(x.dpadLeft != 0, (c.bits & 2) != 0);
        EXPECT_EQ(x.dpadRight != 0, (c.bits & 4) != 0);
        EXPECT_EQ(x.dpadUp != 0, (c.bits & 8) != 0);
    }
}

// Joystick button n sets bit 4 + n, above the four direction bits, so buttons 0 and 7 give bits 4
// and 11.
TEST_F(KitPad, JoystickButtonsCountFromBitFour)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    SDL_JoystickSetVirtualButton(device_, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(device_, 7, SDL_PRESSED);
    Update();
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), (1 << 4) | (1 << 11));
    KitPadRaw raw{};
    ReadPadRaw(KIT_PAD_1, &raw);
    EXPECT_NE(raw.buttons[0], 0);
    EXPECT_EQ(raw.buttons[1], 0);
    EXPECT_NE(raw.buttons[7], 0);
}

// The axes run from -32768 to 32767, so half way is about 16384: 10000 stays below it and 20000
// passes it. The raw reading scales the ends to ±1000, so -32768 gives -1000 and 32767 gives 1000.
TEST_F(KitPad, StickPastHalfWayCountsAsADirection)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    SDL_JoystickSetVirtualAxis(device_, 0, 10000);
    SDL_JoystickSetVirtualAxis(device_, 1, -10000);
    Update();
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), 0) << "under half way";
    SDL_JoystickSetVirtualAxis(device_, 0, 20000);
    SDL_JoystickSetVirtualAxis(device_, 1, -20000);
    Update();
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), 4 | 8) << "right and up";
    SDL_JoystickSetVirtualAxis(device_, 0, -32768);
    SDL_JoystickSetVirtualAxis(device_, 1, 32767);
    Update();
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), 1 | 2) << "left and down";
    KitPadRaw raw{};
    ReadPadRaw(KIT_PAD_1, &raw);
    EXPECT_EQ(raw.x, -1000);
    EXPECT_EQ(raw.y, 1000);
    EXPECT_EQ(raw.pov[0], -1) << "no hat";
}

// Mapped buttons count from 1 in the layout: A is button 1 and sets bit 4, left shoulder is button
// 5 and sets bit 8, Start is button 8 and sets bit 11. D-pad up sets direction bit 8 and also
// reads as pov 0.
TEST_F(KitPad, GameControllerButtonsFollowTheXInputLayout)
{
    // SDL maps its virtual controller as a:b0, b:b1, x:b2, y:b3, back:b4, guide:b5,
    // start:b6, leftstick:b7, rightstick:b8, leftshoulder:b9, rightshoulder:b10, dpup:b11.
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    ASSERT_TRUE(SDL_IsGameController(index_));
    SDL_JoystickSetVirtualButton(device_, 0, SDL_PRESSED);    // A: button 1
    SDL_JoystickSetVirtualButton(device_, 9, SDL_PRESSED);    // left shoulder: button 5
    SDL_JoystickSetVirtualButton(device_, 6, SDL_PRESSED);    // Start: button 8
    SDL_JoystickSetVirtualButton(device_, 11, SDL_PRESSED);   // d-pad up
    Update();
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), 8 | (1 << 4) | (1 << 8) | (1 << 11));
    KitPadRaw raw{};
    ASSERT_EQ(ReadPadRaw(KIT_PAD_1, &raw), 0);
    EXPECT_EQ(raw.pov[0], 0) << "the d-pad stands in for the hat";
    KitPadXInput x{};
    ASSERT_EQ(ReadPadXInput(KIT_PAD_1, &x), 0);
    EXPECT_NE(x.dpadUp, 0);
    EXPECT_EQ(x.dpadDown, 0);
    EXPECT_NE(x.buttons[0], 0);
    EXPECT_NE(x.buttons[7], 0);
}

// Even when no pad is present, a failed read still writes its outputs: hats read -1 and the preset
// dpadUp is cleared to 0.
TEST_F(KitPad, NoPadReadsAsNothingHeld)
{
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), 0);
    KitPadRaw raw{};
    EXPECT_EQ(ReadPadRaw(KIT_PAD_1, &raw), -1);
    EXPECT_EQ(raw.pov[0], -1) << "failed reads still leave the hats centred";
    KitPadXInput x{};
    x.dpadUp = 1;
    EXPECT_EQ(ReadPadXInput(KIT_PAD_1, &x), -1);
    EXPECT_EQ(x.dpadUp, 0);
}

// After the pad is closed and detached, a pump lets the kit see it go, and both reads fail.
// Clearing device_ and index_ keeps TearDown from detaching it a second time.
TEST_F(KitPad, UnpluggingThePadStopsItsInput)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    SDL_JoystickSetVirtualButton(device_, 0, SDL_PRESSED);
    Update();
    ASSERT_EQ(ReadPadBits(KIT_PAD_1), 1 << 4);
    SDL_JoystickClose(device_);
    device_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    Update();
    EXPECT_EQ(ReadPadBits(KIT_PAD_1), 0);
    KitPadRaw raw{};
    EXPECT_EQ(ReadPadRaw(KIT_PAD_1, &raw), -1);
}

// Pad number 2 reads nothing and its raw read fails, even while the first pad has a button held.
TEST_F(KitPad, OnlyTheFirstPadIsRead)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    SDL_JoystickSetVirtualButton(device_, 0, SDL_PRESSED);
    Update();
    EXPECT_EQ(ReadPadBits(2), 0);
    KitPadRaw raw{};
    EXPECT_EQ(ReadPadRaw(2, &raw), -1);
}

}  // namespace
