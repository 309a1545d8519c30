// Cursors: loading, the current cursor, the display counter, position and clipping.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "cur_reader.h"
#include "internal.h"
#include "sys/files.h"

namespace sys {
namespace detail {
namespace {

// Cursor files are a few kilobytes; anything far larger is not one.
constexpr size_t kMaxCursorFile = 1u << 20;

// live owns the loaded and created cursors, and arrow is held apart from them. current only
// borrows from either, and is null until the first setCursor.
struct CursorState {
    std::vector<std::unique_ptr<Cursor>> live;
    std::unique_ptr<Cursor> arrow;
    Cursor* current = nullptr;
    int count = 0;
};

CursorState& state() {
    static CursorState s;
    return s;
}

// Made on first use, with a size but no pixels; the system flag is what makes destroyCursor refuse
// it.
Cursor* arrow() {
    CursorState& s = state();
    if (!s.arrow) {
        s.arrow = std::make_unique<Cursor>();
        s.arrow->system = true;
        s.arrow->width = s.arrow->height = 32;
    }
    return s.arrow.get();
}

// Compares addresses and never reads through c. It looks at the stored arrow instead of calling
// arrow(), so a test does not create one.
bool isLive(const Cursor* c) {
    if (!c) return false;
    if (c == state().arrow.get()) return true;
    for (auto& p : state().live)
        if (p.get() == c) return true;
    return false;
}

// The returned pointer stays good while live grows, because the vector moves its unique_ptrs and
// not the cursors. It ends with destroyCursor.
Cursor* adopt(std::unique_ptr<Cursor> c) {
    state().live.push_back(std::move(c));
    return state().live.back().get();
}

} // namespace

Cursor* effectiveCursor() {
    Cursor* c = state().current;
    return c ? c : arrow();
}

int cursorCount() { return state().count; }

// The loaded cursors stay alive, and the back end is not told of the change.
void resetCursorState() {
    state().current = nullptr;
    state().count = 0;
}

} // namespace detail

using namespace detail;

// Accepts type 2 data only, as decode's icon argument is left at false. The result belongs to the
// live list; the caller gets a borrowed pointer, or null when decoding fails.
Cursor* loadCursorFromMemory(const uint8_t* data, size_t size) {
    cur::Image img;
    if (!cur::decode(data, size, img)) return nullptr;
    auto c = std::make_unique<Cursor>();
    c->width = img.width;
    c->height = img.height;
    c->hotX = img.hotX;
    c->hotY = img.hotY;
    c->argb = std::move(img.argb);
    return adopt(std::move(c));
}

namespace {

// The whole of a small file (a cursor or an icon); false when it is missing, empty or too large.
bool readSmallFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int fd = ::open(resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The type and size are checked before the buffer is made, so a folder, a device or a huge
    // file costs no memory.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<uint64_t>(st.st_size) <= kMaxCursorFile) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // Keeps only what arrived if reading stopped early; with nothing read, the function
        // returns false.
        bytes.resize(got);
    }
    ::close(fd);
    return !bytes.empty();
}

} // namespace

Cursor* loadCursorFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    return readSmallFile(path, bytes) ? loadCursorFromMemory(bytes.data(), bytes.size()) : nullptr;
}

bool setWindowIcon(Window* w, const std::string& icoPath) {
    if (!isWindow(w)) return false;
    std::vector<uint8_t> bytes;
    cur::Image image;
    // Both steps finish before the window is touched, so a bad file leaves the old icon in place.
    if (!readSmallFile(icoPath, bytes) || !cur::decode(bytes.data(), bytes.size(), image, true)) return false;
    w->iconW = image.width;
    w->iconH = image.height;
    w->icon = std::move(image.argb);
    // Must follow the three assignments, since the back end takes the icon from the window's
    // fields.
    backend().applyIcon(*w);
    return true;
}

// Copies width * height pixels, so the caller keeps its own buffer. A side outside 1 to 256 gives
// null, not a cropped cursor.
Cursor* createCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
    if (!argb || width < 1 || height < 1 || width > 256 || height > 256) return nullptr;
    auto c = std::make_unique<Cursor>();
    c->width = width;
    c->height = height;
    // The hot spot is kept on the image: 40 on a 32-wide cursor becomes 31.
    c->hotX = std::clamp(hotX, 0, width - 1);
    c->hotY = std::clamp(hotY, 0, height - 1);
    c->argb.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
    return adopt(std::move(c));
}

void destroyCursor(Cursor* c) {
    if (!c || c->system || !isLive(c)) return;
    // The arrow takes over first, so the back end is not showing the cursor when its native part
    // is freed.
    if (state().current == c) setCursor(nullptr);
    // Must come before the erase, which destroys the object passed here.
    backend().freeCursor(*c);
    auto& live = state().live;
    live.erase(std::remove_if(live.begin(), live.end(), [c](const std::unique_ptr<Cursor>& p) { return p.get() == c; }),
               live.end());
}

Cursor* arrowCursor() { return arrow(); }

// Null or a pointer that is not live selects the arrow, so current is never null afterwards. The
// return value is null if no cursor had been set before.
Cursor* setCursor(Cursor* c) {
    if (c && !isLive(c)) c = nullptr;
    Cursor* previous = state().current;
    state().current = c ? c : arrow();
    backend().applyCursor(*state().current);
    return previous;
}

Cursor* currentCursor() { return state().current; }

// Calls must balance: two hides take the counter from 0 to -2, and the first show after them gives
// -1, still hidden; the second brings the cursor back.
int showCursor(bool show) {
    int& n = state().count;
    n += show ? 1 : -1;
    backend().setCursorVisible(n >= 0);
    return n;
}

bool getCursorPos(int& x, int& y) { return backend().cursorPos(mainWindow(), x, y); }

bool setCursorPos(int x, int y) { return backend().warpCursor(mainWindow(), x, y); }

bool clipCursor(const Rect* r) { return backend().clipCursor(mainWindow(), r); }

// On false, info is left as it was.
bool cursorInfo(const Cursor* c, CursorInfo& info) {
    if (!isLive(c)) return false;
    info.width = c->width;
    info.height = c->height;
    info.hotX = c->hotX;
    info.hotY = c->hotY;
    return true;
}

} // namespace sys
