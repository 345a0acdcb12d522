#include "shell/option_files.h"

#include <cstdint>

#include "shell/option_file_form.h"
#include "core/run_state.h"

namespace {

// A value outside these ranges would index past the key or button tables or give a
// screen mode that does not exist; such a file leaves the built-in setting.
constexpr int64_t kKeyMin = 1, kKeyMax = 255;
constexpr int64_t kPadMin = 4, kPadMax = 11;
constexpr int64_t kVolumeMin = 0, kVolumeMax = 100;
constexpr int64_t kScreenMin = 0, kScreenMax = 39;    // size 0..3 times 10, plus the window flag digit

struct KeyFile {
    const char* path;
    int32_t* variable;
};

// File order differs from the order of the globals: this table is the binding.
const KeyFile kKeyFiles[] = {
    {"Option/confKey0.dat", &gKeyLeft},       {"Option/confKey1.dat", &gKeyRight},
    {"Option/confKey2.dat", &gKeyUp},         {"Option/confKey3.dat", &gKeyDown},
    {"Option/confKey4.dat", &gKeyShot},       {"Option/confKey5.dat", &gKeyWarp},
    {"Option/confKey6.dat", &gKeyScreenShot}, {"Option/confKey7.dat", &gKeyReset},
    {"Option/confKey8.dat", &gKeyPause},
};
const KeyFile kPadFiles[] = {
    {"Option/confPad0.dat", &gPadShot},
    {"Option/confPad1.dat", &gPadWarp},
    {"Option/confPad2.dat", &gPadScreenShot},
    {"Option/confPad3.dat", &gPadPause},
};

void ReadVolume(const char* path, int16_t* volume)
{
    int64_t value = 0;
    if (ReadOptionInteger(path, kVolumeMin, kVolumeMax, &value)) *volume = static_cast<int16_t>(value);
}

}  // namespace

void SetDefaultKeyBindings()
{
    gKeyLeft = 30;        // A
    gKeyRight = 32;       // D
    gKeyUp = 17;          // W
    gKeyDown = 31;        // S
    gKeyShot = 44;        // Z
    gKeyWarp = 45;        // X
    gKeyScreenShot = 25;  // P
    gKeyReset = 19;       // R
    gKeyPause = 29;       // left Ctrl
}

void SetDefaultPadBindings()
{
    gPadShot = 4;
    gPadWarp = 6;
    gPadScreenShot = 10;
    gPadPause = 11;
}

void ReadOptionFiles()
{
    gSeVolume = 100;
    gMusicVolume = 100;
    gScreenSize = 1;
    gWindowed = 0;
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    gPadDown = 0;
    gPadLeft = 1;
    gPadRight = 2;
    gPadUp = 3;

    ReadVolume("Option/volumese.dat", &gSeVolume);
    ReadVolume("Option/volumemusic.dat", &gMusicVolume);
    int64_t value = 0;
    if (ReadOptionInteger("Option/screen.dat", kScreenMin, kScreenMax, &value)) {
        gScreenSize = static_cast<uint16_t>(value / 10);
        gWindowed = value % 10 != 0 ? 1 : 0;
    }
    for (const KeyFile& key : kKeyFiles)
        if (ReadOptionInteger(key.path, kKeyMin, kKeyMax, &value)) *key.variable = static_cast<int32_t>(value);
    for (const KeyFile& pad : kPadFiles)
        if (ReadOptionInteger(pad.path, kPadMin, kPadMax, &value)) *pad.variable = static_cast<int32_t>(value);
}

void WriteScreenOption()
{
    const uint16_t packed = static_cast<uint16_t>(gScreenSize * 10 + (gWindowed ? 1 : 0));
    WriteOptionInteger("Option/screen.dat", packed);
}

void WriteOptionFiles()
{
    WriteOptionInteger("Option/volumese.dat", gSeVolume);
    WriteOptionInteger("Option/volumemusic.dat", gMusicVolume);
    WriteScreenOption();
    for (const KeyFile& key : kKeyFiles) WriteOptionInteger(key.path, *key.variable);
    for (const KeyFile& pad : kPadFiles) WriteOptionInteger(pad.path, *pad.variable);
}
