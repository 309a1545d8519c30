// Recording and replaying what the game reads from outside: the input messages the SDL back end
// delivers, keyed by frame, and the start clock, the seed, the screen and the profile files.
//
// TAIGRUN_RECORD=FILE records a game played in the real window. While recording, the game's clock is
// the virtual one (16 ms a frame and the sleeps, as the scripted back end keeps it) and input is taken
// only at frame boundaries, so the scripted back end can give the game the very same sequence.
// TAIGRUN_REPLAY=FILE replays it through the scripted back end as fast as the machine runs; with
// TAIGRUN_REPLAY_OUT=FOLDER it writes trace.txt there (a hash of the shown frame every tenth frame,
// and the tile hashes of each captured frame) and each capture as frame-N.ppm.
//
// The file is text, one item a line:
//   taigrun-recording 1
//   clock MS                  the virtual clock at the start
//   screen W H                the screen size the game saw
//   seed N                    the seed the game gave the random generator (one line per call)
//   profile NAME LINES        a profile file as the game first read it; LINES lines "|text" follow
//   FRAME MESSAGE WPARAM LPARAM   an input message (names below, or a number; mouse lParam as X,Y)
//   capture FRAME             the shown frame is captured when FRAME is reached
//   end FRAME                 the game is asked to quit when FRAME is reached
//   played MS                 how long the game was played, in real milliseconds
// Lines starting with # are comments.
#include <sys/stat.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "internal.h"
#include "sys/winconst.h"
#include "tape_format.h"

namespace sys::detail {
namespace {

constexpr uint64_t kTraceEvery = 10;
constexpr int kTile = 64;

uint64_t fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Whether the file lies in the program's own folder: the settings live there; the data files that
// are read the same way lie below it and are the same in any replay.
bool inProgramFolder(const std::string& path) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return false;
    std::string exe(buf, static_cast<size_t>(n));
    std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           path.find('/', dir.size()) == std::string::npos;
}

class Tape {
public:
    Tape() {
        const char* rec = std::getenv("TAIGRUN_RECORD");
        const char* rep = std::getenv("TAIGRUN_REPLAY");
        if (rep && *rep) startReplay(rep);
        else if (rec && *rec) startRecording(rec);
        if (mode_ != TapeMode::Off) {
            // Sound runs on its own clock and thread; a game taped is silent so sound cannot steer it.
            setenv("SDL_AUDIODRIVER", "taigrun-tape-silent", 1);
        }
    }

    TapeMode mode() const { return mode_; }
    uint64_t frame() const { return frame_; }

