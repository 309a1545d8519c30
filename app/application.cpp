/*
 * Takes the process from entry to exit: it opens the main window, pumps messages, steps frames
 * when no message waits, and tears the game down again. A window message goes to the window
 * procedure, which finds the dispatcher through the global application pointer and offers it the
 * message as input first, then to the application's own handler. A frame goes through the frame
 * stack, whose bottom handler ticks the world and then updates the root widget. Application holds
 * plain pointers to the window, dispatcher and stack that GameApplication owns as members; onInit
 * sets them and shutdown clears them.
 */
#include "app/application.h"

#include <cstdio>

#include "app/cursor_manager.h"
#include "app/data_check.h"
#include "app/display.h"
#include "app/game_timer.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "app/sound_system.h"
#include "app/system_utils.h"
#include "app/tooltip_manager.h"
#include "app/widget.h"
#include "app/widget_lifetime.h"
#include "app/world_link.h"
#include "og/ograf.h"
#include "sys/cursor.h"
#include "sys/files.h"
#include "sys/time.h"
#include "sys/window.h"
#include "sys/winconst.h"

namespace {

Application* g_application = nullptr;

constexpr const char* kWindowClass = "Zel_Taigrun";
constexpr const char* kIconFile = "taigrun.ico";
constexpr const char* kMutexName = "TAIGRUN_ECO_GAME";

// A message that arrives before onInit sets the dispatcher, or after shutdown clears it, gets the
// default handling.
intptr_t mainWindowProc(sys::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Application* app = Application::current();
    InputDispatcher* dispatcher = app ? app->dispatcher() : nullptr;
    if (dispatcher) {
        if (dispatcher->dispatch(message, wParam, lParam)) return 0;
        intptr_t result = 0;
        if (dispatcher->handleWindowMessage(message, wParam, lParam, result)) return result;
    }
    return sys::defWindowProc(window, message, wParam, lParam);
}

} // namespace

// ---- MainWindow ----

bool MainWindow::create(const std::string& className, const std::string& title, int width, int height,
                        bool caption, bool topmost) {
    sys::WindowClass wc;
    wc.name = className;
    wc.proc = &mainWindowProc;
    // If registration fails, the result tells whether a window from an earlier call is still held.
    if (!sys::registerClass(wc)) return handle_ != nullptr;
    sys::WindowParams params;
    params.className = className;
    params.title = title;
    params.width = width;
    params.height = height;
    params.caption = caption;
    params.topmost = topmost;
    handle_ = sys::createWindow(params);
    if (!handle_) return false;
    sys::showWindow(handle_, sys::SW_SHOWNORMAL);
    return handle_ != nullptr;
}

// Clearing the handle makes a second call harmless, which matters because the destructor calls
// this again after shutdown has done so.
void MainWindow::destroy() {
    if (handle_) sys::destroyWindow(handle_);
    handle_ = nullptr;
}

void MainWindow::minimise() {
    if (handle_) sys::showWindow(handle_, sys::SW_MINIMIZE);
}

// ---- Application ----

Application::Application() { g_application = this; }

Application::~Application() {
    // The check keeps a newer application registered when an older one is destroyed after it.
    if (g_application == this) g_application = nullptr;
}

Application* Application::current() { return g_application; }

bool Application::init(const std::string& commandLine, int showCode, const std::string& iniName) {
    commandLine_ = commandLine;
    showCode_ = showCode;
    moduleFileName_ = sys::moduleFileName();
    if (!moduleFileName_.empty()) {
        size_t slash = moduleFileName_.find_last_of('\\');
        // The folder keeps its final backslash, so file names can be appended directly:
        // "C:\G\a.exe" gives "C:\G\". With no backslash, npos + 1 wraps to 0 and the folder is
        // empty.
        programFolder_ = moduleFileName_.substr(0, slash + 1);
        ini_.setPath(programFolder_ + iniName);
    }
    return onInit();
}

// Handles one message per pass and steps a frame only when none is waiting, so pending input is
// dealt with before the next picture. active_ starts false, so no frame runs until setActive(true)
// is called, normally from WM_ACTIVATEAPP.
void Application::run() {
    sys::Msg msg;
    while (running_) {
        if (sys::quitRequested()) {
            running_ = false;
            break;
        }
        sys::Window* filter = mainWindow_ ? mainWindow_->handle() : nullptr;
        if (sys::peekMessage(msg, filter, 0, 0, sys::PM_REMOVE)) {
            sys::translateMessage(msg);
            sys::dispatchMessage(msg);
        } else if (active_) {
            frameStep();
        } else {
            // While inactive the loop blocks here until a message comes, instead of spinning.
            sys::waitMessage();
        }
    }
}

void Application::frameStep() {
    if (!frameStack_) return;
    frameStack_->tick();
    {
        // What the update closes is deleted once it has returned.
        CallbackScope scope;
        frameStack_->updateTop();
    }
    // Drawn after the scope has closed, so widgets the update closed are already deleted.
    frameStack_->render();
    sys::sleepMs(0);
}

