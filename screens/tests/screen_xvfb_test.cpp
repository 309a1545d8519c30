// The game screen on a real X display (run under xvfb-run): the program starts on the game
// screen, the view is moved onto the villages of the valley with their names, and what the window
// shows is read back from the X server, saved and compared with the reference picture that was
// checked by eye. It must also be exactly what the program drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/application.h"
#include "app/display.h"
#include "app/resource_manager.h"
#include "og/ograf.h"
#include "png_io.h"
#include "screens/screen_install.h"
#include "sys/window.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/world_install.h"

// Xlib's macros (None, Bool, Status) must come after everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Window findByName(Display* d, Window w, const char* name) {
    char* wname = nullptr;
    if (XFetchName(d, w, &wname) && wname) {
        const bool match = std::strcmp(wname, name) == 0;
        XFree(wname);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = findByName(d, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

TEST(ScreenXvfb, TheGameScreenAsTheWindowShowsIt) {
    sys::selectBackend(sys::BackendKind::Sdl);
    installWorld();
    installScreens();
    GameApplication app;
    ASSERT_TRUE(app.init("", 1, "Taigrun.ini"));
    LayerState::get().setFlags(kLayerZoomedOut, false);
    MapCamera& camera = MapCamera::get();
    camera.setSmoothNav(false);
    camera.centreOn(Point{1000, 1150}, false);
    // The clock stands still, so the picture does not depend on how fast the frames run.
    for (int i = 0; i < 5; ++i) app.frameStep();
    app.redrawScreen();
    app.frameStep();
    app.frameStep();

    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSync(d, False);
    Window w = findByName(d, DefaultRootWindow(d), ResourceManager::get().getText("game_title").c_str());
    ASSERT_NE(w, 0u);
    XImage* img = XGetImage(d, w, 0, 0, 1024, 768, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    pngio::Image shot;
    shot.width = 1024;
    shot.height = 768;
    shot.rgb.resize(1024 * 768 * 3);
    int w0 = 0, h0 = 0;
    const uint16_t* surface = ogSurfacePixels(screenSurface(), &w0, &h0);
    ASSERT_NE(surface, nullptr);
    size_t unlike = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const uint32_t p = uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF;
            uint8_t* o = &shot.rgb[(size_t(y) * 1024 + size_t(x)) * 3];
            o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p);
            // The display may widen 5-6-5 to 8 bits by a shift instead of repeating the high bits.
            const uint32_t q = og565ToRgb(surface[size_t(y) * size_t(w0) + size_t(x)]);
            int worst = 0;
            for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)));
            unlike += worst > 7;
        }
    XDestroyImage(img);
    XCloseDisplay(d);
    EXPECT_EQ(unlike, 0u) << "the window shows what the program drew";

    const std::string out = std::string(TAIGRUN_SCREENS_TEST_DIR) + "/game_screen_xvfb.png";
    const std::string reference = std::string(TAIGRUN_SOURCE_DIR) + "/screens/tests/reference/game_screen_xvfb.png";
    ASSERT_TRUE(pngio::write(out, shot));
    if (const char* update = std::getenv("TAIGRUN_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        ASSERT_TRUE(pngio::write(reference, shot));
    }
    pngio::Image ref;
    ASSERT_TRUE(pngio::read(reference, ref)) << "no reference; the shot is in " << out;
    ASSERT_EQ(ref.rgb.size(), shot.rgb.size());
    size_t differing = 0;
    for (size_t i = 0; i < shot.rgb.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(shot.rgb[i + c]) - int(ref.rgb[i + c])));
        differing += worst > 8;
    }
    EXPECT_LE(differing, shot.rgb.size() / 3 / 100) << differing << " pixels differ; see " << out;
    app.shutdown();
}

} // namespace
