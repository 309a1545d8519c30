// Turning SDL input events into the game's window messages. Pure functions over a small state,
// so the rules can be tested with hand-made events.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sys::sdlmsg {

// Where the client area lies in the window: the whole window normally; in exclusive mode the
// letterboxed rectangle that the client picture is scaled into (aspect kept).
struct Placement {
    int x = 0, y = 0, w = 1024, h = 768;
};
Placement letterbox(int clientW, int clientH, int windowW, int windowH);

struct InputState {
    int clientW = 1024, clientH = 768; // the game's client size
    int windowW = 1024, windowH = 768; // the window's size in SDL window coordinates
    uint16_t mods = 0;                 // SDL_Keymod as the last key event (or a focus change) left it
    uint32_t buttons = 0;              // MK_ button bits held
    intptr_t lastKeyLParam = 1;        // long parameter of the last key message, for WM_CHAR
};

struct Out {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Window coordinates to client coordinates and back (through the placement when they differ).
void windowToClient(const InputState& st, int wx, int wy, int& cx, int& cy);
void clientToWindow(const InputState& st, int cx, int cy, int& wx, int& wy);

// The virtual-key code of a key (0 for keys the game has no code for). Letters and digits are
// their upper-case ASCII codes (layout dependent, like the original). The numeric keypad gives
// VK_NUMPAD0..9, VK_DECIMAL, VK_ADD, VK_SUBTRACT, VK_MULTIPLY, VK_DIVIDE and VK_RETURN whatever
// NumLock says; the characters it types (digits with NumLock on) arrive as WM_CHAR.
uint32_t virtualKey(const SDL_Keysym& key);
// The keyboard's set-1 scan code of a key, and whether it is an extended (E0) key.
uint32_t scanCode(SDL_Scancode sc, bool& extended);

// Appends the messages of one input event (mouse, wheel, key or text); others give none.
void translate(const SDL_Event& e, InputState& st, std::vector<Out>& out);

} // namespace sys::sdlmsg
