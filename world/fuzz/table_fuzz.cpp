// Rule tables of any content: the text is compiled as a plain table and read as math.cod and
// scenario.cod, and read once more as it stands (a table that is no letter code). The model
// built from whatever was read steps without faults.
#include <cstdint>
#include <string>

#include "app/profile_file.h"
#include "fuzz_world.h"
#include "table_input.h"
#include "world/leopard_counter.h"
#include "world/scenario_rules.h"

namespace {

void readAndRun(const std::string& path, const std::string&) {
    ProfileFile table(path);
    table.setDecoding(true);
    populationModel().load(table);
    loadScenarioMisc(table);
    MapGrid& grid = MapGrid::get();
    grid.build(fuzzworld::pictures());
    for (int i = 0; i < 3; ++i) grid.step();
    grid.selectionStats();
    LeopardCounter::get().decayBonus();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::readTableInput(data, size, "world_table_fuzz", readAndRun);
    return 0;
}
