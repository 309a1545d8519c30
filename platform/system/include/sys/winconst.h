// The message numbers, key codes and flag values that the game dispatches on. They keep the
// numbers of the original message set, so the game's tables and tests read the same everywhere.
// Include this only where code dispatches on them.
#pragma once
#include <cstdint>

namespace sys {

// Window messages.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
// Comes from the paint mark that invalidate() sets, not from a queued entry, so taking it with
// peekMessage clears the mark.
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_POWER = 0x0048;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
// wParam is a character in Windows-1252, not a key code: 0x25 here is '%', while in WM_KEYDOWN it
// is VK_LEFT.
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
// Upper end of the key and character numbers: a peekMessage filter from WM_KEYDOWN to WM_KEYLAST
// takes 0x0100 to 0x0108 and leaves mouse and timer messages queued.
inline constexpr uint32_t WM_KEYLAST = 0x0108;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
// Each button has three consecutive numbers (down, up, double click), so adding 3 moves to the
// next button: 0x0201 left, 0x0204 right, 0x0207 middle.
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_POWERBROADCAST = 0x0218;
inline constexpr uint32_t WM_USER = 0x0400;

// WM_SYSCOMMAND codes (wParam & 0xFFF0).
inline constexpr uint32_t SC_SIZE = 0xF000;
// The mask matters because the low four bits may carry extra detail: 0xF012 & 0xFFF0 gives 0xF010,
// which an unmasked comparison would miss.
inline constexpr uint32_t SC_MOVE = 0xF010;
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_KEYMENU = 0xF100;
inline constexpr uint32_t SC_RESTORE = 0xF120;
inline constexpr uint32_t SC_MONITORPOWER = 0xF170;

// WM_POWER and WM_POWERBROADCAST.
inline constexpr uint32_t PWR_SUSPENDREQUEST = 1;
// Zero is a real event here, so wParam must be compared with it and not tested for being non-zero.
// The value 1 means different things under the two messages, so check the message number first.
inline constexpr uint32_t PBT_APMQUERYSUSPEND = 0;
inline constexpr uint32_t PBT_APMQUERYSTANDBY = 1;
inline constexpr intptr_t BROADCAST_QUERY_DENY = 0x424D5144;

// Mouse key-state flags in the word parameter of mouse messages.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
// These are single bits that combine, so test them with &: left button with Control held is
// 0x0009.
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr uint32_t MK_MBUTTON = 0x0010;

// One wheel notch. Signed, so that dividing a wheelDelta() result keeps its direction: -240 / 120
// is -2.
inline constexpr int WHEEL_DELTA = 120;

// PeekMessage.
inline constexpr uint32_t PM_NOREMOVE = 0x0000;
// Without this flag the message stays queued, and the next peek with the same filter finds it
// again.
inline constexpr uint32_t PM_REMOVE = 0x0001;

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Execution state requests.
inline constexpr uint32_t ES_DISPLAY_REQUIRED = 0x00000002;
inline constexpr uint32_t ES_CONTINUOUS = 0x80000000;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
inline constexpr uint32_t VK_LBUTTON = 0x01;
inline constexpr uint32_t VK_RBUTTON = 0x02;
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
// The Alt key.
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_SNAPSHOT = 0x2C;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
inline constexpr uint32_t VK_LWIN = 0x5B;
inline constexpr uint32_t VK_RWIN = 0x5C;
inline constexpr uint32_t VK_APPS = 0x5D;
// The keypad digits are consecutive, so the digit is the code minus VK_NUMPAD0: 0x67 gives 7.
inline constexpr uint32_t VK_NUMPAD0 = 0x60;
inline constexpr uint32_t VK_NUMPAD9 = 0x69;
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SEPARATOR = 0x6C;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1: F10 is 0x79 and F24 is 0x87.
inline constexpr uint32_t VK_F1 = 0x70;
inline constexpr uint32_t VK_F10 = 0x79;
inline constexpr uint32_t VK_F12 = 0x7B;
inline constexpr uint32_t VK_F24 = 0x87;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;
inline constexpr uint32_t VK_LSHIFT = 0xA0;
inline constexpr uint32_t VK_RSHIFT = 0xA1;
inline constexpr uint32_t VK_LCONTROL = 0xA2;
inline constexpr uint32_t VK_RCONTROL = 0xA3;
inline constexpr uint32_t VK_LMENU = 0xA4;
inline constexpr uint32_t VK_RMENU = 0xA5;
// The characters noted beside these codes are those of the US layout; other layouts may put
// different ones on the same keys.
inline constexpr uint32_t VK_OEM_1 = 0xBA;      // ;:
inline constexpr uint32_t VK_OEM_PLUS = 0xBB;   // =+
inline constexpr uint32_t VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr uint32_t VK_OEM_MINUS = 0xBD;  // -_
inline constexpr uint32_t VK_OEM_PERIOD = 0xBE; // .>
inline constexpr uint32_t VK_OEM_2 = 0xBF;      // /?
inline constexpr uint32_t VK_OEM_3 = 0xC0;      // `~
inline constexpr uint32_t VK_OEM_4 = 0xDB;      // [{
inline constexpr uint32_t VK_OEM_5 = 0xDC;      // \|
inline constexpr uint32_t VK_OEM_6 = 0xDD;      // ]}
inline constexpr uint32_t VK_OEM_7 = 0xDE;      // '"

// Key message long parameter bits.
inline constexpr uint32_t KF_EXTENDED_BIT = 1u << 24;
inline constexpr uint32_t KF_ALTDOWN_BIT = 1u << 29;
inline constexpr uint32_t KF_REPEAT_BIT = 1u << 30;
// The shift needs the unsigned 1u, since bit 31 does not fit a positive 32-bit int.
inline constexpr uint32_t KF_UP_BIT = 1u << 31;

inline constexpr uint32_t ERROR_ALREADY_EXISTS = 183;

// Packing helpers of mouse parameters: client x and y as signed 16-bit halves of the long parameter.
inline constexpr intptr_t makeLParam(int x, int y) {
    // Each half goes through uint16_t first, so the sign bits of a negative x cannot overwrite y:
    // x = -1, y = 2 gives 0x0002FFFF. Coordinates must lie in -32768 to 32767; x = 40000 would
    // read back as -25536.
    return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                                      static_cast<uint16_t>(x)));
}
// The int16_t cast restores the sign, so 0xFFFF reads as -1 and not 65535, as happens when the
// pointer is left of the client area.
inline constexpr int lParamX(intptr_t l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
inline constexpr int lParamY(intptr_t l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }
// The signed high half of wParam; the low half holds the MK_ flags. For 0xFF880008 the result is
// -120, with MK_CONTROL set in the low half.
inline constexpr int wheelDelta(uintptr_t w) { return static_cast<int16_t>((static_cast<uint32_t>(w) >> 16) & 0xFFFF); }

} // namespace sys
