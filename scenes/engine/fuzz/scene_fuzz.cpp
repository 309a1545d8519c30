// A fuzzed scene file: the first byte is the project version, the rest the scene archive, read
// with a pack of real pictures current; a scene that loads is started, drawn and hit-tested.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "fuzz_common.h"
#include "playlets/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::World& w = enginefuzz::world();
    if (size < 1) return 0;
    playlets::ProjectVersion = data[0] % 10;
    playlets::SoundOn = 0;
    CMemFile f(data + 1, size - 1);
    CArchive ar(&f, CArchive::load);
    playlets::CurrentPack = w.pack;
    auto scene = std::make_unique<playlets::Scene>(ar);
    // The scene would close the pack it was read from; this one is kept for the next input.
    scene->pack = nullptr;
    playlets::CurrentPack = nullptr;
    if (!scene->Failed()) {
        // A small view keeps each run short; the tile and wrap arithmetic is the same.
        playlets::ViewportRect = CRect{0, 0, 199, 149};
        scene->ResetForStart();
        scene->Draw();
        scene->HitTest(10, 10);
        scene->scrollX = 30;
        scene->scrollY = -20;
        for (int i = 0; i < 3; ++i) scene->Draw();
        playlets::ViewportRect = CRect{-3000, 900, -2801, 1049};
        if (scene->Background()) scene->Background()->flags = 6;
        scene->DrawRange(9999, 0, true);
        scene->DrawRange(-1, -1, false);
    }
    return 0;
}
