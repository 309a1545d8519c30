// SDL input events in, window messages out.
#include <gtest/gtest.h>

#include <cstring>

#include "sdl_events.h"
#include "sys/winconst.h"

using namespace sys;
using namespace sys::sdlmsg;

namespace {

// Gives just the messages of this one event, since the output vector is new on each call. The
// state is passed by reference and lives on in the test, so buttons and modifiers held after one
// event shape the next one.
std::vector<Out> run(const SDL_Event& e, InputState& st) {
    std::vector<Out> out;
    translate(e, st, out);
    return out;
}

SDL_Event motion(int x, int y, uint32_t state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

SDL_Event button(bool down, uint8_t which, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

// SDL reports the wheel as a whole count and as a fraction. The cast drops the fraction toward
// zero, so half a notch has y 0 and preciseY 0.5, and only the precise field still shows that the
// wheel moved.
SDL_Event wheel(float y, int mx, int my, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.mouseX = mx;
    e.wheel.mouseY = my;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// The modifier mask is the one SDL reports with the event itself: pressing a modifier already
// includes its own bit, and releasing it no longer does. The Alt rows below rely on this.
SDL_Event key(bool down, SDL_Scancode sc, SDL_Keycode sym, uint16_t mod, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most one byte less than the array is copied, and strncpy fills the rest of that span with
    // zeros after a short string.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

TEST(SdlEvents, MouseWordsCarryButtonsModifiersAndSignedClientCoordinates) {
    InputState st;
    // A motion event has no modifier field, so the shift flag expected below can come only from
    // the state. The left button comes from the event's own mask, as nothing was pressed through
    // this state.
    st.mods = KMOD_LSHIFT;
    auto out = run(motion(100, 200, SDL_BUTTON_LMASK), st);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(out[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(lParamX(out[0].lParam), 100);
    EXPECT_EQ(lParamY(out[0].lParam), 200);

    // Drops the shift key, which would otherwise show up in every wParam of the table.
    st = InputState{};
    struct Case {
        bool down;
        uint8_t which;
        uint8_t clicks;
        uint32_t message, wParam;
    };
    // The rows are one sequence over a shared state, and each wParam is the set of buttons held
    // after its event. Left stays down from the third row on, so right gives left and right,
    // middle adds a third flag, and the two releases take theirs away until left alone remains.
    // Moving a row changes what the later ones must expect.
    const Case cases[] = {
        {true, SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN, MK_LBUTTON},
        {false, SDL_BUTTON_LEFT, 1, WM_LBUTTONUP, 0},
        {true, SDL_BUTTON_LEFT, 2, WM_LBUTTONDOWN, MK_LBUTTON}, // a fast second click: no double click
        {true, SDL_BUTTON_RIGHT, 1, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {true, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON},
        {false, SDL_BUTTON_RIGHT, 1, WM_RBUTTONUP, MK_LBUTTON | MK_MBUTTON},
        {false, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONUP, MK_LBUTTON},
    };
    for (const Case& c : cases) {
        out = run(button(c.down, c.which, 5, 6, c.clicks), st);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, c.message);
        EXPECT_EQ(out[0].wParam, c.wParam);
    }
    // A release outside the window (the mouse is captured) keeps its negative coordinates.
    st.mods = KMOD_RCTRL;
    // Left is still held from the table, and its release leaves only the control flag. The
    // coordinates travel as 16-bit halves, -30 as 0xFFE2, so they must be read back with their
    // sign.
    out = run(button(false, SDL_BUTTON_LEFT, -30, -4), st);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wParam, MK_CONTROL);
    EXPECT_EQ(lParamX(out[0].lParam), -30);
    EXPECT_EQ(lParamY(out[0].lParam), -4);
    // The extra side button has no message here, so the output is empty rather than a message of
    // another button.
    EXPECT_TRUE(run(button(true, SDL_BUTTON_X1, 1, 1), st).empty());
}

TEST(SdlEvents, WheelDeltaIsSignedInTheHighWordWithFlagsBelow) {
    InputState st;
    st.mods = KMOD_LSHIFT;
    // Set directly, because a wheel event does not say which buttons are held.
    st.buttons = MK_RBUTTON;
    struct Case {
        float notches;
        bool flipped;
        int delta;
    };
    // The delta is 120 for each notch and a flipped wheel changes its sign, so 1 flipped gives
    // -120. Half a notch gives 60, which needs the precise count because the whole count is 0.
    const Case cases[] = {{1, false, 120}, {-1, false, -120}, {-2, false, -240}, {1, true, -120}, {0.5f, false, 60}};
    for (const Case& c : cases) {
        auto out = run(wheel(c.notches, 300, 400, c.flipped), st);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(wheelDelta(out[0].wParam), c.delta);
        // A delta of -120 fills the high word with 0xFF88. The mask checks that its sign has not
        // spilled into the flags in the low word.
        EXPECT_EQ(out[0].wParam & 0xFFFF, MK_SHIFT | MK_RBUTTON);
        EXPECT_EQ(out[0].lParam, makeLParam(300, 400)); // client, not screen, coordinates
    }
    // No movement gives no message, not a message with delta 0.
    EXPECT_TRUE(run(wheel(0, 1, 1), st).empty());
}

TEST(SdlEvents, ExclusiveModeMapsTheLetterboxBackToTheClient) {
    InputState st;
    st.windowW = 1920;
    st.windowH = 1080;
    // The scale is the smaller of 1920/1024 = 1.875 and 1080/768 = 1.40625. The picture is then
    // 1024 * 1.40625 = 1440 wide, and the 480 columns left over are split into two bars of 240.
    Placement p = letterbox(1024, 768, 1920, 1080);
    EXPECT_EQ(p.x, 240);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.w, 1440);
    EXPECT_EQ(p.h, 1080);
    auto out = run(motion(240, 0, 0), st);
    EXPECT_EQ(out[0].lParam, makeLParam(0, 0));
    // The last column of the picture is 240 + 1440 - 1 = 1679. Taking off the bar and dividing
    // 1439 by 1.40625 gives 1023.3, which must end as 1023 and not as 1024, one past the client.
    out = run(motion(1679, 1079, 0), st);
    EXPECT_EQ(out[0].lParam, makeLParam(1023, 767));
    out = run(motion(960, 540, 0), st);
    EXPECT_EQ(out[0].lParam, makeLParam(512, 384));
    // The result is about -170 and must not be clamped to 0, or the bar would look like the
    // client's left edge.
    out = run(motion(0, 540, 0), st); // on the black bar: left of the client
    EXPECT_LT(lParamX(out[0].lParam), 0);
    // The two conversions must round so that they undo each other. Client column 1 lies at 240 +
    // 1.41 in the window; cutting the fraction both ways would give 241 and then 0.71, which ends
    // as 0.
    for (int c : {0, 1, 511, 1023}) {
        int wx, wy, cx, cy;
        clientToWindow(st, c, c % 768, wx, wy);
        windowToClient(st, wx, wy, cx, cy);
        EXPECT_EQ(cx, c);
        EXPECT_EQ(cy, c % 768);
    }
    // Here the width is the limit: the scale is 1, and the 1280 - 768 = 512 spare rows are split
    // into 256 above and 256 below.
    Placement tall = letterbox(1024, 768, 1024, 1280);
    EXPECT_EQ(tall.w, 1024);
    EXPECT_EQ(tall.h, 768);
    EXPECT_EQ(tall.y, 256);
}

TEST(SdlEvents, KeyCodesScanCodesAndSystemKeys) {
    struct Case {
        const char* what;
        bool down;
        SDL_Scancode sc;
        SDL_Keycode sym;
        uint16_t mod;
        bool repeat;
        uint32_t message, vk, lParam;
    };
    // The long parameter holds a repeat count of 1 in the low word, the scan code in bits 16 to
    // 23, then bit 24 for an extended key, 29 for Alt held, 30 for a key that was already down and
    // 31 for a release. So 0xC01E0001 is the release of scan code 0x1E. Where the layout's symbol
    // is no Latin letter or digit, the physical key decides: the ampersand on the 1 key still
    // gives '1'.
    const Case cases[] = {
        {"letter", true, SDL_SCANCODE_A, SDLK_a, 0, false, WM_KEYDOWN, 'A', 0x001E0001},
        {"shifted letter", true, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, false, WM_KEYDOWN, 'A', 0x001E0001},
        {"repeat", true, SDL_SCANCODE_A, SDLK_a, 0, true, WM_KEYDOWN, 'A', 0x401E0001},
        {"release", false, SDL_SCANCODE_A, SDLK_a, 0, false, WM_KEYUP, 'A', 0xC01E0001},
        {"digit", true, SDL_SCANCODE_7, SDLK_7, 0, false, WM_KEYDOWN, '7', 0x00080001},
        {"digit key of a layout that shifts it", true, SDL_SCANCODE_1, SDLK_AMPERSAND, 0, false, WM_KEYDOWN, '1',
         0x00020001},
        {"letter of a non-Latin layout", true, SDL_SCANCODE_F, 0x0430, 0, false, WM_KEYDOWN, 'F', 0x00210001},
        {"numpad 1", true, SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, false, WM_KEYDOWN, VK_NUMPAD0 + 1, 0x004F0001},
        {"numpad 0, NumLock off", true, SDL_SCANCODE_KP_0, SDLK_KP_0, 0, false, WM_KEYDOWN, VK_NUMPAD0, 0x00520001},
        {"numpad plus", true, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, false, WM_KEYDOWN, VK_ADD, 0x004E0001},
        {"numpad enter", true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, false, WM_KEYDOWN, VK_RETURN, 0x011C0001},
        {"numpad divide", true, SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, false, WM_KEYDOWN, VK_DIVIDE, 0x01350001},
        {"arrow", true, SDL_SCANCODE_LEFT, SDLK_LEFT, 0, false, WM_KEYDOWN, VK_LEFT, 0x014B0001},
        {"escape", true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, false, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {"punctuation", true, SDL_SCANCODE_SLASH, SDLK_SLASH, 0, false, WM_KEYDOWN, VK_OEM_2, 0x00350001},
        {"F10", true, SDL_SCANCODE_F10, SDLK_F10, 0, false, WM_SYSKEYDOWN, VK_F10, 0x00440001},
        {"F10 up", false, SDL_SCANCODE_F10, SDLK_F10, 0, false, WM_SYSKEYUP, VK_F10, 0xC0440001},
        {"F12", true, SDL_SCANCODE_F12, SDLK_F12, 0, false, WM_KEYDOWN, VK_F12, 0x00580001},
        {"Alt itself", true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, false, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {"Alt+X", true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT, false, WM_SYSKEYDOWN, 'X', 0x202D0001},
        {"X up under Alt", false, SDL_SCANCODE_X, SDLK_x, KMOD_LALT, false, WM_SYSKEYUP, 'X', 0xE02D0001},
        {"Alt released", false, SDL_SCANCODE_LALT, SDLK_LALT, 0, false, WM_SYSKEYUP, VK_MENU, 0xC0380001},
        {"right Alt", true, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, false, WM_SYSKEYDOWN, VK_MENU, 0x21380001},
        {"right Ctrl", true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, false, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
        {"Shift", true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, false, WM_KEYDOWN, VK_SHIFT, 0x002A0001},
    };
    for (const Case& c : cases) {
        // A new state for each row keeps the Alt or shift of one row out of the next.
        InputState st;
        auto out = run(key(c.down, c.sc, c.sym, c.mod, c.repeat), st);
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].message, c.message) << c.what;
        EXPECT_EQ(out[0].wParam, c.vk) << c.what;
        // Release rows have bit 31 set, so only the low 32 bits are compared and a sign extension
        // to 64 bits makes no difference.
        EXPECT_EQ(static_cast<uint32_t>(out[0].lParam), c.lParam) << c.what;
    }
    InputState st;
    // A key without a virtual key code here gives no message at all.
    EXPECT_TRUE(run(key(true, SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0), st).empty());
    // A key's modifiers reach the next mouse message.
    run(key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), st);
    EXPECT_EQ(run(motion(1, 1, 0), st)[0].wParam, MK_SHIFT);
}

TEST(SdlEvents, TextBecomes1252CharactersBehindTheirKey) {
    InputState st;
    // A text event has no scan code. The key press before it leaves its long parameter in the
    // state, and the characters take it from there.
    run(key(true, SDL_SCANCODE_E, SDLK_e, 0), st);
    // Eight bytes hold four characters but give three messages: U+00E9 becomes 0xE9, U+20AC
    // becomes 0x80, U+0436 is dropped without a substitute, and z still arrives after it.
    auto out = run(text("\xC3\xA9\xE2\x82\xAC\xD0\xB6z"), st); // e acute, euro sign, a letter 1252 lacks, z
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].message, WM_CHAR);
    EXPECT_EQ(out[0].wParam, 0xE9u);
    EXPECT_EQ(out[1].wParam, 0x80u);
    EXPECT_EQ(out[2].wParam, static_cast<uintptr_t>('z'));
    EXPECT_EQ(static_cast<uint32_t>(out[0].lParam), 0x00120001u); // the key's own long parameter
    EXPECT_TRUE(run(text("\xFF\xFE"), st).empty());                  // not UTF-8: nothing
    run(key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), st);
    EXPECT_TRUE(run(text("f"), st).empty()); // Alt+F is a system key, not typing
    // This press reports right Alt without left Alt, so the left Alt pressed before must no longer
    // hold back the text.
    run(key(true, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), st);
    EXPECT_EQ(run(text("@"), st).size(), 1u); // AltGr types
}

} // namespace
