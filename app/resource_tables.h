// The fixed tables that map resource identifiers to pack members and files.
#pragma once
#include <cstdint>

struct PictureRow {
    int32_t id;
    const char* file;    // member of gfx.pak
    const char* palette; // member of gfx.pak, or null
};
struct FontRow {
    int32_t id;
    const char* file; // member of fnt.pak
};
struct SoundRow {
    int32_t id;
    const char* file; // WAV member of snd.pak
    uint32_t flags;   // 1 for a looped ambience
};
struct CursorRow {
    int32_t id;
    const char* file; // found through the search folders
};

// Each table ends with a row whose identifier is -1.
extern const PictureRow kPictureTable[];
extern const FontRow kFontTable[];
extern const SoundRow kSoundTable[];
extern const CursorRow kCursorTable[];

const PictureRow* findPictureRow(int id);
const FontRow* findFontRow(int id);
const SoundRow* findSoundRow(int id);
const CursorRow* findCursorRow(int id);
