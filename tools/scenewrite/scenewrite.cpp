// scenewrite <description> <output folder>
// Writes the scene data that the description gives: the project file, a pack per scene (or its
// files loose), the data-file lists and the loose pictures and palettes. Every check of what the
// engine needs runs first; nothing is written when one fails.
#include <cstdio>
#include <filesystem>

#include "scene_description.h"
#include "tg/file_io.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scenewrite <description> <output folder>\n");
        return 2;
    }
    std::string text, error;
    if (!tg::readTextFile(argv[1], text, &error)) {
        std::fprintf(stderr, "scenewrite: %s\n", error.c_str());
        return 1;
    }
    scenewrite::ProjectDef project;
    std::vector<std::string> errors;
    scenewrite::Output out;
    const std::string file = tg::baseName(argv[1]);
    if (scenewrite::parseDescription(text, file, project, errors) && scenewrite::checkProject(project, file, errors))
        scenewrite::buildOutput(project, out, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "scenewrite: %s\n", e.c_str());
        return 1;
    }
    const std::filesystem::path root(argv[2]);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    bool ok = true;
    for (const auto& f : out.loose) ok = tg::writeFile((root / f.name).string(), f.bytes, &error) && ok;
    for (const auto& [name, bytes] : out.packs) ok = tg::writeFile((root / name).string(), bytes, &error) && ok;
    if (!ok) {
        std::fprintf(stderr, "scenewrite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
