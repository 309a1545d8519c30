/*
 * Turns SDL mouse, wheel, key and text events into Windows-style message records, and maps points
 * between the window and a client picture scaled inside it. Translation takes one event at a time,
 * updates the held buttons and modifiers in the caller's InputState, then appends messages built
 * from that state. Mouse positions pass through the letterbox placement, which is worked out anew
 * for each point. Key events combine two separate lookups, one for the virtual key and one for the
 * scan code, and leave behind the long parameter that later text events reuse. Events must
 * therefore be fed in arrival order with the same state, whose client and window sizes the caller
 * keeps current.
 */
#include "sdl_events.h"

#include <cmath>

#include "sys/text1252.h"
#include "sys/winconst.h"

namespace sys::sdlmsg {

// A size of zero or less yields the default Placement, 1024 by 768 at the origin, so the divisions
// below never see a zero client size.
Placement letterbox(int clientW, int clientH, int windowW, int windowH) {
    Placement p;
    if (clientW <= 0 || clientH <= 0 || windowW <= 0 || windowH <= 0) return p;
    if (clientW == windowW && clientH == windowH) {
        p.w = clientW;
        p.h = clientH;
        return p;
    }
    // Integer arithmetic: the largest rectangle of the client's aspect that fits the window.
    int64_t cw = clientW, ch = clientH, ww = windowW, wh = windowH;
    // Compares the two aspect ratios by cross-multiplying, in 64 bits so the products cannot
    // overflow. A 1024x768 client in a 1920x1080 window gives 1474560 against 1105920, so the
    // height is the limit: h is 1080, w is 1105920 / 768 = 1440, and x becomes 240.
    if (ww * ch <= wh * cw) {
        p.w = windowW;
        p.h = static_cast<int>(ww * ch / cw);
    } else {
        p.h = windowH;
        p.w = static_cast<int>(wh * cw / ch);
    }
    p.x = (windowW - p.w) / 2;
    p.y = (windowH - p.h) / 2;
    return p;
}

namespace {

// Rounds towards minus infinity, where C++ division truncates towards zero. One pixel left of the
// picture, -1024 / 1440 would truncate to 0 and look like the first client column; here it gives
// -1.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The coordinates may be negative or beyond the client size when the pointer is over the bars
// around the picture; nothing is clamped.
intptr_t clientLParam(const InputState& st, int wx, int wy) {
    int cx, cy;
    windowToClient(st, wx, wy, cx, cy);
    return makeLParam(cx, cy);
}

// The KMOD masks cover the left and right keys alike, so either one sets the flag. Alt has no flag
// here.
uint32_t modifierFlags(uint16_t mods) {
    uint32_t f = 0;
    if (mods & KMOD_SHIFT) f |= MK_SHIFT;
    if (mods & KMOD_CTRL) f |= MK_CONTROL;
    return f;
}

// Zero marks a button without a message, and translate drops the event on it.
uint32_t buttonBit(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MK_LBUTTON;
    case SDL_BUTTON_RIGHT: return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
    default: return 0;
    }
}

uint32_t buttonsFromState(uint32_t state) {
    uint32_t f = 0;
    if (state & SDL_BUTTON_LMASK) f |= MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK) f |= MK_RBUTTON;
    if (state & SDL_BUTTON_MMASK) f |= MK_MBUTTON;
    return f;
}

// Decodes one UTF-8 sequence; invalid bytes give U+FFFD and advance by one.
uint32_t nextCodePoint(const char*& p, const char* end) {
    // Reads relative to p, so the caller must ensure p < end. Later bytes are read only after the
    // length check has shown that they lie before end.
    auto b = [&](int i) { return static_cast<uint8_t>(p[i]); };
    uint8_t c = b(0);
    // The lead byte's high bits give the length; a stray continuation byte gives 0. For E2 82 AC
    // the length is 3, the lead contributes 2, and the two following bytes extend it to 0x82 and
    // then 0x20AC.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || end - p < len) {
        ++p;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < len; ++i) {
        // Only the lead byte is skipped on a broken sequence, so the byte that broke it is decoded
        // afresh on the next call.
        if ((b(i) & 0xC0) != 0x80) {
            ++p;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    p += len;
    return cp;
}

} // namespace

void windowToClient(const InputState& st, int wx, int wy, int& cx, int& cy) {
    Placement p = letterbox(st.clientW, st.clientH, st.windowW, st.windowH);
    // An unscaled picture at the origin needs no arithmetic, and points outside it pass through
    // unchanged as well.
    if (p.w == st.clientW && p.h == st.clientH && p.x == 0 && p.y == 0) {
        cx = wx;
        cy = wy;
        return;
    }
    // The offset is removed before scaling. With the 1440-wide picture at x 240, window x 960
    // becomes 720 * 1024 / 1440 = 512, and 239 becomes -1.
    cx = static_cast<int>(floorDiv(static_cast<int64_t>(wx - p.x) * st.clientW, p.w));
    cy = static_cast<int>(floorDiv(static_cast<int64_t>(wy - p.y) * st.clientH, p.h));
}

