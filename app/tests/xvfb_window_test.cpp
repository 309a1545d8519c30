// The game's start-up on a real X display: a borderless 1024x768 window centred on the screen,
// showing the loading picture until the frame loop first repaints it. Run under xvfb-run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/application.h"
#include "sys/window.h"

// Xlib's macros (None, Bool, Status) must come after everything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Window findByName(Display* d, Window w, const char* name) {
    char* wname = nullptr;
    if (XFetchName(d, w, &wname) && wname) {
        bool match = std::strcmp(wname, name) == 0;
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

uint32_t pixelAt(XImage* img, int x, int y) { return static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF; }

TEST(XvfbWindow, BorderlessCentredWithTheLoadingPicture) {
    sys::selectBackend(sys::BackendKind::Sdl);
    GameApplication app;
    ASSERT_TRUE(app.init("", 1, "Taigrun.ini"));

    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSync(d, False);
    Window w = findByName(d, DefaultRootWindow(d), "Taiga Run");
    ASSERT_NE(w, 0u) << "no window titled by game_title";

    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, w, &a));
    EXPECT_EQ(a.width, 1024);
    EXPECT_EQ(a.height, 768);
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, (DisplayWidth(d, DefaultScreen(d)) - 1024) / 2);
    EXPECT_EQ(y, (DisplayHeight(d, DefaultScreen(d)) - 768) / 2);

    // Borderless: nothing frames the window, and where a window manager has announced the
    // decoration hints, the window asks for none.
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(d, w, &root, &parent, &children, &n));
    if (children) XFree(children);
    EXPECT_EQ(parent, root);
    Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", True);
    if (hints != static_cast<Atom>(None)) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        ASSERT_EQ(XGetWindowProperty(d, w, hints, 0, 5, False, AnyPropertyType, &type, &format, &items, &after,
                                     &data),
                  Success);
        ASSERT_GE(items, 3u);
        long* words = reinterpret_cast<long*>(data);
        EXPECT_TRUE(words[0] & 2) << "decorations flag";
        EXPECT_EQ(words[2], 0) << "no decorations";
        XFree(data);
    }

    // The loading picture: a grey ellipse in the middle, text inside it, black around it.
    XImage* img = XGetImage(d, w, 0, 0, 1024, 768, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(pixelAt(img, 512 - 180, 384), 0x808080u);
    EXPECT_EQ(pixelAt(img, 10, 10), 0x000000u);
    EXPECT_EQ(pixelAt(img, 512, 384 - 100), 0x000000u);
    int white = 0, black = 0;
    for (int yy = 384 - 20; yy < 384 + 20; ++yy)
        for (int xx = 512 - 150; xx < 512 + 150; ++xx) {
            uint32_t p = pixelAt(img, xx, yy);
            white += p == 0xFFFFFF;
            black += p == 0x000000;
        }
    EXPECT_GT(white, 20) << "the white text of txt_loading";
    EXPECT_GT(black, 20) << "its black shadow";
    XDestroyImage(img);
    XCloseDisplay(d);
    app.shutdown();
}

} // namespace
