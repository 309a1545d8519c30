// The build's check that every text key the code asks for is in a text pack.
//
//   textkeys <stamp> <txt1.pak> ... -- <source file> ...
//
// A key counts as asked for when the code holds it as a string literal of a text-key family
// ("tt_open", "msg_fire_1", ...), as the literal argument of getText(...), or through a
// TEXT_KEYS("pattern_%d", first, last) declaration for keys that the code builds from numbers.
// Literals that end in '_' are prefixes that code extends; they need such a declaration.
// Writes the stamp file when every key is found; otherwise lists the missing keys and fails.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFamilies[] = {"dt_",   "tt_",    "txt_", "desc_",       "short_",  "hlp_",
                                 "tips_", "msg_",   "gam_", "sos_",        "hire_",   "greet_",
                                 "adv_",  "advice_", "fund_group_", "txt_uf_", "period_", "email_"};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The section names of a text pack (profile form), lower-cased as the game compares them.
void readKeys(const std::string& text, std::set<std::string>& keys) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find_first_not_of(" \t");
        if (a == std::string::npos || line[a] != '[') continue;
        size_t b = line.find(']', a);
        if (b != std::string::npos) keys.insert(lower(line.substr(a + 1, b - a - 1)));
    }
}

bool isFamilyKey(const std::string& s) {
    for (const char* f : kFamilies)
        if (s.rfind(f, 0) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: textkeys <stamp> <pack>... -- <source>...\n");
        return 2;
    }
    std::string stamp = argv[1];
    std::set<std::string> present;
    int i = 2;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) {
        std::string text;
        if (!readFile(argv[i], text)) {
            std::fprintf(stderr, "textkeys: cannot read %s\n", argv[i]);
            return 1;
        }
        readKeys(text, present);
    }
    ++i;

    static const std::regex literal(R"re("([a-z][a-z0-9_]*)")re");
    static const std::regex getText(R"re(getText\(\s*"([^"]+)"\s*\))re");
    static const std::regex range(R"re(TEXT_KEYS\(\s*"([^"]*)"\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\))re");

    std::map<std::string, std::string> wanted; // key -> where
    for (; i < argc; ++i) {
        std::string src;
        if (!readFile(argv[i], src)) continue;
        std::istringstream lines(src);
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            ++n;
            std::string where = std::string(argv[i]) + ":" + std::to_string(n);
            size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && (line.compare(first, 2, "//") == 0 || line[first] == '*')) continue;
            for (std::sregex_iterator m(line.begin(), line.end(), range), e; m != e; ++m) {
                std::string pattern = (*m)[1];
                int first = std::stoi((*m)[2]), last = std::stoi((*m)[3]);
                for (int k = first; k <= last; ++k) {
                    char buf[256];
                    std::snprintf(buf, sizeof buf, pattern.c_str(), k);
                    wanted.emplace(buf, where);
                }
            }
            if (line.find("TEXT_KEYS(") != std::string::npos) continue;
            for (std::sregex_iterator m(line.begin(), line.end(), getText), e; m != e; ++m)
                wanted.emplace((*m)[1], where);
            for (std::sregex_iterator m(line.begin(), line.end(), literal), e; m != e; ++m) {
                std::string s = (*m)[1];
                if (isFamilyKey(s) && s.back() != '_' && s.find("%") == std::string::npos) wanted.emplace(s, where);
            }
        }
    }

    int missing = 0;
    for (const auto& [key, where] : wanted) {
        if (present.count(lower(key))) continue;
        std::fprintf(stderr, "%s: text key \"%s\" is in no text pack\n", where.c_str(), key.c_str());
        ++missing;
    }
    if (missing) {
        std::fprintf(stderr, "textkeys: %d text key(s) missing\n", missing);
        return 1;
    }
    std::ofstream(stamp) << wanted.size() << " keys checked\n";
    return 0;
}
