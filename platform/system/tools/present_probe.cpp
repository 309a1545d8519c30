// Measures the processor time that a frame loop costs: a window that presents nothing (idle),
// a small changing square, or the whole frame, 60 times a second through waitFrame.
//   tgsys_present_probe [idle|small|full] [seconds]
// TAIGRUN_PRESENT=texture|surface chooses the presentation path (default: automatic).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sys/time.h"
#include "sys/winconst.h"
#include "sys/window.h"

namespace {
intptr_t proc(sys::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) { return sys::defWindowProc(w, m, wp, lp); }

// User and system time of the whole process, all its threads included. Only the difference between
// two calls is used, so the cost of starting up drops out.
double cpuSeconds() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "idle";
    // Text that is not a number reads as 0, and the loop then ends after its first frame.
    double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    sys::WindowClass wc;
    wc.name = "probe";
    wc.proc = proc;
    sys::registerClass(wc);
    sys::WindowParams params;
    params.className = "probe";
    params.title = "probe";
    sys::Window* w = sys::createWindow(params);
    if (!w) return 1;
    sys::showWindow(w, sys::SW_SHOWNORMAL);

    std::vector<uint16_t> frame(1024 * 768, 0x1234);
    sys::Rect all{0, 0, 1024, 768};
    sys::PresentFrame pf;
    pf.pixels = frame.data();
    pf.pitchPixels = 1024;
    pf.width = 1024;
    pf.height = 768;
    pf.rects = &all;
    pf.rectCount = 1;
    // Presented before the clocks are read, so the first full picture is not part of the
    // measurement.
    sys::presentFrame(w, pf); // the first picture

    int64_t t0, t1, freq;
    sys::queryPerformanceFrequency(freq);
    sys::queryPerformanceCounter(t0);
    double c0 = cpuSeconds();
    long frames = 0;
    sys::Msg msg;
    for (;;) {
        while (sys::peekMessage(msg, nullptr, 0, 0, sys::PM_REMOVE)) sys::dispatchMessage(msg);
        // The square moves 8 pixels a frame and starts again after 120 frames. Its left edge is at
        // most 952 and its right edge at most 1016, inside the 1024 columns. The right edge is set
        // on the next line because it depends on the left.
        sys::Rect r{static_cast<int>(frames * 8 % 960), 300, 0, 364};
        r.right = r.left + 64;
        if (mode == "small") {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) frame[static_cast<size_t>(y) * 1024 + x] = static_cast<uint16_t>(frames);
            // r lives only for this pass, so the list must be presented before the pass ends.
            pf.rects = &r;
            pf.rectCount = 1;
        } else if (mode == "full") {
            // Only one pixel changes, in a row that moves down each frame, but the whole frame is
            // listed. The time spent is therefore that of presenting and not of drawing.
            frame[static_cast<size_t>(frames % 768) * 1024] = static_cast<uint16_t>(frames);
            pf.rects = &all;
            pf.rectCount = 1;
        } else {
            // Any mode word other than small and full also ends up here. The frame is still
            // presented, with an empty list, so every mode makes the same calls.
            pf.rects = nullptr;
            pf.rectCount = 0;
        }
        sys::presentFrame(w, pf);
        sys::waitFrame(w);
        ++frames;
        sys::queryPerformanceCounter(t1);
        // Checked after the frame, so at least one frame is counted. The division comes before the
        // comparison because seconds is a plain duration, not a count of ticks.
        if (static_cast<double>(t1 - t0) / static_cast<double>(freq) >= seconds || sys::quitRequested()) break;
    }
    double wall = static_cast<double>(t1 - t0) / static_cast<double>(freq);
    double cpu = cpuSeconds() - c0;
    // This is what was asked for in the environment, not a report of the path in use.
    const char* path = std::getenv("TAIGRUN_PRESENT");
    std::printf("mode=%s path=%s frames=%ld wall=%.2fs fps=%.1f cpu=%.3fs (%.1f%% of a core)\n", mode.c_str(),
                path ? path : "auto", frames, wall, frames / wall, cpu, 100.0 * cpu / wall);
    sys::destroyWindow(w);
    return 0;
}
