// The menus' tests run inside a started game program on the scripted back end. Their program
// folder is their own: a fresh copy of the built Taigrun.ini for every test (the options dialog
// writes into it), the built data and cursors through links, and a save folder emptied at start.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/display.h"
#include "app/mode_manager.h"
#include "app/widget.h"
#include "app/world_link.h"
#include "og/ograf.h"
#include "png_io.h"
#include "screens/menus/menus_install.h"
#include "screens/screen_install.h"
#include "screens/screen_links.h"
#include "sys/files.h"
#include "sys/profile.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "world/deal_selection.h"
#include "world/world_hooks.h"
#include "world/world_install.h"

namespace menutest {

namespace fs = std::filesystem;

inline fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The deal dialogs that the popups open, by id.
inline std::vector<int32_t>& openedDeals() {
    static std::vector<int32_t> ids;
    return ids;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override { stop(); }
    // The rooms a test joins besides the menus, before the game starts.
    virtual void installMore() {}

    // The game started as its Taigrun.ini says, with the intro key as given.
    void start(bool intro) {
        const fs::path folder = programFolder();
        std::string ini = readFile(fs::path(TAIGRUN_GAME_DIR) / "Taigrun.ini");
        const size_t at = ini.find("\nintro=");
        ASSERT_NE(at, std::string::npos);
        ASSERT_LT(at + 7, ini.size());
        ini[at + 7] = intro ? '1' : '0';
        writeFile(folder / "Taigrun.ini", ini);
        fs::remove_all(folder / "save");
        fs::create_directories(folder / "save");
        sys::flushProfileCache("");
        openedDeals().clear();
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        sys::script::setFrameStep(0);
        screenDialogs() = ScreenDialogs{};
        installWorld();
        installScreens();
        installMenus();
        dealTargets().openDialog = [](int32_t id) {
            openedDeals().push_back(id);
            return true;
        };
        installMore();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
    }
    void stop() {
        if (app) {
            app->shutdown();
            app.reset();
        }
        dealTargets().openDialog = nullptr;
        screenDialogs() = ScreenDialogs{};
    }

public:
    int32_t mode() const { return ModeManager::get().mode(); }
    bool dispatch(uint32_t message, uintptr_t wParam = 0, int x = 0, int y = 0) {
        return app->dispatcher()->dispatch(message, wParam, sys::makeLParam(x, y));
    }
    void move(int x, int y) { dispatch(sys::WM_MOUSEMOVE, 0, x, y); }
    void click(int x, int y) {
        move(x, y);
        dispatch(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON, x, y);
        dispatch(sys::WM_LBUTTONUP, 0, x, y);
    }
    void clickOn(const Widget* w) {
        ASSERT_NE(w, nullptr);
        click((w->left() + w->right()) / 2, (w->top() + w->bottom()) / 2);
    }
    bool key(uint32_t vk) { return app->dispatcher()->dispatch(sys::WM_KEYDOWN, vk, 0); }
    void type(const std::string& text) {
        for (char c : text) app->dispatcher()->dispatch(sys::WM_CHAR, uint8_t(c), 0);
    }
    void frame(uint64_t milliseconds = 16) {
        sys::script::advanceTime(milliseconds);
        app->frameStep();
    }
    void frames(int n, uint64_t milliseconds = 16) {
        for (int i = 0; i < n; ++i) frame(milliseconds);
    }

    // The surface, or the part of it round a widget (with its shadow and caption tab).
    static pngio::Image shot(const Widget* around = nullptr) {
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(screenSurface(), &w, &h);
        int x0 = 0, y0 = 0, x1 = w, y1 = h;
        if (around) {
            x0 = std::max(0, around->left() - 4), y0 = std::max(0, around->top() - 40);
            x1 = std::min(w, around->right() + 14), y1 = std::min(h, around->bottom() + 14);
        }
        return pngio::from565(px, w, x0, y0, x1, y1);
    }

    std::unique_ptr<GameApplication> app;
};

} // namespace menutest
