// Process-wide settings and services of the scene engine: the values the project file sets, the
// two switches that nothing changes, the message reporter, the debug logs, and the owning
// pointers for the graphics library's blocks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "og/ograf.h"

namespace playlets {

// Format version of the project read last; the scene readers read more fields at higher versions.
extern int32_t ProjectVersion;
// Side in pixels of one cell of a picture's object-identifier grid (8 until a project sets it).
extern uint16_t AoCellSize;
// Scroll grid in pixels (4 at load; the client layer sets 10 before reading the project).
extern int32_t ScrollStep;
// Scene data come from per-scene packs; the scene's sound list and sound bank are loaded.
extern int32_t UsePacks;
extern int32_t SoundOn;
// The debug logs ("queues", "scmemo", "memstat") are written only while this is set.
extern int32_t VerboseLog;

// Message boxes of the engine go to this hook; it must return at once. Null restores the default,
// which writes one line to stderr.
using MessageReporter = void (*)(const char* caption, const char* text);
void SetMessageReporter(MessageReporter reporter);
void ShowMessage(const char* caption, const char* text);

// A fault the running scene cannot go on from: the text goes to the reporter under "FATAL ERROR"
// and the scene is marked to end; the process goes on.
void FatalError(const char* text);
// Marks the running scene to end unplayed after the message being handled.
void RequestSceneEnd();
// Whether an end was asked for since the last call (which clears it).
bool TakeSceneEndRequest();

// The folder that relative data names are found in (the program folder, which the client sets);
// empty means the working folder. The engine never changes the working folder.
extern std::string DataFolder;
// The name as the disk has it, a relative one taken under DataFolder.
std::string ResolveDataPath(const std::string& path);

// Appends the line to the named file under DataFolder (created when missing); a file that
// cannot be opened is not written.
void AppendLog(const char* file, const char* line);

// Marks CurrentProject as changed (the grid editing of the data tools does).
void MarkProjectChanged();

// A block of the graphics library, freed with ogFree.
struct BlockFree {
    void operator()(const uint8_t* p) const { ogFree(p); }
};
using BlockPtr = std::unique_ptr<uint8_t, BlockFree>;
// A new block with a copy of the size bytes; null for null bytes or when no block can be had.
BlockPtr CopyBlock(const uint8_t* bytes, uint32_t size);

// A picture as the tools hand it back: a 32-byte descriptor in heap memory whose pixels field
// points at the first byte of its own block; both go together.
struct DescFree {
    void operator()(OgPictureHeader* d) const;
};
using DescPtr = std::unique_ptr<OgPictureHeader, DescFree>;

} // namespace playlets
