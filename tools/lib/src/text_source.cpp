/*
 * Reads text sources made of [key] sections with quoted lines and writes them out as packs of
 * Windows-1252 text. parseTextSource appends the sections it finds to a list, and buildTextPacks
 * checks that list as a whole before it sorts the sections into packs by key prefix. Problems are
 * gathered as file and line messages, so one run can report many of them.
 */
#include "tg/text_source.h"

#include <map>

#include "tg/cp1252.h"
#include "tg/pack.h"
#include "tg/source_lines.h"

namespace tg {
namespace {

// Why a line of 1252 text cannot go into a pack, or empty when it can.
std::string lineProblem(std::string_view text) {
    for (char c : text) {
        const auto u = uint8_t(c);
        // Runs on converted text, where bytes from 0x80 up are ordinary characters. Tabs are
        // refused with the other control characters.
        if (u < 0x20 || u == 0x7F) return "control character " + codePointName(u) + " in a text line";
        // The profile reader takes a line's first '=' for the key separator and may respace around it.
        if (c == '=') return "'=' in a text line (the profile reader splits lines there); reword it";
    }
    return {};
}

} // namespace

void parseTextSource(std::string_view content, const std::string& file, std::vector<TextItem>& texts,
                     std::vector<std::string>& errors) {
    const std::vector<std::string_view> lines = splitLines(content);
    // Points into texts, where a push may move the items, so it is set anew right after each push.
    TextItem* current = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        const std::string_view line = trimBlanks(lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Cleared before the heading is checked, so that lines below a bad heading are not
            // added to the section before it.
            current = nullptr;
            if (line.size() < 2 || line.back() != ']') {
                errors.push_back(located(file, lineNo, "a section line must be [key]"));
                continue;
            }
            const std::string_view key = trimBlanks(line.substr(1, line.size() - 2));
            if (!isPlainName(key)) {
                errors.push_back(located(file, lineNo, "invalid text key \"" + std::string(key) + "\""));
                continue;
            }
            texts.push_back(TextItem{std::string(key), {}, file, lineNo});
            current = &texts.back();
            continue;
        }
        if (line.front() == '"') {
            // The length test catches a lone quote, which is both the first and the last
            // character.
            if (line.size() < 2 || line.back() != '"') {
                errors.push_back(located(file, lineNo, "a text line must end with a quote"));
                continue;
            }
            if (!current) {
                errors.push_back(located(file, lineNo, "text line outside a [key] section"));
                continue;
            }
            // Converted first, because the checks and the size limit apply to the bytes that go
            // into the pack.
            std::string text;
            Utf8Failure failure;
            if (!utf8To1252(line.substr(1, line.size() - 2), text, &failure)) {
                errors.push_back(located(file, lineNo,
                                         failure.invalid ? std::string("the line is not valid UTF-8")
                                                         : "character " + codePointName(failure.cp) +
                                                               " has no Windows-1252 byte"));
                continue;
            }
            if (const std::string why = lineProblem(text); !why.empty()) {
                errors.push_back(located(file, lineNo, why));
                continue;
            }
            current->lines.push_back(std::move(text));
            continue;
        }
        errors.push_back(located(file, lineNo, "expected [key], a quoted line or a ; comment"));
    }
}

// Matches the prefix without regard to case, so "MSG_start" goes to pack 1; a key of no listed
// family goes to pack 0. The result is used as an index into the packs, so a new family needs a
// number below kTextPackCount.
int textPackOf(std::string_view key) {
    static const std::pair<const char*, int> kFamilies[] = {
        {"msg_", 1},   {"gam_", 1},  {"sos_", 1},    {"desc_", 2},    {"short_", 2},      {"hlp_", 2},
        {"tips_", 2},  {"hire_", 3}, {"greet_", 3},  {"advice_", 3},  {"adv_", 3},        {"fund_group_", 3},
        {"txt_uf_", 3},
    };
    const std::string lower = lowerAscii(key);
    for (const auto& [prefix, pack] : kFamilies)
        if (std::string_view(lower).substr(0, std::char_traits<char>::length(prefix)) == prefix) return pack;
    return 0;
}

// Counts one byte for the section, and for each line its text, the two quotes and one byte more.
// Lines of 5 and 3 characters need 1 + 8 + 6 = 15. The heading is not counted.
size_t textSectionBytes(const TextItem& text) {
    size_t bytes = 1;
    for (const std::string& line : text.lines) bytes += line.size() + 2 + 1;
    return bytes;
}

bool buildTextPacks(const std::vector<TextItem>& texts, std::array<std::string, kTextPackCount>& packs,
                    std::vector<std::string>& errors) {
    // Errors the caller had already collected do not make this call fail; new ones do.
    const size_t before = errors.size();
    std::map<std::string, const TextItem*> seen; // lower-case key, since sections match without case
    for (const TextItem& t : texts) {
        // emplace keeps the first definition, so each repeat is reported against that one.
        auto [it, fresh] = seen.emplace(lowerAscii(t.key), &t);
        if (!fresh) {
            errors.push_back(located(t.file, t.line,
                                     "text \"" + t.key + "\" is defined again (first at " + it->second->file + ":" +
                                         std::to_string(it->second->line) + ")"));
            continue;
        }
        if (t.lines.empty()) {
            errors.push_back(located(t.file, t.line, "text \"" + t.key + "\" has no lines (write \"\" for an empty one)"));
            continue;
        }
        const size_t bytes = textSectionBytes(t);
        if (bytes > kTextSectionBytes)
            errors.push_back(located(t.file, t.line,
                                     "text \"" + t.key + "\" needs " + std::to_string(bytes) +
                                         " bytes, more than the " + std::to_string(kTextSectionBytes) +
                                         " the game reads for one text; split it"));
    }
    // The packs are cleared and filled only once the whole list has passed; on failure they keep
    // their former content.
    if (errors.size() != before) return false;
    for (std::string& p : packs) p.clear();
    for (const TextItem& t : texts) {
        std::string& out = packs[size_t(textPackOf(t.key))];
        // Puts a blank line between sections but none before the first. Sections keep the order of
        // the list within their pack.
        if (!out.empty()) out += "\r\n";
        out.append("[").append(t.key).append("]\r\n");
        for (const std::string& line : t.lines) out.append("\"").append(line).append("\"\r\n");
    }
    return true;
}

} // namespace tg