void clientToWindow(const InputState& st, int cx, int cy, int& wx, int& wy) {
    Placement p = letterbox(st.clientW, st.clientH, st.windowW, st.windowH);
    if (p.w == st.clientW && p.h == st.clientH && p.x == 0 && p.y == 0) {
        wx = cx;
        wy = cy;
        return;
    }
    // The centre of the window pixels that the client pixel covers, so the way back gives it again.
    wx = p.x + static_cast<int>(floorDiv((2 * static_cast<int64_t>(cx) + 1) * p.w, 2 * int64_t{st.clientW}));
    // For a 768-high client shown 1080 high, cy 100 gives 201 * 1080 / 1536 = 141, and
    // windowToClient turns 141 back into 100. When the picture is shrunk, several client pixels
    // share a window pixel, so that round trip cannot hold for all of them.
    wy = p.y + static_cast<int>(floorDiv((2 * static_cast<int64_t>(cy) + 1) * p.h, 2 * int64_t{st.clientH}));
}

// An unknown key returns 0 with extended false. F13 to F24 and the keypad comma end up there
// although virtualKey has codes for them, so their messages carry a zero scan code.
uint32_t scanCode(SDL_Scancode sc, bool& extended) {
    extended = false;
    // SDL numbers the letters alphabetically while set-1 codes follow the keyboard rows, hence a
    // table indexed by letter.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return letters[sc - SDL_SCANCODE_A];
    }
    // SDL places 0 after 9, as set 1 does, so one range serves all ten: 1 gives 0x02 and 0 gives
    // 0x0B.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return 0x02 + (sc - SDL_SCANCODE_1);
    // Stops at F10 (0x44) because F11 and F12 do not continue the run; the switch handles them.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 0x3B + (sc - SDL_SCANCODE_F1);
    auto ext = [&](uint32_t code) {
        extended = true;
        return code;
    };
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    // Shares 0x45 with Pause; only the extended flag tells the two apart.
    case SDL_SCANCODE_NUMLOCKCLEAR: return ext(0x45);
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PAUSE: return 0x45;
    // The extended keys from here on mostly reuse the code of another key, such as Enter for
    // keypad Enter or keypad 7 for Home, so a caller that ignores the flag confuses them.
    case SDL_SCANCODE_KP_ENTER: return ext(0x1C);
    case SDL_SCANCODE_RCTRL: return ext(0x1D);
    case SDL_SCANCODE_KP_DIVIDE: return ext(0x35);
    case SDL_SCANCODE_PRINTSCREEN: return ext(0x37);
    case SDL_SCANCODE_RALT: return ext(0x38);
    case SDL_SCANCODE_HOME: return ext(0x47);
    case SDL_SCANCODE_UP: return ext(0x48);
    case SDL_SCANCODE_PAGEUP: return ext(0x49);
    case SDL_SCANCODE_LEFT: return ext(0x4B);
    case SDL_SCANCODE_RIGHT: return ext(0x4D);
    case SDL_SCANCODE_END: return ext(0x4F);
    case SDL_SCANCODE_DOWN: return ext(0x50);
    case SDL_SCANCODE_PAGEDOWN: return ext(0x51);
    case SDL_SCANCODE_INSERT: return ext(0x52);
    case SDL_SCANCODE_DELETE: return ext(0x53);
    case SDL_SCANCODE_LGUI: return ext(0x5B);
    case SDL_SCANCODE_RGUI: return ext(0x5C);
    case SDL_SCANCODE_APPLICATION: return ext(0x5D);
    default: return 0;
    }
}

// Tries the fixed-position keys first, then the function keys, then the layout's character, and
// last the US position. The keypad must come before the character tests, or its keys could be
// taken for the main block's.
uint32_t virtualKey(const SDL_Keysym& key) {
    SDL_Scancode sc = key.scancode;
    switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_1:
    case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_KP_4:
    case SDL_SCANCODE_KP_5:
    case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_KP_7:
    case SDL_SCANCODE_KP_8:
    // Keypad 7 gives VK_NUMPAD0 + 1 + 6. Keypad 0 has its own case because SDL numbers it after 9.
    case SDL_SCANCODE_KP_9: return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_COMMA: return VK_SEPARATOR;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    // Left and right modifiers share one code. The message's scan code separates the Shift keys,
    // and its extended bit the Ctrl and Alt keys.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
    // SDL's scancodes have a gap between F12 and F13, so this range needs its own base.
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return VK_F1 + 12 + (sc - SDL_SCANCODE_F13);

    // Character keys follow the layout, as the original codes do; a key whose layout character
    // has no code (a non-Latin letter, a shifted digit) falls back to its US position.
    SDL_Keycode sym = key.sym;
    // On a French layout the key at the US Q position has the symbol 'a' and so gives 'A'.
    if (sym >= 'a' && sym <= 'z') return static_cast<uint32_t>(sym - 'a' + 'A');
    if (sym >= '0' && sym <= '9') return static_cast<uint32_t>(sym);
    switch (sym) {
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: break;
    }
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    // A French layout's 1 key has the symbol '&', which matches nothing above, and gets '1' here.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    default: return 0;
    }
}

