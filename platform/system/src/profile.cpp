// Profile (INI) files. Each file is read once into its lines, indexed by section and key, and
// kept; a write changes the kept lines and writes the whole file anew (through a temporary file
// and a rename, so a failed write never leaves half a file). Lines that are not touched are
// written back byte for byte.
#include "sys/profile.h"

#include "internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "sys/files.h"

namespace sys {
namespace {

// Longer lines are cut there; the cut-off rest is not read as a line of its own.
constexpr size_t kMaxLine = 65536;

enum class Kind { Blank, Section, Entry, Comment, Text };

struct Line {
    std::string raw; // as on disk, without the line end
    Kind kind = Kind::Blank;
    std::string name;  // section name, or key
    std::string value; // entry value, trimmed, quotes kept
    std::string text;  // the trimmed line (comments and lines without '=')
};

struct Section {
    std::string name;
    size_t header = 0;          // line index of "[name]"
    size_t end = 0;             // one past its last line
    std::unordered_map<std::string, size_t> keys; // lower-cased key -> first line
};

struct Fingerprint {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Fingerprint&) const = default;
};

struct IniFile {
    std::vector<Line> lines;
    std::string eol = "\n";
    std::vector<Section> sections;                  // in file order
    std::unordered_map<std::string, size_t> byName; // lower-cased name -> first section
    Fingerprint print;
};

std::string lower(const std::string& s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string unquote(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

void classify(Line& l) {
    // A NUL ends the line's text, and so does the length limit; a byte-order mark is no text.
    std::string s = l.raw.substr(0, std::min(l.raw.find('\0'), kMaxLine));
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    s = trim(s);
    l.name.clear();
    l.value.clear();
    l.text = s;
    if (s.empty()) {
        l.kind = Kind::Blank;
    } else if (s[0] == '[') {
        l.kind = Kind::Section;
        size_t close = s.find(']');
        l.name = trim(s.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (s[0] == ';') {
        l.kind = Kind::Comment;
    } else if (size_t eq = s.find('='); eq != std::string::npos) {
        l.kind = Kind::Entry;
        l.name = trim(s.substr(0, eq));
        l.value = trim(s.substr(eq + 1));
    } else {
        l.kind = Kind::Text;
    }
}

void index(IniFile& f) {
    f.sections.clear();
    f.byName.clear();
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const Line& l = f.lines[i];
        if (l.kind == Kind::Section) {
            if (!f.sections.empty()) f.sections.back().end = i;
            Section s;
            s.name = l.name;
            s.header = i;
            f.byName.emplace(lower(l.name), f.sections.size());
            f.sections.push_back(std::move(s));
        } else if (l.kind == Kind::Entry && !f.sections.empty()) {
            f.sections.back().keys.emplace(lower(l.name), i); // the first of a key wins
        }
    }
    if (!f.sections.empty()) f.sections.back().end = f.lines.size();
}

void parse(IniFile& f, const std::string& bytes) {
    f.lines.clear();
    f.eol.clear();
    size_t i = 0, n = bytes.size();
    while (i < n) {
        size_t j = i;
        while (j < n && bytes[j] != '\n' && bytes[j] != '\r') ++j;
        Line l;
        l.raw.assign(bytes, i, j - i);
        classify(l);
        f.lines.push_back(std::move(l));
        // CRLF, LF (and a lone CR) end a line; the file's first line end is the one it is written with.
        size_t endLen = (j + 1 < n && bytes[j] == '\r' && bytes[j + 1] == '\n') ? 2 : (j < n ? 1 : 0);
        if (f.eol.empty() && endLen) f.eol = bytes.substr(j, endLen);
        i = j + endLen;
    }
    if (f.eol.empty()) f.eol = std::string(1, '\n');
    index(f);
}

Fingerprint fingerprint(const std::string& path) {
    Fingerprint fp;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        fp.exists = true;
        fp.dev = st.st_dev;
        fp.ino = st.st_ino;
        fp.size = st.st_size;
        fp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return fp;
}

bool readAll(const std::string& path, std::string& out) {
    detail::tapeProfileRead(path);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[65536];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    close(fd);
    return true;
}

std::mutex g_mutex;
std::map<std::string, std::unique_ptr<IniFile>> g_cache;

// The kept copy of the file, read again only when the file changed on disk since.
IniFile& loadResolved(const std::string& resolved, const Fingerprint& fp) {
    auto it = g_cache.find(resolved);
    if (it != g_cache.end() && it->second->print == fp) return *it->second;
    auto f = std::make_unique<IniFile>();
    std::string bytes;
    if (fp.exists) readAll(resolved, bytes);
    parse(*f, bytes);
    f->print = fp;
    IniFile& ref = *f;
    g_cache[resolved] = std::move(f);
    return ref;
}

// The kept copy of the file at this path as the game writes it. A path that names the file exactly
// costs one stat (the freshness check); only other spellings go through the case-insensitive walk.
IniFile& load(const std::string& path) {
    std::string exact(path);
    for (char& c : exact)
        if (c == '\\') c = '/';
    Fingerprint fp = fingerprint(exact);
    if (fp.exists) return loadResolved(exact, fp);
    std::string resolved = resolvePath(path);
    return loadResolved(resolved, fingerprint(resolved));
}

const Section* findSection(const IniFile& f, const char* name) {
    auto it = f.byName.find(lower(name));
    return it == f.byName.end() ? nullptr : &f.sections[it->second];
}

// Writes NUL-ended strings and the closing empty string, cutting at a string boundary.
size_t writeList(const std::vector<std::string>& items, char* buf, size_t size) {
    if (!buf || size == 0) return 0;
    size_t pos = 0;
    for (const std::string& s : items) {
        if (pos + s.size() + 2 > size) break;
        std::memcpy(buf + pos, s.data(), s.size());
        pos += s.size();
        buf[pos++] = '\0';
    }
    buf[pos] = '\0';
    if (pos == 0 && size > 1) buf[1] = '\0';
    return pos;
}

size_t copyValue(const std::string& v, char* buf, size_t size) {
    if (!buf || size == 0) return 0;
    size_t n = std::min(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    return n;
}

// A value written with a line break would make lines of its own; it ends at the break.
std::string oneLine(const char* s) {
    std::string r(s);
    size_t cut = r.find_first_of("\r\n");
    if (cut != std::string::npos) r.resize(cut);
    return r;
}

bool writeFile(const std::string& path, IniFile& f) {
    std::string bytes;
    for (const Line& l : f.lines) {
        bytes += l.raw;
        bytes += f.eol;
    }
    std::string dir = ".";
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string tmpl = (dir == "/" ? std::string() : dir) + "/.profile-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    mode_t mode = 0644;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    fchmod(fd, mode);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t r = write(fd, bytes.data() + done, bytes.size() - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(r);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) unlink(name.data());
    return ok;
}

Line makeLine(const std::string& raw) {
    Line l;
    l.raw = raw;
    classify(l);
    return l;
}

} // namespace

size_t getPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buf, size_t size,
                               const std::string& path) {
    if (!buf || size == 0) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    IniFile& f = load(path);
    if (!section) {
        std::vector<std::string> names;
        for (const Section& s : f.sections) names.push_back(s.name);
        return writeList(names, buf, size);
    }
    const Section* s = findSection(f, section);
    if (!key) {
        std::vector<std::string> keys;
        if (s)
            for (size_t i = s->header + 1; i < s->end; ++i)
                if (f.lines[i].kind == Kind::Entry) keys.push_back(f.lines[i].name);
        return writeList(keys, buf, size);
    }
    if (s) {
        auto it = s->keys.find(lower(key));
        if (it != s->keys.end()) return copyValue(unquote(f.lines[it->second].value), buf, size);
    }
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.pop_back(); // as the original: trailing blanks go
    return copyValue(def, buf, size);
}

size_t getPrivateProfileSection(const char* section, char* buf, size_t size, const std::string& path) {
    if (!buf || size == 0) return 0;
    std::vector<std::string> items;
    if (section) {
        std::lock_guard<std::mutex> lock(g_mutex);
        IniFile& f = load(path);
        if (const Section* s = findSection(f, section)) {
            for (size_t i = s->header + 1; i < s->end; ++i) {
                const Line& l = f.lines[i];
                if (l.kind == Kind::Entry)
                    items.push_back(l.name + "=" + l.value);
                else if (l.kind == Kind::Comment || l.kind == Kind::Text)
                    items.push_back(l.text);
            }
        }
    }
    return writeList(items, buf, size);
}

size_t getPrivateProfileSectionNames(char* buf, size_t size, const std::string& path) {
    return getPrivateProfileString(nullptr, nullptr, nullptr, buf, size, path);
}

bool writePrivateProfileString(const char* section, const char* key, const char* value, const std::string& path) {
    if (!section) return false;
    std::string sec = oneLine(section);
    if (sec.find(']') != std::string::npos || trim(sec).empty()) return false;
    std::string k = key ? trim(oneLine(key)) : std::string();
    if (key && (k.empty() || k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';')) return false;

    std::lock_guard<std::mutex> lock(g_mutex);
    std::string resolved = resolvePath(path);
    IniFile& f = load(resolved);
    std::vector<Line> before = f.lines;
    std::string lsec = lower(trim(sec));

    if (!key) {
        // Every section of that name goes, header and lines.
        std::vector<Line> kept;
        bool inside = false;
        for (const Line& l : f.lines) {
            if (l.kind == Kind::Section) inside = lower(l.name) == lsec;
            if (!inside) kept.push_back(l);
        }
        if (kept.size() == f.lines.size()) return true; // nothing to delete; the file stays as it is
        f.lines = std::move(kept);
    } else {
        const Section* s = findSection(f, sec.c_str());
        std::string lkey = lower(k);
        if (!value) {
            if (!s) return true;
            std::vector<Line> kept;
            for (size_t i = 0; i < f.lines.size(); ++i) {
                const Line& l = f.lines[i];
                if (i > s->header && i < s->end && l.kind == Kind::Entry && lower(l.name) == lkey) continue;
                kept.push_back(l);
            }
            if (kept.size() == f.lines.size()) return true;
            f.lines = std::move(kept);
        } else if (s) {
            std::string v = oneLine(value);
            auto it = s->keys.find(lkey);
            if (it != s->keys.end()) {
                Line& l = f.lines[it->second];
                l = makeLine(l.name + "=" + v); // in place, under the key's own spelling
            } else {
                size_t at = s->end;
                while (at > s->header + 1 && f.lines[at - 1].kind == Kind::Blank) --at;
                f.lines.insert(f.lines.begin() + static_cast<long>(at), makeLine(k + "=" + v));
            }
        } else {
            f.lines.push_back(makeLine("[" + trim(sec) + "]"));
            f.lines.push_back(makeLine(k + "=" + oneLine(value)));
        }
    }
    if (!writeFile(resolved, f)) {
        f.lines = std::move(before);
        index(f);
        return false;
    }
    index(f);
    f.print = fingerprint(resolved);
    return true;
}

void flushProfileCache(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (path.empty())
        g_cache.clear();
    else
        g_cache.erase(resolvePath(path));
}

} // namespace sys
