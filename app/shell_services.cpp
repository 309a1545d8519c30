/*
 * Requests to open a document, a link or a mail are checked, turned into an argument list for
 * xdg-open or xdg-email and started through one spawn function. shellOpen tries its text as a link
 * first, then as a file that shellTarget must find under the program folder; sendMail gets its
 * link from mailtoLink, where an empty string means refusal. Both minimise the window after the
 * checks and just before the start. The only state kept here is the spawner pointer.
 */
#include "app/shell_services.h"

#include <strings.h>

#include "app/application.h"
#include "sys/files.h"
#include "sys/shell.h"
#include "sys/text1252.h"

namespace {

ShellSpawner g_spawner = nullptr;

bool spawn(const std::vector<std::string>& argv) {
    return g_spawner ? g_spawner(argv) : sys::spawnDetached(argv);
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

bool hasControlOrBlank(const std::string& s) {
    // Read as unsigned char: where char is signed, bytes from 0x80 up would be negative and count
    // as control characters.
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F) return true;
    return false;
}

// A link the desktop's opener may get: a known scheme with something after it, no blanks or
// control characters (they would have to be escaped in a real link).
bool isSafeLink(const std::string& s) {
    if (hasControlOrBlank(s)) return false;
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (startsWithNoCase(s, scheme) && s.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

std::string slashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

void minimiseGame() {
    if (Application* app = Application::current())
        if (MainWindow* w = app->mainWindow()) w->minimise();
}

} // namespace

// Null brings back sys::spawnDetached, because spawn tests the pointer at each call.
void setShellSpawner(ShellSpawner spawner) { g_spawner = spawner; }

// Compares with one kind of slash and without regard to case, then joins the remainder to the
// folder as the caller spelled it. With folder /opt/og, the path \OPT\OG\docs\a.txt leaves
// docs/a.txt and becomes /opt/og/docs/a.txt before it is resolved.
std::string shellTarget(const std::string& path, const std::string& programFolder) {
    if (path.empty() || programFolder.empty()) return {};
    std::string p = slashes(path);
    std::string folder = slashes(programFolder);
    // The closing slash makes the prefix end at a folder name; without it /opt/ogre/a.txt would
    // count as lying under /opt/og.
    if (folder.back() != '/') folder += '/';
    std::string relative;
    if (startsWithNoCase(p, folder.c_str())) relative = p.substr(folder.size());
    else if (p[0] == '/') return {}; // absolute, and not under the program folder
    else relative = p;
    // Naming the program folder itself leaves nothing after the prefix and is refused here.
    if (relative.empty() || relative[0] == '-' || relative[0] == '/') return {};
    for (unsigned char c : relative)
        if (c < 0x20 || c == 0x7F) return {};
    // No component may climb out of the folder.
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        // Only a whole component counts: docs/../a.txt is refused, docs/..a.txt is not.
        if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return {};
        start = end + 1;
    }
    const std::string full = sys::resolvePath(folder + relative);
    if (!sys::fileExists(full)) return {};
    return full;
}

bool shellOpen(const std::string& path) {
    std::vector<std::string> argv;
    if (isSafeLink(path)) {
        argv = {startsWithNoCase(path, "mailto:") ? "xdg-email" : "xdg-open", path};
    } else {
        // Text that is not an accepted link is tried as a file. Without an application the folder
        // is empty, and shellTarget then refuses every path.
        Application* app = Application::current();
        const std::string target = shellTarget(path, app ? app->programFolder() : std::string());
        if (target.empty()) return false;
        argv = {"xdg-open", target};
    }
    minimiseGame();
    return spawn(argv);
}

// Needs exactly one @ with something on both sides: a@b passes, @b and a@b@c do not. Characters
// such as ?, & and % are refused, which is why mailtoLink can insert the address without encoding
// it.
bool isPlainMailAddress(const std::string& address) {
    if (address.empty() || address == "<ERR>") return false;
    size_t at = std::string::npos;
    for (size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c == '@') {
            if (at != std::string::npos) return false;
            at = i;
            continue;
        }
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_' || c == '+';
        if (!plain) return false;
    }
    return at != std::string::npos && at > 0 && at + 1 < address.size();
}

// Works in three passes: line breaks, then UTF-8, then escapes. A line feed becomes %0D%0A, a
// blank %20, and the single byte 0xE9 (e acute) turns into two UTF-8 bytes and so into %C3%A9.
std::string mailtoEncode(const std::string& text1252) {
    static const char* kHex = "0123456789ABCDEF";
    // Line breaks of any kind become CR LF, as mail bodies write them.
    std::string normalised;
    for (size_t i = 0; i < text1252.size(); ++i) {
        const char c = text1252[i];
        if (c == '\r') {
            // Takes the line feed of a CR LF pair along, so that the pair gives one break and not
            // two.
            if (i + 1 < text1252.size() && text1252[i + 1] == '\n') ++i;
            normalised += "\r\n";
        } else if (c == '\n') {
            normalised += "\r\n";
        } else {
            normalised += c;
        }
    }
    const std::string utf8 = sys::cp1252ToUtf8(normalised);
    std::string out;
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index into kHex for bytes from 0x80 up.
    for (unsigned char c : utf8) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string mailtoLink(const std::string& address, const std::string& subject, const std::string& body) {
    if (!isPlainMailAddress(address)) return {};
    return "mailto:" + address + "?subject=" + mailtoEncode(subject) + "&body=" + mailtoEncode(body);
}

bool sendMail(const std::string& address, const std::string& subject, const std::string& body) {
    const std::string link = mailtoLink(address, subject, body);
    if (link.empty()) return false;
    minimiseGame();
    return spawn({"xdg-email", link});
}
