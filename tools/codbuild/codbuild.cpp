// codbuild <plain.ini> <out.cod>
// Letter-encodes every value of a plain rule table; sections and keys stay as written.
#include <cstdio>
#include <string>
#include <vector>

#include "tg/cod_source.h"
#include "tg/file_io.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: codbuild <plain.ini> <out.cod>\n");
        return 2;
    }
    std::string content, out, error;
    std::vector<std::string> errors;
    if (!tg::readTextFile(argv[1], content, &error)) {
        errors.push_back(error);
    } else if (tg::compileCodTable(content, argv[1], out, errors) && !tg::writeFile(argv[2], std::string_view(out), &error)) {
        errors.push_back(error);
    }
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
