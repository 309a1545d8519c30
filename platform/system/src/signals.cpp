// SIGINT and SIGTERM end the game through its normal shut-down: the handler only sets the quit
// flag and writes a byte to a pipe; a small thread turns that byte into a wake-up of the back
// end, since nothing that wakes a blocked event wait is safe to call inside a signal handler.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "internal.h"

namespace sys::detail {
namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_signalled{false};

void onSignal(int) {
    int saved = errno;
    g_signalled.store(true);
    if (g_pipe[1] >= 0) {
        char c = 1;
        ssize_t n = write(g_pipe[1], &c, 1);
        (void)n;
    }
    errno = saved;
}

void wakerLoop() {
    for (;;) {
        char buf[16];
        ssize_t n = read(g_pipe[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (g_signalled.load()) quitFromSignal();
    }
}

} // namespace

bool signalSeen() { return g_signalled.load(); }
void clearSignal() { g_signalled.store(false); }

void installSignalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(g_pipe, O_CLOEXEC) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
        } else {
            // A full pipe must never block the handler; one pending byte is enough to wake.
            fcntl(g_pipe[1], F_SETFL, fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
            std::thread(wakerLoop).detach();
        }
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    });
}

} // namespace sys::detail
