#include "app/widget_lifetime.h"

#include <algorithm>
#include <vector>

#include "app/application.h"
#include "app/widget.h"

namespace {

int g_depth = 0;
bool g_running = false;
bool g_redraw = false;
std::vector<Widget*> g_pending;
std::vector<Widget*> g_open;

} // namespace

CallbackScope::CallbackScope() { ++g_depth; }

CallbackScope::~CallbackScope() {
    if (--g_depth == 0) runSafePoint();
}

bool insideCallback() { return g_depth > 0; }

void deleteWhenSafe(Widget* widget) {
    if (!widget || pendingDelete(widget)) return;
    g_pending.push_back(widget);
    runSafePoint();
}

bool pendingDelete(const Widget* widget) {
    return std::find(g_pending.begin(), g_pending.end(), widget) != g_pending.end();
}

void forgetPendingDelete(const Widget* widget) {
    auto it = std::find(g_pending.begin(), g_pending.end(), widget);
    if (it != g_pending.end()) g_pending.erase(it);
}

void requestScreenRedraw() { g_redraw = true; }
bool screenRedrawRequested() { return g_redraw; }

void runSafePoint() {
    if (g_depth > 0 || g_running) return;
    g_running = true;
    // Deletions and the redraw run as callbacks themselves: what they close or hide waits its turn
    // in this loop instead of recursing.
    ++g_depth;
    while (!g_pending.empty() || g_redraw) {
        if (!g_pending.empty()) {
            Widget* w = g_pending.front();
            g_pending.erase(g_pending.begin());
            delete w;
            continue;
        }
        g_redraw = false;
        if (GameApplication* app = GameApplication::current()) app->redrawScreen();
    }
    --g_depth;
    g_running = false;
}

void addOpenWindow(Widget* window) { g_open.push_back(window); }

void removeOpenWindow(Widget* window) {
    auto it = std::find(g_open.rbegin(), g_open.rend(), window);
    if (it != g_open.rend()) g_open.erase(std::next(it).base());
}

size_t openWindowCount() { return g_open.size(); }

void deleteOpenWindows() {
    runSafePoint();
    ++g_depth;
    // A window's destructor may close or open another: each round takes what is pending first,
    // then the current top.
    while (!g_pending.empty() || !g_open.empty()) {
        Widget* w = nullptr;
        bool top = false;
        if (!g_pending.empty()) {
            w = g_pending.front();
            g_pending.erase(g_pending.begin());
        } else {
            w = g_open.back();
            top = true;
        }
        const size_t before = g_open.size();
        delete w; // a window's destructor removes it from the open list
        if (top && g_open.size() == before) g_open.pop_back();
    }
    // Nothing is drawn any more once the windows go at shut-down.
    g_redraw = false;
    --g_depth;
}
