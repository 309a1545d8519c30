// A fuzzed project file (after its title): the project, then a bare entry list from the rest.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "fuzz_common.h"
#include "playlets/game_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    CMemFile f(data, size);
    CArchive ar(&f, CArchive::load);
    playlets::GameProject p;
    p.Read(ar);
    p.ReadEntryList(ar);
    return 0;
}
