// Rule tables of any content: the text is compiled as a plain table and read as math.cod and
// scenario.cod, and read once more as it stands (a table that is no letter code). The model
// built from whatever was read steps without faults.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/profile_file.h"
#include "fuzz_world.h"
#include "sys/profile.h"
#include "tg/cod_source.h"
#include "world/leopard_counter.h"
#include "world/scenario_rules.h"

namespace {

std::string tablePath() {
    static const std::string path = "/tmp/world_table_fuzz_" + std::to_string(getpid()) + ".cod";
    return path;
}

void readAndRun(const std::string& content) {
    const std::string path = tablePath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    sys::flushProfileCache(path);
    ProfileFile table(path);
    table.setDecoding(true);
    populationModel().load(table);
    loadScenarioMisc(table);
    MapGrid* grid = MapGrid::get();
    grid->build(fuzzworld::pictures());
    for (int i = 0; i < 3; ++i) grid->step();
    grid->selectionStats();
    LeopardCounter::get()->decayBonus();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string cod;
    std::vector<std::string> errors;
    if (tg::compileCodTable(text, "fuzz.ini", cod, errors)) readAndRun(cod);
    readAndRun(text);
    std::remove(tablePath().c_str());
    return 0;
}
