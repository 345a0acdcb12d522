// Keyboard state by DirectInput scan code, kept from the events the message pump sees, and
// the first joypad: a game controller when SDL knows one, else a plain joystick.
//
// Pad buttons are numbered as the game's defaults expect of an XInput pad: 1 A, 2 B, 3 X,
// 4 Y, 5 left shoulder, 6 right shoulder, 7 Back, 8 Start, 9 left stick, 10 right stick,
// 11 Guide.
// A plain joystick's buttons count from its first raw button.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

// One byte per DirectInput scan code, 1 while held and 0 otherwise. Only HandleInputEvent sets it;
// focus loss and CloseInput zero it, and IsKeyDown and ReadAllKeys read it.
unsigned char gKeys[256];

// The one open pad. While a pad is open, joystick is non-null. For a game controller it is the
// controller's own joystick, so only the controller is closed. id is matched against
// device-removal events.
struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};
Pad gPad;

// Caps a plain joystick's buttons so ReadPadBits' highest bit, 3 + 24 = 27, stays inside an int.
constexpr int kMaxPadButtons = 24;
// Half of a stick's full deflection: ReadPadBits counts a direction once the stick passes this.
constexpr int kStickHalf = 16384;

// Entry n-1 is pad button n in the numbering given above; PadButton indexes it directly.
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,
};
constexpr int kControllerButtonCount = static_cast<int>(std::size(kControllerButtons));

struct Directions {
    bool down = false, left = false, right = false, up = false;
};

// Closing a controller also closes its joystick, so only one of the two is closed. Resetting to
// Pad{} puts id back to -1, so later removal events match nothing.
void ClosePad()
{
    if (gPad.controller != nullptr) {
        SDL_GameControllerClose(gPad.controller);
    } else if (gPad.joystick != nullptr) {
        SDL_JoystickClose(gPad.joystick);
    }
    gPad = Pad{};
}

// Only KIT_PAD_1 exists. The pad readers call SDL on gPad only after this passes.
bool PadReady(int pad) { return TheKit().running && pad == KIT_PAD_1 && gPad.joystick != nullptr; }

// Gives hundredths of a degree clockwise from up, as KitPadRaw::pov wants; centred, or a mix such
// as up with down, gives -1.
int HatHundredths(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// Builds hat bits from the d-pad buttons. Up plus right gives SDL_HAT_UP | SDL_HAT_RIGHT, which
// equals SDL_HAT_RIGHTUP, so HatHundredths gives 4500.
Uint8 ControllerDpadAsHat()
{
    Uint8 hat = SDL_HAT_CENTERED;
    auto held = [](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(gPad.controller, b) != 0; };
    if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    return hat;
}

// The d-pad: a controller's d-pad buttons together with the device's first hat.
Uint8 PadHat()
{
    // A device with no hat reads as centred. A controller's d-pad bits are then ORed in, so either
    // source counts.
    Uint8 hat = SDL_JoystickNumHats(gPad.joystick) > 0 ? SDL_JoystickGetHat(gPad.joystick, 0) : SDL_HAT_CENTERED;
    if (gPad.controller != nullptr) {
        hat |= ControllerDpadAsHat();
    }
    return hat;
}

// Raw SDL values, -32768..32767, with y growing downward. A plain joystick uses axes 0 and 1, and
// a missing axis reads 0.
void LeftStick(int* x, int* y)
{
    if (gPad.controller != nullptr) {
        *x = SDL_GameControllerGetAxis(gPad.controller, SDL_CONTROLLER_AXIS_LEFTX);
        *y = SDL_GameControllerGetAxis(gPad.controller, SDL_CONTROLLER_AXIS_LEFTY);
        return;
    }
    const int axes = SDL_JoystickNumAxes(gPad.joystick);
    *x = axes > 0 ? SDL_JoystickGetAxis(gPad.joystick, 0) : 0;
    *y = axes > 1 ? SDL_JoystickGetAxis(gPad.joystick, 1) : 0;
}

// A direction is on when the hat has its bit or the stick is at least half way. For example, y =
// 20000 ≥ 16384 counts as down.
Directions PadDirections()
{
    const Uint8 hat = PadHat();
    int x = 0;
    int y = 0;
    LeftStick(&x, &y);
    Directions d;
    d.down = (hat & SDL_HAT_DOWN) != 0 || y >= kStickHalf;
    d.up = (hat & SDL_HAT_UP) != 0 || y <= -kStickHalf;
    d.left = (hat & SDL_HAT_LEFT) != 0 || x <= -kStickHalf;
    d.right = (hat & SDL_HAT_RIGHT) != 0 || x >= kStickHalf;
    return d;
}

int PadButtonCount()
{
    if (gPad.controller != nullptr) {
        return kControllerButtonCount;
    }
    return std::min(SDL_JoystickNumButtons(gPad.joystick), kMaxPadButtons);
}

// Button n (from 1) held?
bool PadButton(int n)
{
    if (gPad.controller != nullptr) {
        return SDL_GameControllerGetButton(gPad.controller, kControllerButtons[n - 1]) != 0;
    }
    return SDL_JoystickGetButton(gPad.joystick, n - 1) != 0;
}

// SDL's -32768..32767 to DirectInput's -1000..1000.
int DirectInputAxis(int value) { return std::clamp(value * 1000 / 32767, -1000, 1000); }

// A plain joystick may have fewer axes than asked for; those read 0.
int JoystickAxis(int index)
{
    return index < SDL_JoystickNumAxes(gPad.joystick) ? SDL_JoystickGetAxis(gPad.joystick, index) : 0;
}

}  // namespace