void Application::shutdown() {
    // Must come first: controls destroyed in these steps unregister through dispatcher_, and the
    // display step needs the window's handle.
    onShutdown();
    if (mainWindow_) mainWindow_->destroy();
    dispatcher_ = nullptr;
    frameStack_ = nullptr;
    mainWindow_ = nullptr;
}

void Application::setActive(bool active) {
    // onActivate runs only on a real change, so a repeated activation message does not pause or
    // resume the timer twice.
    if (active == active_) return;
    active_ = active;
    onActivate();
}

void Application::presentScreen() {
    OgSurface* surface = screenSurface();
    if (!surface) {
        // Without a display nothing paces the loop, so the frame waits here instead.
        sys::sleepMs(16);
        return;
    }
    if (safeCursor() && ogIsExclusive(surface)) {
        // The system keeps a display count and shows the pointer while it is 0 or more. From 1 the
        // first loop stops at -1 and the second at 0, so the count ends at 0 whatever it was
        // before.
        while (sys::showCursor(false) >= 0) {}
        ogPresent(surface);
        while (sys::showCursor(true) < 0) {}
    } else {
        ogPresent(surface);
    }
}

void Application::repaintScreen() {
    if (OgSurface* surface = screenSurface()) ogRepaint(surface, 0, 0, 0, 0);
}

// ---- GameApplication ----

bool AppDispatcher::handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    return app_.handleWindowMessage(message, wParam, lParam, result);
}

void RootFrameHandler::update() {
    // The world moves first, so the widgets update from its new state. Both the tick hook and the
    // root widget may be absent.
    if (worldLink().tick) worldLink().tick();
    if (rootWidget) rootWidget->update();
}

GameApplication::GameApplication() : dispatcherObject_(*this) {}

// Defined here, where widget.h is included, because deleting rootWidget_ needs the complete type
// that the header only forward-declares.
GameApplication::~GameApplication() = default;

GameApplication* GameApplication::current() { return dynamic_cast<GameApplication*>(Application::current()); }

// The order matters: texts are read before the title is fetched, the window exists before the
// display is set up on it, and the world is made before the root widget.
bool GameApplication::onInit() {
    flushInputQueue();

    ResourceManager& resources = ResourceManager::get();
    resources.readFolders(programFolder_, ini_);

    // Set before the window and the widgets exist: messages to the new window can then reach
    // handleWindowMessage, and Control's constructor finds a dispatcher to register with.
    dispatcher_ = &dispatcherObject_;
    frameStack_ = &frameStackObject_;
    frameStack_->push(&rootHandler_);

    const std::string title = resources.getText("game_title");
    long exclusive = ini_.readInt("startup", "dd_exclusive");

    // The window has no caption, and any dd_exclusive value except 0 makes it topmost.
    window_.create(kWindowClass, title, kScreenWidth, kScreenHeight, false, exclusive != 0);
    mainWindow_ = &window_;
    // The icon resource 101; a window without it shows the system's.
    sys::setWindowIcon(window_.handle(), programFolder_ + kIconFile);

    SoundSystem::init();

    setupDisplay(window_.handle(), ini_);

    // The wait cursor stands until the start-up is over.
    CursorManager::init();
    // Pushes the arrow that init selected, so the popKind at the end brings it back, provided that
    // pushes made in between are balanced.
    CursorManager::setKind(CursorManager::kWait, true);

    sys::srand(sys::getTickCount());

    if (worldLink().newGame) worldLink().newGame();

    // The game screen is the root of the widget tree; without the screens a plain full-screen
    // widget stands in, so dialogs always have a parent.
    Widget* root = worldLink().createRootWidget ? worldLink().createRootWidget() : nullptr;
    // The unique_ptr takes ownership of the raw pointer the hook returns.
    if (root) rootWidget_.reset(root);
    else rootWidget_ = std::make_unique<Widget>(nullptr, kScreenRect);
    rootHandler_.rootWidget = rootWidget_.get();

    long intro = ini_.readInt("startup", "intro");
    ModeManager& modes = ModeManager::get();
    if (intro != 0) {
        modes.setMode(kModeIntro);
    } else {
        modes.setMode(kModeGame);
        redrawScreen();
    }

    // From here on WM_ERASEBKGND no longer paints the loading picture.
    startingUp_ = false;
    CursorManager::popKind();
    return true;
}