// Appends to out without clearing it. The state is updated before each message is built, so a
// message reflects its own event.
void translate(const SDL_Event& e, InputState& st, std::vector<Out>& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        // The motion event holds a full snapshot of the buttons, so it replaces the stored bits
        // and corrects any press or release that was missed.
        st.buttons = buttonsFromState(e.motion.state);
        out.push_back({WM_MOUSEMOVE, st.buttons | modifierFlags(st.mods), clientLParam(st, e.motion.x, e.motion.y)});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint32_t bit = buttonBit(e.button.button);
        if (!bit) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Changing the bit before the message is built means a press includes its own button in
        // wParam and a release does not.
        if (down)
            st.buttons |= bit;
        else
            st.buttons &= ~bit;
        // A quick second click stays a plain button-down: no double-click messages are made.
        uint32_t msg = bit == MK_LBUTTON ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                       : bit == MK_RBUTTON ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                           : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
        out.push_back({msg, st.buttons | modifierFlags(st.mods), clientLParam(st, e.button.x, e.button.y)});
        break;
    }
    case SDL_MOUSEWHEEL: {
        float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // With the Windows WHEEL_DELTA of 120, half a notch gives 60. A movement that rounds to 0,
        // or a purely horizontal one, sends nothing, and the lost fraction is not carried over.
        long delta = std::lrint(static_cast<double>(notches) * WHEEL_DELTA);
        if (delta == 0) break;
        // The delta has to fit a signed 16-bit half of wParam; unclamped, 40000 would wrap to
        // -25536 and reverse the scroll.
        if (delta > 32767) delta = 32767;
        if (delta < -32768) delta = -32768;
        // Going through uint16_t keeps a negative delta from sign-extending over the upper bits:
        // -120 becomes 0xFF88, then 0xFF880000.
        uintptr_t w = (static_cast<uintptr_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16) |
                      ((st.buttons | modifierFlags(st.mods)) & 0xFFFF);
        out.push_back({WM_MOUSEWHEEL, w, clientLParam(st, e.wheel.mouseX, e.wheel.mouseY)});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Stored before the check for an unknown key, because later mouse and text events read the
        // modifiers too.
        st.mods = static_cast<uint16_t>(e.key.keysym.mod);
        uint32_t vk = virtualKey(e.key.keysym);
        if (!vk) break;
        bool down = e.type == SDL_KEYDOWN;
        bool ext = false;
        uint32_t sc = scanCode(e.key.keysym.scancode, ext);
        bool alt = (st.mods & KMOD_ALT) != 0;
        // The Alt key's own press and release and F10 are system keys, as is anything with Alt held.
        bool sysKey = alt || vk == VK_MENU || vk == VK_F10;
        // The low word is a repeat count of 1 and the scan code sits in bits 16 to 23, so pressing
        // A starts as 0x001E0001.
        uint32_t l = 1u | (sc & 0xFF) << 16;
        if (ext) l |= KF_EXTENDED_BIT;
        if (alt) l |= KF_ALTDOWN_BIT;
        // This bit says the key was already down, which holds for an auto-repeat and for every
        // release.
        if (!down || e.key.repeat) l |= KF_REPEAT_BIT;
        if (!down) l |= KF_UP_BIT;
        // The step through int32_t sign-extends the value, so with Windows' bit 31 as the up bit a
        // release is negative in a 64-bit lParam too.
        intptr_t lp = static_cast<intptr_t>(static_cast<int32_t>(l));
        uint32_t msg = down ? (sysKey ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sysKey ? WM_SYSKEYUP : WM_KEYUP);
        out.push_back({msg, vk, lp});
        // Only presses are kept, so releasing one key between another's press and its text does
        // not change what WM_CHAR carries.
        if (down) st.lastKeyLParam = lp;
        break;
    }
    case SDL_TEXTINPUT: {
        // With the left Alt held a key is a system key, which types nothing (the original makes a
        // system character of it); the right Alt may be AltGr, whose characters are real text.
        if ((st.mods & KMOD_LALT) && !(st.mods & KMOD_CTRL)) break;
        const char* p = e.text.text;
        const char* end = p + SDL_strlen(e.text.text);
        while (p < end) {
            // Each call moves p forward by at least one byte, so the loop ends even on malformed
            // text.
            int b = codePointTo1252(nextCodePoint(p, end));
            // One event may yield several WM_CHAR messages, all with the same long parameter.
            // Results of zero or less are dropped.
            if (b > 0) out.push_back({WM_CHAR, static_cast<uintptr_t>(b), st.lastKeyLParam});
        }
        break;
    }
    default: break;
    }
}

} // namespace sys::sdlmsg
