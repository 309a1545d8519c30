// Palette fades, the CD volume steps that go with them, the slide-show player and the GDI-style
// palette. No code path of the game reaches them; they are kept working for the scene tools.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "og/formats.h"
#include "playlets/imaging.h"
#include "sys/time.h"
#include "sys/window.h"
#include "sys/winconst.h"

namespace playlets {

int32_t CdFadeActive = 0;
uint16_t CdVolume = 0x5FFF;
void (*PutAllOnScreen)() = nullptr;

namespace {

constexpr uint16_t kCdVolumeStart = 0x5FFF;
CdFadeControl* g_cd = nullptr;
// The table the engine owns (PaletteTable otherwise points into a palette file).
std::vector<uint8_t> g_ownTable;

uint8_t* ownTable() {
    g_ownTable.resize(1024);
    return g_ownTable.data();
}

void presentPicture(OgPicture* p) {
    OgSurface* s = TargetSurface();
    if (!s || !p) return;
    ogDrawPicture(s, p);
    ogPresent(s);
}

} // namespace

bool PaletteTableIsOwn() { return PaletteTable && !g_ownTable.empty() && PaletteTable == g_ownTable.data(); }

void FreeOwnPaletteTable() {
    if (PaletteTableIsOwn()) PaletteTable = nullptr;
    g_ownTable.clear();
    g_ownTable.shrink_to_fit();
}

void CopyPaletteTable(const uint8_t* table) {
    if (!table) return;
    if (!PaletteTable) PaletteTable = ownTable();
    if (PaletteTable != table) std::memmove(PaletteTable, table, 1024);
}

void SetCdFadeControl(CdFadeControl* control) { g_cd = control; }

void CdVolumeStep(int argument) {
    if (!CdFadeActive) return;
    CdVolume = CdVolume > 1024 ? uint16_t(CdVolume - 1024) : 0;
    if (g_cd) g_cd->SetVolume(uint32_t(CdVolume) | uint32_t(CdVolume) << 16);
    if (CdVolume != 0) return;
    // Faded out: stop the disc (and give later plays their volume back), or start the track again.
    if (argument == 0) {
        if (g_cd) g_cd->Stop();
        CdVolume = kCdVolumeStart;
        CdFadeActive = 0;
    } else if (argument == 1) {
        if (g_cd) g_cd->ResendPlay();
    }
}

void FadePalette(int cdFade, int steps, int step, int live) {
    if (!PaletteTable) {
        const std::array<uint8_t, 1024> black{};
        ogSetPaletteEntries(0, -256, black.data());
        return;
    }
    // The fade works on a table of its own, so no palette file's colours change.
    if (!PaletteTableIsOwn()) {
        std::array<uint8_t, 1024> copy;
        std::memcpy(copy.data(), PaletteTable, 1024);
        PaletteTable = ownTable();
        std::memcpy(PaletteTable, copy.data(), 1024);
    }
    OgPicture* grabbed = ogGrabSurface(TargetSurface());
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < 256; ++k)
            for (int c = 0; c < 3; ++c) {
                uint8_t& v = PaletteTable[4 * k + c];
                if (v != 0) v = uint8_t(v + step);
            }
        ogSetPaletteEntries(0, -256, PaletteTable);
        if ((i & 1) && !live) presentPicture(grabbed);
        if (i % 5 == 0) {
            CdVolumeStep(cdFade);
            if (live && PutAllOnScreen) PutAllOnScreen();
        }
    }
    ogFree(grabbed);
    if (steps == 256 && step == -1) FreeOwnPaletteTable();
}