void GameApplication::onShutdown() {
    static GameApplication* self = nullptr;
    // Assigned on a line of its own because a static's initialiser runs only once and would keep
    // the first object. The steps capture nothing and reach the application through it.
    self = this;
    registerShutdownStep(ShutdownStep::OpenDialogs, [] { deleteOpenWindows(); });
    registerShutdownStep(ShutdownStep::RootWidget, [] {
        // The frame handler's plain pointer is cleared before the widget it points to is deleted.
        self->rootHandler_.rootWidget = nullptr;
        self->rootWidget_.reset();
    });
    registerShutdownStep(ShutdownStep::TooltipManager, [] { TooltipManager::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::GameTimer, [] { GameTimer::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::ModeManager, [] { ModeManager::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::CursorManager, [] { CursorManager::shutdown(); });
    registerShutdownStep(ShutdownStep::ResourceManager, [] { ResourceManager::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::SoundManager, [] { SoundSystem::shutdown(); });
    registerShutdownStep(ShutdownStep::Display, [] { shutdownDisplay(self->window_.handle()); });
    runShutdownSteps();
}

void GameApplication::onActivate() {
    // shutdown destroys the window after the GameTimer step, so an activation message sent then,
    // with running_ cleared, must not reach the timer.
    if (!running_) return;
    GameTimer& timer = GameTimer::get();
    if (active_) timer.resume();
    else timer.pause();
}

void GameApplication::redrawScreen() {
    if (!rootWidget_) return;
    // Counted before drawing, so a widget that reads screenRedraws while it is drawn sees the new
    // number.
    ++screenRedraws_;
    rootWidget_->drawIfVisible();
}

// True means that result is the final answer; false leaves the message to the default procedure.
bool GameApplication::handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    sys::Window* w = window_.handle();
    switch (message) {
    case sys::WM_PAINT:
        if (!sys::isIconic(w)) repaintScreen();
        // The default procedure validates the painted area; without that, Windows would keep
        // sending WM_PAINT.
        result = sys::defWindowProc(w, message, wParam, lParam);
        return true;
    // Swallowed, because the default handling would destroy the window. The loop ends through
    // stop() or a quit request instead.
    case sys::WM_CLOSE:
        result = 0;
        return true;
    case sys::WM_ERASEBKGND:
        if (startingUp_) paintLoadingPicture(wParam);
        // Nonzero tells Windows the background is done, so it does not erase the picture.
        result = 1;
        return true;
    case sys::WM_ACTIVATEAPP:
        setActive(wParam != 0);
        result = sys::defWindowProc(w, message, wParam, lParam);
        return true;
    case sys::WM_POWER:
        // -1 refuses the suspend request; other power messages are accepted with 1.
        result = wParam == sys::PWR_SUSPENDREQUEST ? -1 : 1;
        return true;
    case sys::WM_POWERBROADCAST:
        result = (wParam == sys::PBT_APMQUERYSUSPEND || wParam == sys::PBT_APMQUERYSTANDBY)
                     ? sys::BROADCAST_QUERY_DENY
                     : 1;
        return true;
    case sys::WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // comparing: 0xF012 becomes 0xF010, SC_MOVE. The listed commands are dropped, so the
        // window cannot be moved, sized or maximised through them.
        switch (wParam & 0xFFF0) {
        case sys::SC_SIZE:
        case sys::SC_MOVE:
        case sys::SC_MAXIMIZE:
        case sys::SC_KEYMENU:
        case sys::SC_MONITORPOWER: result = 0; return true;
        default: return false;
        }
    default: return false;
    }
}

void GameApplication::paintLoadingPicture(uintptr_t dcParam) {
    sys::Dc* dc = reinterpret_cast<sys::Dc*>(dcParam);
    if (!dc) return;
    sys::Rect client = sys::clientRect(window_.handle());
    int cx = (client.left + client.right) / 2, cy = (client.top + client.bottom) / 2;
    // A box of 400 by 140 around the centre: a 640 by 480 client area gives 120, 170 to 520, 310.
    sys::Rect box{cx - 200, cy - 70, cx + 200, cy + 70};
    sys::dcFillEllipse(dc, box.left, box.top, box.right, box.bottom, 0x808080);
    const std::string& text = ResourceManager::get().getText("txt_loading");
    sys::dcDrawTextCentred(dc, box, text, 0x000000);
    // White text one pixel up and left of the black text leaves the black showing as a shadow.
    sys::Rect raised{box.left - 1, box.top - 1, box.right - 1, box.bottom - 1};
    sys::dcDrawTextCentred(dc, raised, text, 0xFFFFFF);
}

// ---- Entry point ----

int runGame(const std::string& commandLine, int showCode) {
    InstanceMutex mutex(kMutexName);
    if (mutex.alreadyRunning()) {
        // No window opens for the second copy: without this line a player who started it from a
        // terminal would see nothing happen.
        std::fputs("taigrun: the game is already running; this copy ends.\n", stderr);
        mutex.close();
        return 0;
    }
    // A damaged data set is refused before anything reads it, instead of a game on what was readable.
    const std::string module = sys::moduleFileName();
    if (!checkGameFolderAtStart(module.substr(0, module.find_last_of('\\') + 1))) {
        mutex.close();
        return 1;
    }
    sys::raiseThreadPriority();
    PowerGuard power(sys::ES_CONTINUOUS | sys::ES_DISPLAY_REQUIRED);
    {
        // The inner block destroys the application before the mutex is closed, so a new copy
        // cannot start while this one is still shutting down. shutdown also runs when init returns
        // false.
        auto app = std::make_unique<GameApplication>();
        if (app->init(commandLine, showCode, "Taigrun.ini")) app->run();
        app->shutdown();
    }
    power.restore();
    mutex.close();
    return 0;
}
