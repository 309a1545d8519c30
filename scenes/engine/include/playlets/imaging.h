// The imaging layer under every picture of the scene engine: the visible window of the scene,
// the surface drawing goes to, the current palette and the scene pack that data files are read
// from; reading and writing data files; drawing descriptors at scene positions; palette lookups.
// Process-wide state on the one thread the library runs on.
#pragma once
#include <cstdint>
#include <string>

#include "classlib/geometry.h"
#include "og/ograf.h"
#include "playlets/engine.h"

namespace sys {
struct Dc;
}

namespace playlets {

class PaletteFile;

// The client layer's holder of the display surface.
struct CGsys {
    OgSurface* surface = nullptr;
    int notOwned = 1;
};

// The part of the scene on the 1024 x 768 surface, in scene coordinates, edges inclusive.
extern CRect ViewportRect;
// Where every draw goes; nothing is drawn while it is null.
extern CGsys* DrawTarget;
// The palette of the 8-bit pictures being drawn: 256 entries of 4 bytes in the order of the
// palette files (blue, green, red, one byte not read). Not owned: it points into a PaletteFile.
extern uint8_t* PaletteTable;
// The pack ReadDataFile reads from; null means the disk.
extern OgPack* CurrentPack;

// The file's bytes in a new block (size in `size`), from CurrentPack when one is set (looked up
// by the name after the last backslash), else from the disk. packed is set when the bytes are
// the pack's stored form (ogUnpack makes them plain). Null after a message box.
BlockPtr ReadDataFile(const char* path, uint32_t& size, int& packed);
// The same with the pack's stored form made plain: the file's own bytes, their count in `size`.
BlockPtr ReadPlainDataFile(const char* path, uint32_t& size);
// The pack's entry number for the name (without its folder part), its size in `size`; -1.
int GetEntrySize(const char* name, uint32_t& size, OgPack* pack = nullptr);
// Creates or truncates the file and writes the bytes; false when that failed.
bool WriteDataFile(const char* path, const void* bytes, size_t size);
void FreeDataBlock(BlockPtr block);

void SetDrawTarget(CGsys* target);
OgSurface* TargetSurface();
// Makes the file's colours the current palette (and the graphics library's); a null file keeps
// the current one, a file without data shows a message and keeps it.
void SetQIBPalette(PaletteFile* palette);

// Draws at the scene position (the viewport's top-left taken off). All return 1.
int DrawPictureAt(const OgPictureHeader* d, int x, int y);
// As DrawPictureAt, but -1 for x or y reads as 0.
int DrawPictureAtOrZero(const OgPictureHeader* d, int x, int y);
int DrawPictureScaled(const OgPictureHeader* d, int x, int y, float factor);
// CMP pictures go through a temporary RLE copy; RLE and 16-bit ones are drawn as they are.
int DrawPictureDesc(const OgPictureHeader* d, int x, int y);
// Mode 1 (reflection) or 2 (half-transparent) at blend 0.15.
int DrawPictureEffect(const OgPictureHeader* d, int mode, int x, int y);
// Turned by whole degrees inside a 256 x 256 square centred on the picture; larger pictures are
// not drawn.
void DrawPictureRotated(const OgPictureHeader* d, int angle, int x, int y);
int PictureWidth(const OgPictureHeader* d);
int PictureHeight(const OgPictureHeader* d);

// The first index whose colour equals the given one; 0 when none or no table.
int FindPaletteIndex(int red, int green, int blue);
// The index of smallest distance (sum of the absolute differences; a later index wins only when
// strictly nearer); 0 without a table.
int NearestPaletteIndex(int red, int green, int blue);
int ColourDistance(int index, int red, int green, int blue);

// Closes CurrentPack and clears it.
void CloseScenePack();
// A descriptor read from a picture file (nothing after a message box).
DescPtr LoadDescriptor(const char* path);
// Copies a table of 256 entries into PaletteTable, into a table of the engine's own when none is
// set.
void CopyPaletteTable(const uint8_t* table);
// The engine's own table, which CopyPaletteTable and the fades allocate.
bool PaletteTableIsOwn();
void FreeOwnPaletteTable();

// ---- Routines that no code path of the game reaches (palette fades, slide show, GDI palette) ----

// The CD audio device that the fades lower and stop; the sound layer installs it.
struct CdFadeControl {
    virtual ~CdFadeControl() = default;
    virtual void SetVolume(uint32_t leftRight) = 0; // the volume word in both halves
    virtual void Stop() = 0;                        // "stop cddream"
    virtual void ResendPlay() = 0;                  // the saved play command again
};
void SetCdFadeControl(CdFadeControl* control);
extern int32_t CdFadeActive;
extern uint16_t CdVolume;
void CdVolumeStep(int argument);
void FadePalette(int cdFade, int steps, int step, int live);
void FadeInPalette(const uint8_t* target, int cdFade);
// The client layer's redraw of the whole scene, which a live fade calls.
extern void (*PutAllOnScreen)();
// Plays the show of the pack; false when the pack or its table cannot be read.
bool PlaySlideShow(const char* packPath, void (*perFrame)(), int x, int y, int fadeIn, int stopOnEscape,
                   int stopOnSpace);
// The GDI palette (version 0x300, 256 entries) built once from PaletteTable; the companion hands
// the table to the display.
const uint8_t* MakePalette();
void SetDisplayPalette();

// Copies a bitmap (0xRRGGBB, rows top down) onto the window's drawing context at (x, y) with the
// pixels of one colour transparent: a monochrome mask of that colour keeps the window's pixels
// there.
void DrawMaskedBitmap(sys::Dc* dc, const uint32_t* rgb, int width, int height, int x, int y, uint32_t transparent);

} // namespace playlets
