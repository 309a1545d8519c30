// Reading the recording file of a game; its lines are described at the top of tape.cpp.
#include "tape_format.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "sys/winconst.h"

namespace sys::detail {
namespace {

constexpr TapeMessageName kNames[] = {
    {WM_MOUSEMOVE, "move", true},       {WM_LBUTTONDOWN, "ldown", true},  {WM_LBUTTONUP, "lup", true},
    {WM_LBUTTONDBLCLK, "ldouble", true}, {WM_RBUTTONDOWN, "rdown", true}, {WM_RBUTTONUP, "rup", true},
    {WM_RBUTTONDBLCLK, "rdouble", true}, {WM_MBUTTONDOWN, "mdown", true}, {WM_MBUTTONUP, "mup", true},
    {WM_MOUSEWHEEL, "wheel", true},     {WM_KEYDOWN, "keydown", false},   {WM_KEYUP, "keyup", false},
    {WM_SYSKEYDOWN, "syskeydown", false}, {WM_SYSKEYUP, "syskeyup", false}, {WM_CHAR, "char", false},
    {WM_ACTIVATEAPP, "activate", false}, {WM_CLOSE, "close", false},
};

// Whole decimal numbers only: a stray sign or letter makes the line unreadable.
bool unsignedOf(const std::string& s, uint64_t& v) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && *end == 0;
}

bool signedOf(const std::string& s, int64_t& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == 0 && end != s.c_str();
}

bool positionOf(const std::string& s, intptr_t& lParam) {
    size_t comma = s.find(',');
    int64_t x = 0, y = 0;
    if (comma == std::string::npos || !signedOf(s.substr(0, comma), x) || !signedOf(s.substr(comma + 1), y))
        return false;
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return false;
    lParam = makeLParam(static_cast<int>(x), static_cast<int>(y));
    return true;
}

bool readLine(const std::string& line, TapeRecording& out, uint64_t& lastFrame) {
    std::istringstream s(line);
    std::vector<std::string> w;
    for (std::string word; s >> word;) w.push_back(word);
    if (w.empty()) return true;
    uint64_t a = 0, b = 0;
    const std::string& k = w[0];
    if (k == "taigrun-recording") return w.size() == 2 && w[1] == "1";
    if (k == "clock") return w.size() == 2 && unsignedOf(w[1], out.clockMs);
    if (k == "played") return w.size() == 2 && unsignedOf(w[1], a);
    if (k == "screen") {
        if (w.size() != 3 || !unsignedOf(w[1], a) || !unsignedOf(w[2], b) || a == 0 || b == 0 || a > 65536 || b > 65536)
            return false;
        out.screenW = static_cast<int>(a);
        out.screenH = static_cast<int>(b);
        return true;
    }
    if (k == "seed") {
        if (w.size() != 2 || !unsignedOf(w[1], a) || a > UINT32_MAX) return false;
        out.seeds.push_back(static_cast<uint32_t>(a));
        return true;
    }
    if (k == "capture") {
        if (w.size() != 2 || !unsignedOf(w[1], a)) return false;
        out.captures.insert(a);
        return true;
    }
    if (k == "end") return w.size() == 2 && unsignedOf(w[1], out.endFrame);
    // An input message: FRAME MESSAGE WPARAM LPARAM.
    TapeMessage m;
    if (w.size() != 4 || !unsignedOf(w[0], m.frame) || m.frame < lastFrame) return false;
    const TapeMessageName* name = nullptr;
    for (const TapeMessageName& n : kNames)
        if (w[1] == n.name) name = &n;
    if (name) {
        m.message = name->message;
    } else if (unsignedOf(w[1], a) && a <= UINT32_MAX) {
        m.message = static_cast<uint32_t>(a);
    } else {
        return false;
    }
    if (!unsignedOf(w[2], a)) return false;
    m.wParam = static_cast<uintptr_t>(a);
    if (name && name->mouse) {
        if (!positionOf(w[3], m.lParam)) return false;
    } else {
        int64_t l = 0;
        if (!signedOf(w[3], l)) return false;
        m.lParam = static_cast<intptr_t>(l);
    }
    lastFrame = m.frame;
    out.messages.push_back(m);
    return true;
}

} // namespace

const TapeMessageName* tapeMessageName(uint32_t message) {
    for (const TapeMessageName& n : kNames)
        if (n.message == message) return &n;
    return nullptr;
}

bool readTapeRecording(std::istream& in, TapeRecording& out, std::string& error) {
    out = TapeRecording{};
    std::string line;
    int number = 0;
    uint64_t lastFrame = 0;
    bool header = false;
    size_t profileLeft = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The profile files' lines ("|text") are laid out by the replay tool, not read here.
        if (profileLeft > 0) {
            if (line.empty() || line[0] != '|') break;
            --profileLeft;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        bool ok = true;
        if (!header) {
            ok = line == "taigrun-recording 1";
            header = ok;
        } else if (line.compare(0, 8, "profile ") == 0) {
            std::istringstream s(line.substr(8));
            std::string name, count;
            uint64_t n = 0;
            ok = static_cast<bool>(s >> name >> count) && unsignedOf(count, n) && n < 1000000;
            profileLeft = static_cast<size_t>(n);
        } else {
            ok = readLine(line, out, lastFrame);
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line.substr(0, 80) + "\"";
            return false;
        }
    }
    if (!header) {
        error = "not a recording (no \"taigrun-recording 1\" line)";
        return false;
    }
    if (profileLeft > 0) {
        error = "line " + std::to_string(number) + ": a profile file ends early";
        return false;
    }
    return true;
}

} // namespace sys::detail
