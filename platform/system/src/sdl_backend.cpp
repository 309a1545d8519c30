// The SDL back end: a real window (or SDL's offscreen driver), its events turned into messages,
// presentation of the changed rectangles, cursors and the screen saver.
//
// Presentation has two paths. With an accelerated renderer the frame lives in a streaming
// texture that is updated by rectangle and presented with vsync. Without one (a software
// renderer would convert and push the whole window on every present) the window surface is
// written by rectangle and only those rectangles are pushed to the display.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "sdl_events.h"
#include "sys/text1252.h"
#include "sys/winconst.h"

namespace sys::detail {
namespace {

// The X library's own handler for a lost connection calls exit(), whose clean-up may wait on the
// dead connection for ever. This one says so and ends the process at once.
int onDisplayLost(void*) {
    static const char line[] = "display: the connection to the display was lost; the game ends\n";
    ssize_t n = write(STDERR_FILENO, line, sizeof line - 1);
    (void)n;
    _exit(1);
}

// SDL loads the X library at run time, so the handler is set through the loaded library.
void guardDisplayConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using IoHandler = int (*)(void*);
    using SetIoHandler = IoHandler (*)(IoHandler);
    if (auto set = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&onDisplayLost);
    dlclose(x11);
}

int64_t monoNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepUntilNs(int64_t deadline) {
    timespec ts;
    ts.tv_sec = static_cast<time_t>(deadline / 1000000000);
    ts.tv_nsec = static_cast<long>(deadline % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// A present that took longer than this waited for the display's refresh.
constexpr int64_t kVsyncBlockNs = 2000000;

enum class Shown { Nothing, Canvas, Frame };

// A GL renderer that the processor draws (as under a virtual X server) calls itself accelerated,
// yet costs more than writing the window surface directly.
bool rasterisedByCpu(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const char* r = reinterpret_cast<const char*>(getString(0x1F01)); // GL_RENDERER
    return r && (std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "swrast") ||
                 std::strstr(r, "Software"));
}

struct SdlWindow : NativeWindow {
    SDL_Window* win = nullptr;
    Uint32 id = 0;
    SDL_Renderer* renderer = nullptr; // null: the window-surface path
    SDL_Texture* frameTex = nullptr;
    int texW = 0, texH = 0;
    SDL_Texture* canvasTex = nullptr;
    bool vsync = false;
    Shown shown = Shown::Nothing;
    sdlmsg::InputState input;
    // Frame pacing: ticks of 1/60 s from the anchor; whether the last present blocked on vsync.
    int64_t anchorNs = 0;
    int64_t lastReturnNs = 0;
    bool presentBlocked = false;

    ~SdlWindow() override {
        if (frameTex) SDL_DestroyTexture(frameTex);
        if (canvasTex) SDL_DestroyTexture(canvasTex);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (win) SDL_DestroyWindow(win);
    }
};

SdlWindow* sdlOf(Window& w) { return static_cast<SdlWindow*>(w.native.get()); }

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override = default;
    BackendKind kind() const override { return BackendKind::Sdl; }

    bool ensureVideo() {
        if (videoUp_) return true;
        if (videoFailed_) return false;
        // Our own handlers end the pump; SDL's would only queue a quit event nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The screen saver stays allowed until the game asks for the display to stay on.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The window surface must be the display's own memory: SDL would otherwise put a GL texture
        // behind it and push the whole window on every update, whatever rectangles were given.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "video: %s\n", SDL_GetError());
            videoFailed_ = true;
            return false;
        }
        videoUp_ = true;
        guardDisplayConnection();
        // The GL library stays loaded for the process: SDL would otherwise unload and reload it with
        // every window, and the state it leaves behind on unloading shows up as leaks.
        SDL_GL_LoadLibrary(nullptr);
        wakeEvent_ = SDL_RegisterEvents(1);
        SDL_StartTextInput();
        inhibitScreenSaver(screenSaverInhibited());
        setCursorVisible(cursorCount() >= 0);
        return true;
    }

    bool displayAvailable() override { return ensureVideo(); }

