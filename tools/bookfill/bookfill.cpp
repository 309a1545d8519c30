// Fills the figures of the handbook's texts from the rule tables, so that the book always says what
// the game does. A figure is written in a text as
//
//     {table:section.key}          the value, whole numbers with digit grouping ("30,000")
//     {table:section.key#n}        the n-th of a list value ("com=90000, 70000, 50000"; n from 1)
//     {table:section.key pct}      a share or a chance as per cent (0.05 gives 5)
//     {table:section.key cell}     a cost per 1000 units of area as the cost of one cell (791 units)
//     {table:section.key cells}    an area in units (hectares) as the number of cells it makes
//     {table:section.key month}    a month number as its name
//     {table:section.key mode}     an adviser's work-mode letter as what the adviser does
//     {table:section.key modes}    the three levels' letters as one phrase ("at every level he ...")
//     {table:section.key n:year}   the value with its word, singular or plural ("1 year", "3 years")
//
// where table is the name of data/tables/<table>.ini. Any other use of braces, an unknown table,
// section or key, or a value that is not a number fails the build, naming the file and line.
//
// usage: bookfill <output.txt> <tables folder> <source.txt>...
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tg/file_io.h"
#include "tg/source_lines.h"

namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;

bool readTable(const std::string& path, Table& table, std::string& error) {
    std::string text;
    if (!tg::readTextFile(path, text, &error)) return false;
    std::string section;
    for (std::string_view raw : tg::splitLines(text)) {
        const std::string_view line = tg::trimBlanks(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t end = line.find(']');
            section = std::string(line.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // As the rule-table compiler reads it: a ";" after a blank starts a comment outside quotes,
        // and one pair of surrounding quotes is dropped.
        std::string_view value = line.substr(eq + 1);
        bool quoted = false;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '"') quoted = !quoted;
            if (!quoted && value[i] == ';' && i > 0 && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
                value = value.substr(0, i);
                break;
            }
        }
        value = tg::trimBlanks(value);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        table[section][std::string(tg::trimBlanks(line.substr(0, eq)))] = std::string(value);
    }
    return true;
}