// Does nothing while a pad is open or before the game-controller subsystem is up. Each loop stops
// as soon as joystick is set.
void OpenFirstPad()
{
    if (gPad.joystick != nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    const int count = SDL_NumJoysticks();
    // A device SDL knows as a game controller comes first; else the first joystick.
    for (int i = 0; i < count && gPad.joystick == nullptr; ++i) {
        if (SDL_IsGameController(i) && (gPad.controller = SDL_GameControllerOpen(i)) != nullptr) {
            gPad.joystick = SDL_GameControllerGetJoystick(gPad.controller);
        }
    }
    for (int i = 0; i < count && gPad.joystick == nullptr; ++i) {
        gPad.joystick = SDL_JoystickOpen(i);
    }
    if (gPad.joystick != nullptr) {
        gPad.id = SDL_JoystickInstanceID(gPad.joystick);
    }
}

// Held keys are forgotten too, so a restart begins with nothing down.
void CloseInput()
{
    ClosePad();
    std::memset(gKeys, 0, sizeof gKeys);
}

// Must see every event from the message pump, or gKeys and the pad go stale.
void HandleInputEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys with no DirectInput code (code 0) are dropped.
        if (const int code = KitScanCodeFromSdl(event.key.keysym.scancode); code != 0) {
            gKeys[code] = event.type == SDL_KEYDOWN ? 1 : 0;
        }
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window had the focus must not stay held.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            std::memset(gKeys, 0, sizeof gKeys);
        }
        break;
    case SDL_JOYDEVICEADDED:
        // Returns at once if a pad is already open, so a second device leaves the first in use.
        OpenFirstPad();
        break;
    case SDL_JOYDEVICEREMOVED:
        // Only the pad in use is closed. Another device still attached then takes its place.
        if (event.jdevice.which == gPad.id) {
            ClosePad();
            OpenFirstPad();
        }
        break;
    default:
        break;
    }
}

}  // namespace kit

int IsKeyDown(int scanCode)
{
    // Out-of-range codes read as not held rather than indexing outside gKeys.
    if (scanCode < 0 || scanCode > 255) {
        return 0;
    }
    return kit::gKeys[scanCode];
}

int ReadAllKeys(unsigned char keys[256])
{
    if (keys == nullptr) {
        return -1;
    }
    std::memcpy(keys, kit::gKeys, sizeof kit::gKeys);
    return 0;
}

