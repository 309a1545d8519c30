// The spine of the program: the application object, its main window and window handler, the
// message pump, the frame step and the start-up and shut-down steps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/frame_stack.h"
#include "app/input_dispatcher.h"
#include "app/profile_file.h"

namespace sys {
struct Window;
}
class Widget;

class MainWindow {
public:
    ~MainWindow() { destroy(); }
    bool create(const std::string& className, const std::string& title, int width, int height, bool caption,
                bool topmost);
    void destroy();
    void minimise();
    sys::Window* handle() const { return handle_; }

private:
    sys::Window* handle_ = nullptr;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application of the process, or null.
    static Application* current();

    bool init(const std::string& commandLine, int showCode, const std::string& iniName);
    // The message pump: returns when the running flag is cleared.
    virtual void run();
    void shutdown();

    // One frame step: timer, the top handler's update, per-frame services and presentation.
    void frameStep();

    void setActive(bool active);
    bool active() const { return active_; }
    bool running() const { return running_; }
    void stop() { running_ = false; }
    bool startingUp() const { return startingUp_; }

    const std::string& programFolder() const { return programFolder_; }
    ProfileFile& ini() { return ini_; }
    InputDispatcher* dispatcher() const { return dispatcher_; }
    FrameStack* frameStack() const { return frameStack_; }
    MainWindow* mainWindow() const { return mainWindow_; }

    void presentScreen();
    void repaintScreen();

protected:
    virtual bool onInit() = 0;
    virtual void onShutdown() {}
    virtual void onActivate() {}

    InputDispatcher* dispatcher_ = nullptr;
    FrameStack* frameStack_ = nullptr;
    MainWindow* mainWindow_ = nullptr;
    std::string commandLine_;
    int showCode_ = 0;
    std::string moduleFileName_;
    std::string programFolder_;
    ProfileFile ini_;
    bool active_ = false;
    bool running_ = true;
    bool startingUp_ = true;
};

class GameApplication;

// The dispatcher of the game application, whose window handler is the application's.
class AppDispatcher : public InputDispatcher {
public:
    explicit AppDispatcher(GameApplication& app) : app_(app) {}
    bool handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

private:
    GameApplication& app_;
};

// The bottom entry of the frame stack: the game world's tick and the root widget's update.
class RootFrameHandler : public FrameHandler {
public:
    void update() override;
    Widget* rootWidget = nullptr;
};

class GameApplication : public Application {
public:
    GameApplication();
    ~GameApplication() override;

    // The one game application of the process, or null.
    static GameApplication* current();

    // Draws the whole widget tree at once, after anything that uncovers the screen.
    void redrawScreen();
    // How many times redrawScreen drew the tree: a dialog that shades what lies under it shades it
    // once for each fresh picture below, not again on each redraw of its own.
    uint64_t screenRedraws() const { return screenRedraws_; }
    // The game screen, parent of the dialogs; null before the start-up makes it and after shut-down.
    Widget* rootWidget() const { return rootWidget_.get(); }
    bool handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result);

protected:
    bool onInit() override;
    void onShutdown() override;
    void onActivate() override;

private:
    void paintLoadingPicture(uintptr_t dc);

    MainWindow window_;
    AppDispatcher dispatcherObject_;
    FrameStack frameStackObject_;
    RootFrameHandler rootHandler_;
    std::unique_ptr<Widget> rootWidget_;
    uint64_t screenRedraws_ = 0;
};

// The entry point's work: one running copy, the display kept on, the application's life.
int runGame(const std::string& commandLine, int showCode);