    void input(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        if (mode_ == TapeMode::Record) {
            const TapeMessageName* n = tapeMessageName(message);
            if (n && n->mouse) {
                cursorX_ = lParamX(lParam);
                cursorY_ = lParamY(lParam);
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (out_) {
                std::fprintf(out_, "%llu ", static_cast<unsigned long long>(frame_));
                if (n) std::fprintf(out_, "%s", n->name);
                else std::fprintf(out_, "%u", message);
                std::fprintf(out_, " %llu ", static_cast<unsigned long long>(wParam));
                if (n && n->mouse) std::fprintf(out_, "%d,%d\n", lParamX(lParam), lParamY(lParam));
                else std::fprintf(out_, "%lld\n", static_cast<long long>(lParam));
            }
        }
        queueMessage(w, message, wParam, lParam);
    }

    void feed(ScriptedControl* sc) {
        while (!pending_.empty() && pending_.front().frame <= frame_) {
            TapeMessage r = pending_.front();
            pending_.pop_front();
            const TapeMessageName* n = tapeMessageName(r.message);
            if (n && n->mouse && sc) sc->noteCursorPos(lParamX(r.lParam), lParamY(r.lParam));
            if (r.message == WM_ACTIVATEAPP) focusChanged(mainWindow(), r.wParam != 0);
            else if (Window* w = mainWindow()) queueMessage(w, r.message, r.wParam, r.lParam);
        }
    }

    bool takePump() {
        bool open = pumpOpen_;
        pumpOpen_ = false;
        return open;
    }

    void stepped(const uint16_t* pixels, int width, int height) {
        ++frame_;
        pumpOpen_ = true;
        if (mode_ != TapeMode::Replay) return;
        if (trace_ && (frame_ % kTraceEvery == 0 || captures_.count(frame_))) {
            uint64_t h = pixels ? fnv(pixels, static_cast<size_t>(width) * height * 2) : 0;
            std::fprintf(trace_, "frame %llu %016llx\n", static_cast<unsigned long long>(frame_),
                         static_cast<unsigned long long>(h));
            if (captures_.count(frame_)) capture(pixels, width, height);
        }
        if (frame_ >= endFrame_) {
            if (trace_) std::fflush(trace_);
            requestQuit();
        }
    }

    void seed(uint32_t& value) {
        if (mode_ == TapeMode::Replay) {
            if (!seeds_.empty()) {
                value = seeds_.front();
                seeds_.pop_front();
            }
        } else if (mode_ == TapeMode::Record) {
            line("seed %u\n", value);
        }
    }

    void screen(int& width, int& height) {
        if (mode_ == TapeMode::Replay && screenW_ > 0) {
            width = screenW_;
            height = screenH_;
        } else if (mode_ == TapeMode::Record && !screenNoted_) {
            screenNoted_ = true;
            line("screen %d %d\n", width, height);
        }
    }

    void profileRead(const std::string& path) {
        if (mode_ != TapeMode::Record || !inProgramFolder(path)) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!out_ || !profilesSeen_.insert(path).second) return;
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        std::fprintf(out_, "profile %s %zu\n", name.c_str(), lines.size());
        for (const std::string& l : lines) std::fprintf(out_, "|%s\n", l.c_str());
    }

    bool cursor(int& x, int& y) const {
        if (mode_ != TapeMode::Record) return false;
        x = cursorX_;
        y = cursorY_;
        return true;
    }
    void noteCursor(int x, int y) {
        cursorX_ = x;
        cursorY_ = y;
    }

    void finish() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (out_) {
            // Captures at a third, two thirds and the end; edit them by hand to look elsewhere.
            for (uint64_t f : {frame_ / 3, frame_ * 2 / 3, frame_})
                std::fprintf(out_, "capture %llu\n", static_cast<unsigned long long>(f));
            std::fprintf(out_, "end %llu\nplayed %llu\n", static_cast<unsigned long long>(frame_),
                         static_cast<unsigned long long>(monotonicMs() - startedMs_));
            std::fclose(out_);
            out_ = nullptr;
        }
        if (trace_) {
            std::fclose(trace_);
            trace_ = nullptr;
        }
    }