// Button n goes to bit 3 + n, so button 1 (A) is bit 4. Down with A held gives 1 | 16 = 17.
int ReadPadBits(int pad)
{
    if (!kit::PadReady(pad)) {
        return 0;
    }
    const kit::Directions d = kit::PadDirections();
    unsigned bits = (d.down ? 1u : 0u) | (d.left ? 2u : 0u) | (d.right ? 4u : 0u) | (d.up ? 8u : 0u);
    const int buttons = kit::PadButtonCount();
    for (int n = 1; n <= buttons; ++n) {
        if (kit::PadButton(n)) {
            bits |= 1u << (3 + n);
        }
    }
    return static_cast<int>(bits);
}

int ReadPadRaw(int pad, KitPadRaw* out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = KitPadRaw{};
    std::fill(std::begin(out->pov), std::end(out->pov), -1);
    if (!kit::PadReady(pad)) {
        return -1;
    }
    SDL_Joystick* joystick = kit::gPad.joystick;
    if (kit::gPad.controller != nullptr) {
        auto axis = [](SDL_GameControllerAxis a) {
            return kit::DirectInputAxis(SDL_GameControllerGetAxis(kit::gPad.controller, a));
        };
        // A controller fills the two sticks only; z and rz stay 0.
        out->x = axis(SDL_CONTROLLER_AXIS_LEFTX);
        out->y = axis(SDL_CONTROLLER_AXIS_LEFTY);
        out->rx = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        out->ry = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    } else {
        // A plain joystick's first six axes, in order.
        int* axes[6] = {&out->x, &out->y, &out->z, &out->rx, &out->ry, &out->rz};
        for (int i = 0; i < 6; ++i) {
            *axes[i] = kit::DirectInputAxis(kit::JoystickAxis(i));
        }
    }
    // pov has four entries.
    const int hats = std::min(SDL_JoystickNumHats(joystick), 4);
    for (int i = 0; i < hats; ++i) {
        out->pov[i] = kit::HatHundredths(SDL_JoystickGetHat(joystick, i));
    }
    // A controller whose d-pad is buttons still reports it as the first hat.
    if (kit::gPad.controller != nullptr && out->pov[0] == -1) {
        out->pov[0] = kit::HatHundredths(kit::ControllerDpadAsHat());
    }
    // buttons holds 32 entries. A held button reads 128, as in DirectInput.
    const int buttons = std::min(kit::PadButtonCount(), 32);
    for (int n = 1; n <= buttons; ++n) {
        out->buttons[n - 1] = kit::PadButton(n) ? 128 : 0;
    }
    return 0;
}

int ReadPadXInput(int pad, KitPadXInput* out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = KitPadXInput{};
    if (!kit::PadReady(pad)) {
        return -1;
    }
    const Uint8 hat = kit::PadHat();
    out->dpadUp = (hat & SDL_HAT_UP) != 0 ? 1 : 0;
    out->dpadDown = (hat & SDL_HAT_DOWN) != 0 ? 1 : 0;
    out->dpadLeft = (hat & SDL_HAT_LEFT) != 0 ? 1 : 0;
    out->dpadRight = (hat & SDL_HAT_RIGHT) != 0 ? 1 : 0;
    // buttons holds 12 entries, beyond the 11 controller buttons.
    const int buttons = std::min(kit::PadButtonCount(), 12);
    for (int n = 1; n <= buttons; ++n) {
        out->buttons[n - 1] = kit::PadButton(n) ? 1 : 0;
    }
    int x = 0;
    int y = 0;
    kit::LeftStick(&x, &y);
    // XInput's thumb y grows upward.
    out->thumbLX = x;
    // Negating -32768 gives 32768, which the clamp cuts to 32767.
    out->thumbLY = std::clamp(-y, -32768, 32767);
    if (kit::gPad.controller != nullptr) {
        out->thumbRX = SDL_GameControllerGetAxis(kit::gPad.controller, SDL_CONTROLLER_AXIS_RIGHTX);
        out->thumbRY = std::clamp(-SDL_GameControllerGetAxis(kit::gPad.controller, SDL_CONTROLLER_AXIS_RIGHTY),
                                  -32768, 32767);
    } else {
        // A plain joystick's right stick is taken as raw axes 3 and 4.
        out->thumbRX = kit::JoystickAxis(3);
        out->thumbRY = std::clamp(-kit::JoystickAxis(4), -32768, 32767);
    }
    return 0;
}
