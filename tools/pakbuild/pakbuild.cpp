// pakbuild <out.pak> [--pack | --store] <file | @list>...
// Writes a pack of the files, each under its own file name in lower case. --pack asks for zlib
// for the files after it (kept where it makes an entry smaller), --store for none. A list file
// names one file or option per line; blank lines and lines starting with '#' are skipped.
#include <cstdio>
#include <string>
#include <vector>

#include "tg/file_io.h"
#include "tg/pack.h"
#include "tg/source_lines.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: pakbuild <out.pak> [--pack | --store] <file | @list>...\n");
    return 2;
}

bool expand(const std::string& arg, std::vector<std::string>& out) {
    if (arg.size() < 2 || arg[0] != '@') {
        out.push_back(arg);
        return true;
    }
    std::string text, error;
    if (!tg::readTextFile(arg.substr(1), text, &error)) {
        std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
        return false;
    }
    for (std::string_view line : tg::splitLines(text)) {
        line = tg::trimBlanks(line);
        if (!line.empty() && line.front() != '#') out.emplace_back(line);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string outPath = argv[1];
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i)
        if (!expand(argv[i], args)) return 1;

    tg::PackWriter writer;
    bool packed = false;
    for (const std::string& arg : args) {
        if (arg == "--pack") {
            packed = true;
            continue;
        }
        if (arg == "--store") {
            packed = false;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "pakbuild: unknown option %s\n", arg.c_str());
            return usage();
        }
        std::vector<uint8_t> data;
        std::string error;
        if (!tg::readFile(arg, data, &error) || !writer.add(tg::baseName(arg), std::move(data), packed, &error)) {
            std::fprintf(stderr, "pakbuild: %s: %s\n", arg.c_str(), error.c_str());
            return 1;
        }
    }
    std::string error;
    if (!tg::writeFile(outPath, writer.build(), &error)) {
        std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