void FadeInPalette(const uint8_t* target, int cdFade) {
    if (!target) return;
    OgPicture* grabbed = ogGrabSurface(TargetSurface());
    std::array<uint8_t, 1024> table{};
    for (int round = 1; round <= 256; ++round) {
        // Every component reaches round / 256 of its target, so each entry keeps its proportions
        // and no component moves more than one unit a round.
        for (int k = 0; k < 256; ++k)
            for (int c = 0; c < 3; ++c) table[4 * k + c] = uint8_t(target[4 * k + c] * round / 256);
        ogSetPaletteEntries(0, -256, table.data());
        if (round % 2 == 0) presentPicture(grabbed);
        CdVolumeStep(cdFade);
    }
    ogFree(grabbed);
    CopyPaletteTable(target);
}

bool PlaySlideShow(const char* packPath, void (*perFrame)(), int x, int y, int fadeIn, int stopOnEscape,
                   int stopOnSpace) {
    OgPack* pack = packPath ? ogOpenPack(ResolveDataPath(packPath).c_str(), 0) : nullptr;
    if (!pack) return false;
    uint8_t* table = nullptr;
    size_t size = 0;
    // Entry 0: frame count, frame time in milliseconds, then a palette and a picture entry number
    // per frame (0 for none), each 32-bit.
    if (!ogReadEntry(pack, 0, &table, &size) || size < 8) {
        ogFree(table);
        ogClosePack(pack);
        return false;
    }
    const uint32_t frames = std::min<uint32_t>(ogfmt::rd32(table), uint32_t((size - 8) / 8));
    const uint32_t frameTime = ogfmt::rd32(table + 4);
    bool first = true;
    for (uint32_t f = 0; f < frames; ++f) {
        const uint32_t start = sys::getTickCount();
        if (perFrame) perFrame();
        const uint32_t paletteId = ogfmt::rd32(table + 8 + 8 * f), pictureId = ogfmt::rd32(table + 12 + 8 * f);
        uint8_t* palette = nullptr;
        size_t paletteSize = 0;
        if (paletteId && ogReadEntry(pack, int(paletteId), &palette, &paletteSize) && paletteSize >= 1024) {
            if (fadeIn && first) {
                FadeInPalette(palette, 0);
            } else {
                CopyPaletteTable(palette);
                ogSetPaletteEntries(0, -256, PaletteTable);
            }
            first = false;
        }
        ogFree(palette);
        if (pictureId) {
            OgPicture* p = (x != -1 || y != -1) ? ogLoadEntryEx(pack, int(pictureId), x, y)
                                                : ogLoadEntry(pack, int(pictureId));
            presentPicture(p);
            ogFree(p);
        }
        bool stop = false;
        sys::Msg m;
        while (sys::peekMessage(m, nullptr, sys::WM_KEYDOWN, sys::WM_KEYLAST, sys::PM_REMOVE)) {
            if (m.message != sys::WM_KEYDOWN) continue;
            if ((stopOnEscape && m.wParam == sys::VK_ESCAPE) || (stopOnSpace && m.wParam == sys::VK_SPACE)) stop = true;
        }
        if (stop) break;
        const uint32_t spent = sys::getTickCount() - start;
        if (spent < frameTime) sys::sleepMs(frameTime - spent);
    }
    ogFree(table);
    ogClosePack(pack);
    return true;
}

const uint8_t* MakePalette() {
    // Version 0x300, 256 entries of red, green, blue and flags 0, as a GDI palette is laid out.
    static std::array<uint8_t, 4 + 1024> gdi{};
    static bool made = false;
    if (!made && PaletteTable) {
        ogfmt::wr16(gdi.data(), 0x300);
        ogfmt::wr16(gdi.data() + 2, 256);
        for (int k = 0; k < 256; ++k) {
            gdi[4 + 4 * k] = PaletteTable[4 * k + 2];
            gdi[5 + 4 * k] = PaletteTable[4 * k + 1];
            gdi[6 + 4 * k] = PaletteTable[4 * k];
        }
        made = true;
    }
    return made ? gdi.data() : nullptr;
}

void SetDisplayPalette() {
    if (PaletteTable) ogSetDCPalette(nullptr, 0, -256, PaletteTable);
}

} // namespace playlets
