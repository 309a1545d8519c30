// textpack <out dir> <source.txt>...
// Compiles the UTF-8 text sources into the 1252 text packs txt1.pak to txt4.pak of the out
// folder. Every problem is reported as file:line; then nothing is written and the exit code is 1.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tg/file_io.h"
#include "tg/text_source.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: textpack <out dir> <source.txt>...\n");
        return 2;
    }
    const std::string outDir = argv[1];
    std::vector<tg::TextItem> texts;
    std::vector<std::string> errors;
    for (int i = 2; i < argc; ++i) {
        std::string content, error;
        if (!tg::readTextFile(argv[i], content, &error)) {
            errors.push_back(error);
            continue;
        }
        tg::parseTextSource(content, argv[i], texts, errors);
    }
    std::array<std::string, tg::kTextPackCount> packs;
    if (errors.empty()) tg::buildTextPacks(texts, packs, errors);
    if (errors.empty()) {
        for (int p = 0; p < tg::kTextPackCount; ++p) {
            std::string error;
            const std::string path = outDir + "/txt" + std::to_string(p + 1) + ".pak";
            if (!tg::writeFile(path, std::string_view(packs[size_t(p)]), &error)) errors.push_back(error);
        }
    }
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
