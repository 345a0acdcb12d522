// The game-programming kit: the one seam between the game and the machine.
// Everything here is implemented on SDL2 and friends; nothing above this folder
// includes an SDL header. Every resource is an int handle (1 and up, never reused);
// a loader answers -1 on failure, and a call with a stale or -1 handle answers -1
// and does nothing.
#pragma once

#include <cstdint>
#include <functional>

// ---- lifetime, window and time -------------------------------------------------
int InitKit();                                   // 0, or -1 when the kit cannot start
int EndKit();
int PumpMessages();                              // 0, or -1 once the window was closed (sticky)
int ChangeWindowMode(int windowed);              // 1 window, 0 full screen (desktop mode)
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
int SetWindowCaption(const char* caption);
int SetWindowIconResource(int resourceId);
int SetWindowResizable(int resizable, int scalePictureToWindow);
int SetLogOutput(int enabled);
int GetMillis();                                 // 31-bit millisecond counter

struct KitDateTime {
    int year, month, day, hour, minute, second;
};
int GetLocalDateTime(KitDateTime* out);

// Test and tool hooks. A null function restores the real clock / sleep.
void KitSetClockForTesting(std::function<int()> millis);
void KitSetSleepForTesting(std::function<void(int)> sleepMillis);
void KitSleepMillis(int millis);                 // coarse sleep
// Sleeps until a few hundred microseconds before the millisecond counter reaches
// `targetMillis` (31-bit; a target already passed returns at once), so the caller spins
// only the rest of the last millisecond. With a test clock installed it sleeps through the
// test sleep instead, to one millisecond before the target.
void KitSleepUntilMillis(int targetMillis);
// Requests the same shut-down path as closing the window (used for SIGTERM).
void KitRequestClose();
// With drawing off every drawing call returns at once (fast replay checks).
void KitSetDrawingEnabled(bool enabled);
bool KitDrawingEnabled();

// ---- images -------------------------------------------------------------------
int LoadImageFile(const char* path, int notUsed = 0);
// Cuts one file into `count` equal cells numbered row by row; 0 or -1 (then every
// out cell is -1).
int LoadImageCells(const char* path, int count, int across, int down, int cellWidth,
                   int cellHeight, int* outCells, int notUsed = 0);
int DeriveSubImage(int x, int y, int width, int height, int sourceImage);
int CreateOffscreenImage(int width, int height, int withAlpha);
int ReleaseImage(int image);
int GetImageSize(int image, int* width, int* height);
int SetColorKey(int r, int g, int b);            // exact key colour loads transparent from now on

// ---- drawing state ------------------------------------------------------------
constexpr int KIT_BACK_BUFFER = -2;
constexpr int KIT_BLEND_NONE = 0;
constexpr int KIT_BLEND_ALPHA = 1;
constexpr int KIT_BLEND_ADD = 2;
constexpr int KIT_FILTER_NEAREST = 0;
constexpr int KIT_FILTER_BILINEAR = 1;

int SelectDrawTarget(int target);                // KIT_BACK_BUFFER or an off-screen image; resets the clip
int SetClipRect(int x1, int y1, int x2, int y2); // x2, y2 exclusive
int ClearTarget();
int PresentFrame();
int SetSampleFilter(int mode);
int SetBlendMode(int mode, int param);           // param 0-255 (clamped)
int SetTintRGB(int r, int g, int b);
uint32_t PackColor(int r, int g, int b);

// ---- drawing ------------------------------------------------------------------
int DrawImageAt(int x, int y, int image, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);
// The image's centre lands on (cx, cy); angle in radians, clockwise with y down;
// mirror flips left-right before turning.
int DrawImageRotated(double cx, double cy, double scale, double angle, int image, int transparent,
                     int mirror = 0);
// Corners: 1 image top-left, 2 top-right, 3 bottom-right, 4 bottom-left.
int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image,
                  int transparent);
int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled);
int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color, int thickness = 1);
int DrawCircleAt(int x, int y, int radius, uint32_t color, int filled);
int DrawTextAt(int x, int y, const char* shiftJisText, uint32_t color);   // default font
int SetStdFontSize(int size);
int SetStdFontThickness(int thickness);
int SetStdFontKind(int kind);
constexpr int KIT_IMAGE_PNG = 2;
int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int format = KIT_IMAGE_PNG);
// Reads one pixel of an off-screen image or of the back buffer (tests and tools).
int KitReadPixel(int target, int x, int y, uint8_t rgba[4]);

// ---- input --------------------------------------------------------------------
constexpr int KIT_PAD_1 = 1;
int IsKeyDown(int scanCode);                     // DirectInput scan code
int ReadAllKeys(unsigned char keys[256]);        // 1 per held key by scan code
int ReadPadBits(int pad);                        // bit 0 down, 1 left, 2 right, 3 up, 4+n button n+1

struct KitPadRaw {
    int x, y, z, rx, ry, rz;
    int pov[4];                                  // -1 centred, else hundredths of a degree clockwise from up
    unsigned char buttons[32];
};
int ReadPadRaw(int pad, KitPadRaw* out);         // 0 or -1

struct KitPadXInput {
    unsigned char dpadUp, dpadDown, dpadLeft, dpadRight;   // non-zero = held
    unsigned char buttons[12];
    int thumbLX, thumbLY, thumbRX, thumbRY;
};
int ReadPadXInput(int pad, KitPadXInput* out);   // 0 or -1

// The DirectInput scan code of an SDL scancode, 0 when the key has none.
int KitScanCodeFromSdl(int sdlScancode);

// ---- read-only data files -----------------------------------------------------
int OpenDataFile(const char* path);              // 0 on failure
int ReadDataFile(void* buffer, int size, int file);   // bytes read, -1 on a bad handle
// Reads one line without its end into buffer (at most size-1 bytes, NUL-terminated).
// Answers the line's length (0 = an empty line) or -1 at the end of the file.
int ReadDataLine(char* buffer, int size, int file);
int CloseDataFile(int file);

// ---- sound --------------------------------------------------------------------
constexpr int KIT_PLAY_BACK = 1;
constexpr int KIT_PLAY_LOOP = 3;
int LoadSoundFile(const char* path, int bufferCount = 3, int unused = -1);   // WAV or OGG
int StartSound(int sound, int playType, int fromStart = 1);
int HaltSound(int sound);
int IsSoundPlaying(int sound);                   // 1, 0, or -1 for a bad handle
int SetSoundLevel(int sound, int level);         // 0-255 (clamped)
int ReleaseSound(int sound);
int ReleaseAllSounds();
