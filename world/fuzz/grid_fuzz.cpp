// Graphics packs of any content as the source of the grid pictures: missing, foreign, 8-bit,
// small or broken pictures read as zeros where they have no usable pixel.
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/resource_manager.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = "/tmp/world_grid_fuzz_" + std::to_string(getpid()) + "/";
    static bool made = false;
    if (!made) {
        populationModel().setTable(fuzzworld::table());
        std::remove((folder + "gfx.pak").c_str());
        ::mkdir(folder.c_str(), 0700);
        made = true;
    }
    if (FILE* f = std::fopen((folder + "gfx.pak").c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // A new resource manager opens the pack afresh.
    ResourceManager* resources = ResourceManager::create();
    resources->searchPath().addFolder(folder);
    MapGrid& grid = MapGrid::get();
    grid.build();
    grid.step();
    ResourceManager::instance(nullptr, true);
    std::remove((folder + "gfx.pak").c_str());
    return 0;
}
