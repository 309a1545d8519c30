// Starting the desktop's opener and finding the user's folders. Programs are started with an
// argument vector, never through a shell, so no text from the game is ever interpreted.
#include "sys/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "sys/files.h"
#include "sys/window.h"

extern char** environ;

namespace sys {
namespace {

bool isFolder(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> v;
    for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

// The child starts with default signal handling and an empty mask, whatever the game installed.
void defaultSignals(posix_spawnattr_t& attr) {
    sigset_t all, none;
    sigemptyset(&none);
    sigemptyset(&all);
    sigaddset(&all, SIGINT);
    sigaddset(&all, SIGTERM);
    sigaddset(&all, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
}

bool mkdirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return isFolder(path);
}

} // namespace

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args = argvOf(argv);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    defaultSignals(attr);
    // Its own session: a Ctrl+C meant for the game does not reach the opened document's viewer.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // Not waited for by the game, but reaped, so no zombie stays behind.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string desktopFolder() {
    std::string home;
    if (const char* h = std::getenv("HOME")) home = h;
    std::string found;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        defaultSignals(attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        char arg0[] = "xdg-user-dir", arg1[] = "DESKTOP";
        char* args[] = {arg0, arg1, nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, arg0, &fa, &attr, args, environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        close(fds[1]);
        if (rc == 0) {
            std::string out;
            char buf[512];
            for (;;) {
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0 || out.size() > 8192) break;
                out.append(buf, static_cast<size_t>(n));
            }
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
            // Unconfigured, the tool answers with the home folder itself, which is no desktop.
            if (out != home && isFolder(out)) found = out;
        }
        close(fds[0]);
    }
    if (found.empty() && !home.empty() && isFolder(home + "/Desktop")) found = home + "/Desktop";
    return found;
}

std::string userDataFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* h = std::getenv("HOME")) {
        base = std::string(h) + "/.local/share";
    } else {
        return std::string();
    }
    std::string dir = base + "/taigrun";
    mkdirs(dir);
    return dir;
}

bool raiseThreadPriority() {
    // Nice values are per thread on Linux; -5 matches "above normal" without starving the desktop.
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    errno = 0;
    int current = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno != 0) return false;
    if (current <= -5) return true;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -5) == 0;
}

} // namespace sys