    ~Tape() { finish(); }

private:
    template <typename... A>
    void line(const char* fmt, A... args) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (out_) {
            std::fprintf(out_, fmt, args...);
            std::fflush(out_);
        }
    }

    void startRecording(const char* path) {
        out_ = std::fopen(path, "w");
        if (!out_) {
            std::fprintf(stderr, "recording: cannot write %s\n", path);
            return;
        }
        mode_ = TapeMode::Record;
        // A recording starts at a clock of its own, so each game recorded gets its own seed.
        startedMs_ = monotonicMs();
        uint64_t ms = startedMs_ % 100000000u;
        advanceVirtualNs(ms * 1000000u);
        std::fprintf(out_, "taigrun-recording 1\nclock %llu\n", static_cast<unsigned long long>(ms));
        std::fflush(out_);
    }

    void startReplay(const char* path) {
        std::ifstream in(path);
        TapeRecording rec;
        std::string error;
        if (!in) error = "cannot read the file";
        if (!in || !readTapeRecording(in, rec, error)) {
            std::fprintf(stderr, "replay: %s: %s\n", path, error.c_str());
            std::exit(2);
        }
        mode_ = TapeMode::Replay;
        advanceVirtualNs(rec.clockMs * 1000000u);
        screenW_ = rec.screenW;
        screenH_ = rec.screenH;
        seeds_.assign(rec.seeds.begin(), rec.seeds.end());
        pending_.assign(rec.messages.begin(), rec.messages.end());
        captures_ = rec.captures;
        endFrame_ = rec.endFrame;
        if (const char* dir = std::getenv("TAIGRUN_REPLAY_OUT")) {
            outDir_ = dir;
            mkdir(dir, 0755);
            trace_ = std::fopen((outDir_ + "/trace.txt").c_str(), "w");
        }
    }

    void capture(const uint16_t* pixels, int width, int height) {
        std::string name = outDir_ + "/frame-" + std::to_string(frame_) + ".ppm";
        FILE* f = std::fopen(name.c_str(), "wb");
        if (f && pixels) {
            std::fprintf(f, "P6\n%d %d\n255\n", width, height);
            std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    uint16_t p = pixels[static_cast<size_t>(y) * width + x];
                    row[x * 3] = static_cast<unsigned char>(((p >> 11) & 31) * 255 / 31);
                    row[x * 3 + 1] = static_cast<unsigned char>(((p >> 5) & 63) * 255 / 63);
                    row[x * 3 + 2] = static_cast<unsigned char>((p & 31) * 255 / 31);
                }
                std::fwrite(row.data(), 1, row.size(), f);
            }
        }
        if (f) std::fclose(f);
        // Tile hashes let a comparison say where in the frame a difference lies.
        for (int ty = 0; pixels && ty < height; ty += kTile)
            for (int tx = 0; tx < width; tx += kTile) {
                uint64_t h = 1469598103934665603ull;
                for (int y = ty; y < std::min(ty + kTile, height); ++y)
                    h = fnv(pixels + static_cast<size_t>(y) * width + tx,
                            static_cast<size_t>(std::min(kTile, width - tx)) * 2, h);
                std::fprintf(trace_, "tile %llu %d %d %016llx\n", static_cast<unsigned long long>(frame_), tx, ty,
                             static_cast<unsigned long long>(h));
            }
    }

    TapeMode mode_ = TapeMode::Off;
    std::mutex mutex_;
    FILE* out_ = nullptr;
    FILE* trace_ = nullptr;
    std::string outDir_;
    uint64_t frame_ = 0;
    bool pumpOpen_ = true;
    int cursorX_ = 0, cursorY_ = 0;
    bool screenNoted_ = false;
    int screenW_ = 0, screenH_ = 0;
    std::set<std::string> profilesSeen_;
    std::deque<TapeMessage> pending_;
    std::deque<uint32_t> seeds_;
    std::set<uint64_t> captures_;
    uint64_t endFrame_ = UINT64_MAX;
    uint64_t startedMs_ = 0;
};

Tape& tape() {
    static Tape t;
    return t;
}

} // namespace

TapeMode tapeMode() { return tape().mode(); }
uint64_t tapeFrame() { return tape().frame(); }
void tapeInput(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    tape().input(w, message, wParam, lParam);
}
void tapeFeed(ScriptedControl* sc) { tape().feed(sc); }
bool tapeTakePump() { return tape().takePump(); }
void tapeStepped(const uint16_t* pixels, int width, int height) { tape().stepped(pixels, width, height); }
void tapeSeed(uint32_t& seed) { tape().seed(seed); }
void tapeScreen(int& width, int& height) { tape().screen(width, height); }
void tapeProfileRead(const std::string& path) { tape().profileRead(path); }
bool tapeCursor(int& x, int& y) { return tape().cursor(x, y); }
void tapeNoteCursor(int x, int y) { tape().noteCursor(x, y); }
void tapeFinish() { tape().finish(); }

} // namespace sys::detail
