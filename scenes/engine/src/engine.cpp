/*
 * Holds the settings shared across the engine and its small services for messages, paths, logging
 * and memory blocks. FatalError does not stop the program: it shows the text and raises a flag,
 * which stays up until TakeSceneEndRequest collects it.
 */
#include "playlets/engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "sys/files.h"
#include "sys/window.h"

namespace playlets {

int32_t ProjectVersion = 0;
uint16_t AoCellSize = 8;
int32_t ScrollStep = 4;
int32_t UsePacks = 1;
int32_t SoundOn = 1;
int32_t VerboseLog = 0;
std::string DataFolder;

namespace {

void defaultReporter(const char* caption, const char* text) {
    sys::reportMessageBox(caption ? caption : "", text ? text : "");
}

MessageReporter g_reporter = defaultReporter;
bool g_endRequested = false;

} // namespace

// Null brings back the message box, so g_reporter can be called without a check.
void SetMessageReporter(MessageReporter reporter) { g_reporter = reporter ? reporter : defaultReporter; }

void ShowMessage(const char* caption, const char* text) { g_reporter(caption ? caption : "", text ? text : ""); }

void FatalError(const char* text) {
    ShowMessage("FATAL ERROR", text);
    RequestSceneEnd();
}

void RequestSceneEnd() { g_endRequested = true; }

// Reading the request also clears it, so several requests made before the call count as one.
bool TakeSceneEndRequest() {
    const bool requested = g_endRequested;
    g_endRequested = false;
    return requested;
}

std::string ResolveDataPath(const std::string& path) {
    const bool relative = path.empty() || (path[0] != '/' && path[0] != '\\');
    // DataFolder is joined as it stands and needs its own closing separator: "data/" and "x.st"
    // give "data/x.st".
    return sys::resolvePath(relative && !DataFolder.empty() ? DataFolder + path : path);
}

void AppendLog(const char* file, const char* line) {
    if (!file || !line) return;
    const std::string path = ResolveDataPath(file);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const size_t n = std::strlen(line);
    size_t done = 0;
    while (done < n) {
        // One write may take only part of the line, so the loop goes on from there; an error drops
        // the rest.
        const ssize_t w = ::write(fd, line + done, n - done);
        if (w <= 0) break;
        done += size_t(w);
    }
    ::close(fd);
}

BlockPtr CopyBlock(const uint8_t* bytes, uint32_t size) {
    if (!bytes) return nullptr;
    BlockPtr b(ogAlloc(size));
    if (b && size) std::memcpy(b.get(), bytes, size);
    return b;
}

void DescFree::operator()(OgPictureHeader* d) const {
    if (!d) return;
    // The header owns its pixels here. Code that wants to keep them must clear the pointer first.
    ogFree(d->pixels);
    delete d;
}

} // namespace playlets
