// The scripted back end: no window system. Tests queue the messages that the SDL back end would
// make, read the frames that were presented, and step a virtual clock frame by frame. What the
// window manager would do (focus on minimise and restore, a move message after a warp) is done
// here the same way, so the game sees the same message rules under both back ends.
#include <algorithm>
#include <cstring>

#include "internal.h"
#include "sys/winconst.h"

namespace sys::detail {
namespace {

class ScriptedBackend final : public Backend, public ScriptedControl {
public:
    BackendKind kind() const override { return BackendKind::Scripted; }

    bool displayAvailable() override { return true; }
    bool createWindow(Window&) override { return true; }
    void destroyWindow(Window& w) override {
        if (&w == frameOwner_) frameOwner_ = nullptr;
    }

    void show(Window& w, int cmd) override {
        if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) {
            w.iconic = true;
            focusChanged(&w, false);
        } else if (cmd != SW_HIDE && w.iconic) {
            w.iconic = false;
            markNeedsPaint(&w);
            focusChanged(&w, true);
        }
    }

    void pumpEvents() override {
        if (tapeMode() == TapeMode::Replay) tapeFeed(this);
    }

    bool waitEvents() override {
        stepFrame();
        return true;
    }

    void wake() override {}

    bool present(Window& w, const PresentFrame& f, const std::vector<Rect>& rects) override {
        if (rects.empty()) return true;
        if (frameW_ != f.width || frameH_ != f.height || frameOwner_ != &w) {
            frame_.assign(static_cast<size_t>(f.width) * static_cast<size_t>(f.height), 0);
            frameW_ = f.width;
            frameH_ = f.height;
            frameOwner_ = &w;
        }
        for (const Rect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(&frame_[static_cast<size_t>(y) * frameW_ + r.left],
                            f.pixels + static_cast<size_t>(y) * f.pitchPixels + r.left,
                            static_cast<size_t>(r.right - r.left) * 2);
        ++presents_;
        return true;
    }

    void waitFrame(Window&) override { stepFrame(); }

    bool setExclusive(Window&, bool) override { return true; }
    void showCanvas(Window&) override {}

    void screenSize(int& width, int& height) override {
        width = 1280;
        height = 1024;
        tapeScreen(width, height);
    }

    Rect windowScreenRect(Window& w) override {
        int sw, sh;
        screenSize(sw, sh);
        Rect r;
        r.left = (sw - w.clientW) / 2;
        r.top = (sh - w.clientH) / 2;
        r.right = r.left + w.clientW;
        r.bottom = r.top + w.clientH;
        return r;
    }

    void applyCursor(Cursor&) override {}
    void freeCursor(Cursor&) override {}
    void setCursorVisible(bool) override {}

    bool cursorPos(Window* w, int& x, int& y) override {
        if (!w) return false;
        x = cursorX_;
        y = cursorY_;
        return true;
    }

    bool warpCursor(Window* w, int x, int y) override {
        if (!w) return false;
        cursorX_ = x;
        cursorY_ = y;
        // A real pointer move is reported as a move message; so is this one.
        queueMessage(w, WM_MOUSEMOVE, 0, makeLParam(x, y));
        return true;
    }

    bool clipCursor(Window* w, const Rect*) override { return w != nullptr; }
    void inhibitScreenSaver(bool) override {}
    void showErrorBox(const std::string&, const std::string&) override {}

    // ---- ScriptedControl ----
    std::vector<uint16_t> lastFrame(int& width, int& height) override {
        width = frame_.empty() ? 0 : frameW_;
        height = frame_.empty() ? 0 : frameH_;
        return frame_;
    }
    int presentCount() override { return presents_; }
    void setFrameStep(uint64_t ms) override { stepMs_ = ms; }
    void setFrameHook(std::function<void()> hook) override { hook_ = std::move(hook); }
    void noteCursorPos(int x, int y) override {
        cursorX_ = x;
        cursorY_ = y;
    }
    void reset() override {
        frame_.clear();
        frameW_ = frameH_ = 0;
        frameOwner_ = nullptr;
        presents_ = 0;
        stepMs_ = 16;
        hook_ = nullptr;
        cursorX_ = cursorY_ = 0;
    }

private:
    void stepFrame() {
        advanceVirtualNs(stepMs_ * 1000000ull);
        tapeStepped(frame_.empty() ? nullptr : frame_.data(), frameW_, frameH_);
        if (hook_) {
            // A hook may replace itself; keep it alive while it runs.
            std::function<void()> h = hook_;
            h();
        }
    }

    std::vector<uint16_t> frame_;
    int frameW_ = 0, frameH_ = 0;
    Window* frameOwner_ = nullptr;
    int presents_ = 0;
    uint64_t stepMs_ = 16;
    std::function<void()> hook_;
    int cursorX_ = 0, cursorY_ = 0;
};

ScriptedBackend* g_scripted = nullptr;

} // namespace

std::unique_ptr<Backend> makeScriptedBackend() {
    auto b = std::make_unique<ScriptedBackend>();
    g_scripted = b.get();
    return b;
}

ScriptedControl* scriptedControl() {
    if (resolvedKind() != BackendKind::Scripted) return nullptr;
    backend();
    return g_scripted;
}

} // namespace sys::detail