    bool createWindow(Window& w) override {
        if (!ensureVideo()) return false;
        auto sw = std::make_unique<SdlWindow>();
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!w.params.caption) flags |= SDL_WINDOW_BORDERLESS;
        if (w.params.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        std::string title = cp1252ToUtf8(w.params.title);
        sw->win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w.clientW, w.clientH,
                                   flags);
        if (!sw->win) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            return false;
        }
        sw->id = SDL_GetWindowID(sw->win);
        sw->input.clientW = sw->input.windowW = w.clientW;
        sw->input.clientH = sw->input.windowH = w.clientH;

        const char* want = std::getenv("TAIGRUN_PRESENT");
        std::string mode = want ? want : "auto";
        if (mode != "surface") {
            Uint32 rflags = SDL_RENDERER_PRESENTVSYNC | (mode == "texture" ? 0u : Uint32{SDL_RENDERER_ACCELERATED});
            sw->renderer = SDL_CreateRenderer(sw->win, -1, rflags);
            SDL_RendererInfo info{};
            if (sw->renderer && SDL_GetRendererInfo(sw->renderer, &info) == 0) {
                bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) && std::strcmp(info.name, "software") != 0 &&
                                   !rasterisedByCpu(info);
                if (!accelerated && mode != "texture") {
                    SDL_DestroyRenderer(sw->renderer);
                    sw->renderer = nullptr;
                } else {
                    sw->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
                }
            }
        }
        if (Cursor* c = effectiveCursor()) applyCursor(*c);
        w.native = std::move(sw);
        applyIcon(w);
        return true;
    }

    void destroyWindow(Window& w) override {
        if (w.exclusive) {
            if (SdlWindow* sw = sdlOf(w)) SDL_SetWindowFullscreen(sw->win, 0);
        }
        w.native.reset();
    }

    void show(Window& w, int cmd) override {
        SdlWindow* sw = sdlOf(w);
        if (!sw) return;
        switch (cmd) {
        case SW_HIDE: SDL_HideWindow(sw->win); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            SDL_ShowWindow(sw->win);
            SDL_MinimizeWindow(sw->win);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(sw->win);
            SDL_MaximizeWindow(sw->win);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(sw->win);
            SDL_RestoreWindow(sw->win);
            break;
        default:
            SDL_ShowWindow(sw->win);
            SDL_RaiseWindow(sw->win);
            break;
        }
    }

    Window* byId(Uint32 id) {
        for (auto& p : windows()) {
            SdlWindow* sw = sdlOf(*p);
            if (sw && sw->id == id) return p.get();
        }
        return id == 0 ? mainWindow() : nullptr;
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) {
            Window* w = byId(e.window.windowID);
            if (!w) return;
            SdlWindow* sw = sdlOf(*w);
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SHOWN: markNeedsPaint(w); break;
            case SDL_WINDOWEVENT_EXPOSED:
                reshow(*w);
                markNeedsPaint(w);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                w->iconic = true;
                focusChanged(w, false);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                w->iconic = false;
                markNeedsPaint(w);
                if (SDL_GetWindowFlags(sw->win) & SDL_WINDOW_INPUT_FOCUS) focusChanged(w, true);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                sw->input.windowW = e.window.data1;
                sw->input.windowH = e.window.data2;
                markNeedsPaint(w);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                sw->input.mods = static_cast<uint16_t>(SDL_GetModState());
                focusChanged(w, true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST: focusChanged(w, false); break;
            case SDL_WINDOWEVENT_CLOSE: tapeInput(w, WM_CLOSE, 0, 0); break;
            default: break;
            }
            return;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
            for (auto& p : windows()) {
                SdlWindow* sw = sdlOf(*p);
                if (!sw || !sw->renderer) continue;
                if (e.type == SDL_RENDER_DEVICE_RESET) dropTextures(*sw);
                markNeedsPaint(p.get());
            }
            return;
        }
        Uint32 id = 0;
        switch (e.type) {
        case SDL_MOUSEMOTION: id = e.motion.windowID; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: id = e.button.windowID; break;
        case SDL_MOUSEWHEEL: id = e.wheel.windowID; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: id = e.key.windowID; break;
        case SDL_TEXTINPUT: id = e.text.windowID; break;
        default: return;
        }
        Window* w = byId(id);
        if (!w) return;
        out_.clear();
        sdlmsg::translate(e, sdlOf(*w)->input, out_);
        for (const sdlmsg::Out& o : out_) tapeInput(w, o.message, o.wParam, o.lParam);
    }

    void pumpEvents() override {
        if (!videoUp_) return;
        // A recording takes input once a frame, where the replay gives it.
        if (tapeMode() == TapeMode::Record && !tapeTakePump()) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

    bool waitEvents() override {
        if (!ensureVideo()) {
            SDL_Delay(16);
            tapeStep();
            return true;
        }
        // The timeout is only a safety net: a wake-up event or any input ends the wait.
        SDL_Event e;
        bool got = SDL_WaitEventTimeout(&e, 500) != 0;
        tapeStep();
        if (got) handle(e);
        return false;
    }

    void wake() override {
        if (!videoUp_) return;
        SDL_Event e{};
        e.type = wakeEvent_ != static_cast<Uint32>(-1) ? wakeEvent_ : static_cast<Uint32>(SDL_USEREVENT);
        SDL_PushEvent(&e);
    }

    void dropTextures(SdlWindow& sw) {
        if (sw.frameTex) SDL_DestroyTexture(sw.frameTex);
        if (sw.canvasTex) SDL_DestroyTexture(sw.canvasTex);
        sw.frameTex = sw.canvasTex = nullptr;
        sw.texW = sw.texH = 0;
    }

    // Shows the texture over the whole output, letterboxed, and presents.
    void renderTexture(SdlWindow& sw, SDL_Texture* tex, int texW, int texH) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sw.renderer, &ow, &oh);
        sdlmsg::Placement p = sdlmsg::letterbox(texW, texH, ow, oh);
        SDL_Rect dst{p.x, p.y, p.w, p.h};
        SDL_SetRenderDrawColor(sw.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sw.renderer);
        SDL_RenderCopy(sw.renderer, tex, nullptr, &dst);
        int64_t t0 = monoNs();
        SDL_RenderPresent(sw.renderer);
        sw.presentBlocked = sw.vsync && monoNs() - t0 > kVsyncBlockNs;
    }

    // Copies a picture into the window surface, scaled into the letterbox when sizes differ.
    static bool blitToSurface(SdlWindow& sw, SDL_Surface* src, const std::vector<Rect>* rects) {
        SDL_Surface* ws = SDL_GetWindowSurface(sw.win);
        if (!ws) return false;
        sw.input.windowW = ws->w;
        sw.input.windowH = ws->h;
        if (rects && ws->w == src->w && ws->h == src->h) {
            std::vector<SDL_Rect> up;
            up.reserve(rects->size());
            for (const Rect& r : *rects) {
                SDL_Rect s{r.left, r.top, r.right - r.left, r.bottom - r.top};
                SDL_Rect d = s;
                SDL_BlitSurface(src, &s, ws, &d);
                up.push_back(s);
            }
            return SDL_UpdateWindowSurfaceRects(sw.win, up.data(), static_cast<int>(up.size())) == 0;
        }
        sdlmsg::Placement p = sdlmsg::letterbox(src->w, src->h, ws->w, ws->h);
        SDL_Rect dst{p.x, p.y, p.w, p.h};
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        if (p.w == src->w && p.h == src->h)
            SDL_BlitSurface(src, nullptr, ws, &dst);
        else
            SDL_BlitScaled(src, nullptr, ws, &dst);
        return SDL_UpdateWindowSurface(sw.win) == 0;
    }

    bool present(Window& w, const PresentFrame& f, const std::vector<Rect>& rects) override {
        SdlWindow* sw = sdlOf(w);
        if (!sw) return false;
        if (rects.empty()) return true;
        sw->shown = Shown::Frame;
        if (sw->renderer) {
            if (!sw->frameTex || sw->texW != f.width || sw->texH != f.height) {
                if (sw->frameTex) SDL_DestroyTexture(sw->frameTex);
                sw->frameTex = SDL_CreateTexture(sw->renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                                 f.width, f.height);
                if (!sw->frameTex) return false;
                sw->texW = f.width;
                sw->texH = f.height;
            }
            for (const Rect& r : rects) {
                SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
                const uint16_t* src = f.pixels + static_cast<size_t>(r.top) * f.pitchPixels + r.left;
                SDL_UpdateTexture(sw->frameTex, &sr, src, f.pitchPixels * 2);
            }
            int ww = 0, wh = 0;
            SDL_GetWindowSize(sw->win, &ww, &wh);
            sw->input.windowW = ww;
            sw->input.windowH = wh;
            renderTexture(*sw, sw->frameTex, f.width, f.height);
            return true;
        }
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(f.pixels), f.width, f.height, 16,
                                                              f.pitchPixels * 2, SDL_PIXELFORMAT_RGB565);
        if (!src) return false;
        bool ok = blitToSurface(*sw, src, &rects);
        SDL_FreeSurface(src);
        return ok;
    }

    void showCanvas(Window& w) override {
        SdlWindow* sw = sdlOf(w);
        if (!sw || w.canvas.empty()) return;
        sw->shown = Shown::Canvas;
        if (sw->renderer) {
            if (!sw->canvasTex)
                sw->canvasTex = SDL_CreateTexture(sw->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                  w.clientW, w.clientH);
            if (!sw->canvasTex) return;
            SDL_UpdateTexture(sw->canvasTex, nullptr, w.canvas.data(), w.clientW * 4);
            renderTexture(*sw, sw->canvasTex, w.clientW, w.clientH);
            return;
        }
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(w.canvas.data(), w.clientW, w.clientH, 32, w.clientW * 4,
                                                              SDL_PIXELFORMAT_RGB888);
        if (!src) return;
        std::vector<Rect> all{Rect{0, 0, w.clientW, w.clientH}};
        blitToSurface(*sw, src, &all);
        SDL_FreeSurface(src);
    }

    // Puts the last shown picture back after the window was uncovered or changed mode.
    void reshow(Window& w) {
        SdlWindow* sw = sdlOf(w);
        if (!sw) return;
        if (sw->renderer) {
            if (sw->shown == Shown::Frame && sw->frameTex)
                renderTexture(*sw, sw->frameTex, sw->texW, sw->texH);
            else if (sw->shown == Shown::Canvas)
                showCanvas(w);
            return;
        }
        if (sw->shown == Shown::Canvas)
            showCanvas(w);
        else if (sw->shown == Shown::Frame && SDL_GetWindowSurface(sw->win))
            SDL_UpdateWindowSurface(sw->win);
    }

    // A recording counts the frames and moves the game's clock as the scripted back end does.
    static void tapeStep() {
        if (tapeMode() != TapeMode::Record) return;
        advanceVirtualNs(16000000ull);
        tapeStepped(nullptr, 0, 0);
    }

    void waitFrame(Window& w) override {
        waitFrameReal(w);
        tapeStep();
    }

    void waitFrameReal(Window& w) {
        SdlWindow* sw = sdlOf(w);
        int64_t now = monoNs();
        if (!sw) {
            sleepUntilNs(now + 1000000000 / 60);
            return;
        }
        constexpr int64_t kPeriod = 1000000000 / 60;
        bool blocked = sw->presentBlocked;
        sw->presentBlocked = false;
        // A present that waited for the display paced this frame, if a whole frame has passed; a slow
        // present that returns early (a processor-drawn GL) is no vsync, and the clock still holds.
        if (blocked && now - sw->lastReturnNs >= kPeriod - 1000000) {
            sw->anchorNs = sw->lastReturnNs = now;
            return;
        }
        if (sw->anchorNs == 0 || now < sw->anchorNs) sw->anchorNs = now;
        int64_t k = (now - sw->anchorNs) * 60 / 1000000000 + 1;
        int64_t deadline = sw->anchorNs + k * 1000000000 / 60;
        if (k > 6000) sw->anchorNs = deadline; // keeps the products small over long runs
        sleepUntilNs(deadline);
        sw->lastReturnNs = monoNs();
    }

    bool setExclusive(Window& w, bool on) override {
        SdlWindow* sw = sdlOf(w);
        if (!sw) return false;
        if (SDL_SetWindowFullscreen(sw->win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
        SDL_SetWindowAlwaysOnTop(sw->win, (on || w.params.topmost) ? SDL_TRUE : SDL_FALSE);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(sw->win, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sw->input.windowW = ww;
            sw->input.windowH = wh;
        }
        reshow(w);
        return true;
    }

    void screenSize(int& width, int& height) override {
        width = 1024;
        height = 768;
        SDL_DisplayMode mode;
        if (ensureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        }
        tapeScreen(width, height);
    }

    Rect windowScreenRect(Window& w) override {
        Rect r;
        SdlWindow* sw = sdlOf(w);
        if (sw) SDL_GetWindowPosition(sw->win, &r.left, &r.top);
        r.right = r.left + w.clientW;
        r.bottom = r.top + w.clientH;
        return r;
    }

    void applyCursor(Cursor& c) override {
        if (!videoUp_) return; // applied when the first window is made
        if (!c.native) {
            if (c.system) {
                c.native = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            } else if (!c.argb.empty()) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(c.argb.data(), c.width, c.height, 32, c.width * 4,
                                                                    SDL_PIXELFORMAT_ARGB8888);
                if (s) {
                    c.native = SDL_CreateColorCursor(s, c.hotX, c.hotY);
                    SDL_FreeSurface(s);
                }
            }
        }
        if (c.native) SDL_SetCursor(static_cast<SDL_Cursor*>(c.native));
    }

    void freeCursor(Cursor& c) override {
        if (c.native && videoUp_) SDL_FreeCursor(static_cast<SDL_Cursor*>(c.native));
        c.native = nullptr;
    }

    void setCursorVisible(bool visible) override {
        if (videoUp_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    bool cursorPos(Window* w, int& x, int& y) override {
        if (!w || !sdlOf(*w) || !videoUp_) return false;
        if (tapeCursor(x, y)) return true;
        SdlWindow* sw = sdlOf(*w);
        int wx = 0, wy = 0;
        if (SDL_GetMouseFocus() == sw->win) {
            SDL_GetMouseState(&wx, &wy);
        } else {
            int gx = 0, gy = 0, px = 0, py = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(sw->win, &px, &py);
            wx = gx - px;
            wy = gy - py;
        }
        sdlmsg::windowToClient(sw->input, wx, wy, x, y);
        return true;
    }

    bool warpCursor(Window* w, int x, int y) override {
        if (!w || !sdlOf(*w)) return false;
        SdlWindow* sw = sdlOf(*w);
        int wx, wy;
        sdlmsg::clientToWindow(sw->input, x, y, wx, wy);
        SDL_WarpMouseInWindow(sw->win, wx, wy);
        if (tapeMode() == TapeMode::Record) {
            // As in the replay: the move is reported at once (the window system's own report follows).
            tapeNoteCursor(x, y);
            queueMessage(w, WM_MOUSEMOVE, 0, makeLParam(x, y));
        }
        return true;
    }

    bool clipCursor(Window* w, const Rect* r) override {
        if (!w || !sdlOf(*w)) return false;
        SdlWindow* sw = sdlOf(*w);
        if (!r) return SDL_SetWindowMouseRect(sw->win, nullptr) == 0;
        int x0, y0, x1, y1;
        sdlmsg::clientToWindow(sw->input, r->left, r->top, x0, y0);
        sdlmsg::clientToWindow(sw->input, r->right, r->bottom, x1, y1);
        SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
        if (rect.w <= 0 || rect.h <= 0) return false;
        return SDL_SetWindowMouseRect(sw->win, &rect) == 0;
    }

    void applyIcon(Window& w) override {
        SdlWindow* sw = sdlOf(w);
        if (!sw || !sw->win || w.icon.empty()) return;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(w.icon.data(), w.iconW, w.iconH, 32, w.iconW * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (!icon) return;
        SDL_SetWindowIcon(sw->win, icon);
        SDL_FreeSurface(icon);
    }

    void showErrorBox(const std::string& caption, const std::string& text) override {
        if (!ensureVideo()) return;
        // The offscreen and dummy drivers have no screen to show a box on.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) return;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, cp1252ToUtf8(caption).c_str(), cp1252ToUtf8(text).c_str(),
                                     nullptr) != 0)
            std::fprintf(stderr, "message box: %s\n", SDL_GetError());
    }

    void inhibitScreenSaver(bool inhibit) override {
        if (!videoUp_) return; // applied when video starts
        if (inhibit)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

private:
    bool videoUp_ = false;
    bool videoFailed_ = false;
    Uint32 wakeEvent_ = static_cast<Uint32>(-1);
    std::vector<sdlmsg::Out> out_;
};

} // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

} // namespace sys::detail
