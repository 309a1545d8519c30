#include "tg/cod_source.h"

#include <set>

#include "tg/cp1252.h"
#include "tg/letter_code.h"
#include "tg/pack.h"
#include "tg/source_lines.h"

namespace tg {
namespace {

// The value without a trailing comment (a ';' after a blank, outside double quotes).
std::string_view stripComment(std::string_view value) {
    bool quoted = false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"') quoted = !quoted;
        if (value[i] == ';' && !quoted && i > 0 && (value[i - 1] == ' ' || value[i - 1] == '\t'))
            return value.substr(0, i);
    }
    return value;
}

} // namespace

bool compileCodTable(std::string_view content, const std::string& file, std::string& out,
                     std::vector<std::string>& errors) {
    const size_t before = errors.size();
    out.clear();
    std::set<std::string> sections, keys;
    bool inSection = false;
    bool badSection = false; // keys under a refused section line are not reported again
    const std::vector<std::string_view> lines = splitLines(content);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        const std::string_view line = trimBlanks(lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::string_view name = line.size() >= 2 && line.back() == ']'
                                              ? trimBlanks(line.substr(1, line.size() - 2))
                                              : std::string_view();
            if (!isPlainName(name)) {
                errors.push_back(located(file, lineNo, "a section line must be [name]"));
                inSection = false, badSection = true;
                continue;
            }
            if (!sections.insert(lowerAscii(name)).second) {
                errors.push_back(located(file, lineNo, "section [" + std::string(name) + "] appears twice"));
                inSection = false, badSection = true;
                continue;
            }
            keys.clear();
            inSection = true, badSection = false;
            if (!out.empty()) out += "\r\n";
            out.append("[").append(name).append("]\r\n");
            continue;
        }
        if (badSection) continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(located(file, lineNo, "expected [section], key=value or a ; comment"));
            continue;
        }
        const std::string_view key = trimBlanks(line.substr(0, eq));
        if (!isPlainName(key)) {
            errors.push_back(located(file, lineNo, "invalid key \"" + std::string(key) + "\""));
            continue;
        }
        if (!inSection) {
            errors.push_back(located(file, lineNo, "key " + std::string(key) + " outside a section"));
            continue;
        }
        if (!keys.insert(lowerAscii(key)).second) {
            errors.push_back(located(file, lineNo, "key " + std::string(key) + " appears twice in its section"));
            continue;
        }
        std::string_view value = trimBlanks(stripComment(line.substr(eq + 1)));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        std::string plain;
        Utf8Failure failure;
        if (!utf8To1252(value, plain, &failure)) {
            errors.push_back(located(file, lineNo,
                                     failure.invalid ? std::string("value is not valid UTF-8")
                                                     : "character " + codePointName(failure.cp) +
                                                           " has no Windows-1252 byte"));
            continue;
        }
        if (plain.find('\0') != std::string::npos) {
            errors.push_back(located(file, lineNo, "value holds a NUL"));
            continue;
        }
        if (plain.size() > kMaxCodValueChars) {
            errors.push_back(located(file, lineNo,
                                     "value of " + std::string(key) + " has " + std::to_string(plain.size()) +
                                         " characters; encoded it must fit the " +
                                         std::to_string(kProfileValueChars) + " the game reads, so at most " +
                                         std::to_string(kMaxCodValueChars)));
            continue;
        }
        out.append(key).append("=").append(encodeLetterPairs(plain)).append("\r\n");
    }
    return errors.size() == before;
}

} // namespace tg