std::string grouped(long long v) {
    const std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out = v < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// A number as the book writes it: whole numbers grouped, others with the digits they need.
std::string number(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) return grouped(std::llround(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
}

// The values of a list ("90000, 70000, 50000").
std::vector<std::string> items(const std::string& raw) {
    std::vector<std::string> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = raw.find(',', start);
        values.emplace_back(tg::trimBlanks(std::string_view(raw).substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

// The office table's letters: S solver, A adviser, I informer, anything else not hired.
std::string modeText(const std::string& letter) {
    const char m = letter.empty() ? '-' : char(std::toupper(static_cast<unsigned char>(letter[0])));
    return m == 'S' ? "acts on his own" : m == 'A' ? "proposes to you" : m == 'I' ? "only explains" : "is not hired";
}

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
constexpr double kCellUnits = 791.015625;

class Filler {
public:
    explicit Filler(std::string folder) : folder_(std::move(folder)) {}

    // The value of one placeholder's inside ("deals:fod_soy.once_cost cell"), or an error.
    bool value(const std::string& placeholder, std::string& out, std::string& error) {
        std::string ref = placeholder, format;
        if (const size_t sp = placeholder.find(' '); sp != std::string::npos) {
            ref = placeholder.substr(0, sp);
            format = placeholder.substr(sp + 1);
        }
        const size_t colon = ref.find(':'), dot = ref.find('.', colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || dot == std::string::npos) {
            error = "expected {table:section.key}: {" + placeholder + "}";
            return false;
        }
        const std::string name = ref.substr(0, colon), section = ref.substr(colon + 1, dot - colon - 1);
        std::string key = ref.substr(dot + 1);
        int index = 0;
        if (const size_t hash = key.find('#'); hash != std::string::npos) {
            index = std::atoi(key.c_str() + hash + 1);
            key.resize(hash);
            if (index < 1) {
                error = "a list index counts from 1: {" + placeholder + "}";
                return false;
            }
        }
        const Table* table = load(name, error);
        if (!table) return false;
        const auto s = table->find(section);
        if (s == table->end()) {
            error = "no section [" + section + "] in " + name + ".ini: {" + placeholder + "}";
            return false;
        }
        const auto k = s->second.find(key);
        if (k == s->second.end()) {
            error = "no key " + key + " in [" + section + "] of " + name + ".ini: {" + placeholder + "}";
            return false;
        }
        std::string raw = k->second;
        if (index > 0) {
            const std::vector<std::string> values = items(raw);
            if (size_t(index) > values.size()) {
                error = key + " has " + std::to_string(values.size()) + " values: {" + placeholder + "}";
                return false;
            }
            raw = values[size_t(index - 1)];
        }
        if (format == "mode" || format == "modes") {
            const std::vector<std::string> levels = format == "mode" ? std::vector<std::string>{raw} : items(raw);
            bool letters = levels.size() == (format == "mode" ? 1u : 3u);
            for (const std::string& l : levels) letters = letters && l.size() == 1 && !std::isdigit(static_cast<unsigned char>(l[0]));
            if (!letters) {
                error = "expected " + std::string(format == "mode" ? "a work-mode letter" : "three work-mode letters") + ": {" + placeholder + "}";
                return false;
            }
            if (format == "mode") {
                out = modeText(raw);
                return true;
            }
            const std::string easy = modeText(levels[0]), medium = modeText(levels[1]), hard = modeText(levels[2]);
            out = easy == medium && medium == hard ? "at every level he " + easy
                                                   : "at the easy level he " + easy + ", at the medium level he " + medium +
                                                         ", and at the hard level he " + hard;
            return true;
        }
        char* end = nullptr;
        const double v = std::strtod(raw.c_str(), &end);
        if (raw.empty() || !end || *end != '\0') {
            error = "not a number (" + raw + "): {" + placeholder + "}";
            return false;
        }
        if (format.empty()) {
            out = number(v);
        } else if (format == "pct") {
            out = number(std::round(v * 100 * 1000) / 1000);
        } else if (format == "cell") {
            out = grouped(std::llround(v * kCellUnits / 1000));
        } else if (format.rfind("n:", 0) == 0 && format.size() > 2) {
            out = number(v) + " " + format.substr(2) + (v == 1 ? "" : "s");
        } else if (format == "cells") {
            out = grouped(std::llround(v / kCellUnits));
        } else if (format == "month") {
            const long m = std::lround(v);
            if (m < 1 || m > 12) {
                error = "not a month: {" + placeholder + "}";
                return false;
            }
            out = kMonths[m - 1];
        } else {
            error = "unknown format " + format + ": {" + placeholder + "}";
            return false;
        }
        return true;
    }

private:
    const Table* load(const std::string& name, std::string& error) {
        if (auto t = tables_.find(name); t != tables_.end()) return &t->second;
        if (!tg::isPlainName(name) || name.find('/') != std::string::npos) {
            error = "not a table name: " + name;
            return nullptr;
        }
        Table table;
        if (!readTable(folder_ + "/" + name + ".ini", table, error)) return nullptr;
        return &(tables_[name] = std::move(table));
    }

    std::string folder_;
    std::map<std::string, Table> tables_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bookfill <output.txt> <tables folder> <source.txt>...\n");
        return 2;
    }
    Filler filler(argv[2]);
    std::string out;
    int errors = 0;
    for (int a = 3; a < argc; ++a) {
        const std::string file = argv[a];
        std::string text, error;
        if (!tg::readTextFile(file, text, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        int lineNo = 0;
        for (std::string_view line : tg::splitLines(text)) {
            ++lineNo;
            std::string filled;
            size_t pos = 0;
            while (pos < line.size()) {
                const size_t open = line.find_first_of("{}", pos);
                if (open == std::string_view::npos) {
                    filled.append(line.substr(pos));
                    break;
                }
                filled.append(line.substr(pos, open - pos));
                const size_t close = line[open] == '{' ? line.find('}', open) : std::string_view::npos;
                std::string value;
                if (close == std::string_view::npos ||
                    !filler.value(std::string(line.substr(open + 1, close - open - 1)), value, error)) {
                    if (close == std::string_view::npos) error = "a brace without its pair";
                    std::fprintf(stderr, "%s\n", tg::located(file, lineNo, error).c_str());
                    ++errors;
                    break;
                }
                filled += value;
                pos = close + 1;
            }
            out += filled;
            out += '\n';
        }
    }
    if (errors) return 1;
    std::string error;
    if (!tg::writeFile(argv[1], out, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
