// Fuzzed records of the scene files: the first byte chooses the record (and the project version),
// the rest is its archive.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "fuzz_common.h"
#include "playlets/borrowed_objects.h"
#include "playlets/game_message.h"
#include "playlets/image_object.h"
#include "playlets/map_string_to_object.h"
#include "playlets/scene.h"

using namespace playlets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::World& w = enginefuzz::world();
    if (size < 1) return 0;
    // Bit 3 of the byte has no effect. For example, 0x84 gives version 8 and record 4.
    ProjectVersion = data[0] >> 4;
    CMemFile f(data + 1, size - 1);
    CArchive ar(&f, CArchive::load);
    // Current while the records are read and drawn. Every case leaves by break, not return, so
    // that the reset below is reached and no pack stays current for the next input.
    CurrentPack = w.pack;
    switch (data[0] & 7) {
    case 0: {
        DataFileList l;
        l.Read(ar);
        break;
    }
    case 1: {
        CMapStringToObject m;
        m.Serialize(ar);
        break;
    }
    case 2: {
        BorrowedObjects b(ar);
        break;
    }
    case 3: {
        GameMessage m;
        m.Read(ar);
        break;
    }
    case 4:
    case 5: {
        ImageObject o(ar, (data[0] & 7) == 5);
        o.Draw();
        // The position comes from the input and may be the largest int32_t, where adding 1 in 32
        // bits would be undefined overflow; the sum is made in 64 bits and then narrowed.
        o.HitTest(int32_t(int64_t(o.x) + 1), int32_t(int64_t(o.y) + 1));
        o.picture->GetAoId(3, 3);
        break;
    }
    case 6: {
        Picture p(ar, true);
        p.Draw(-1, -1, 0, 0);
        p.Draw(-1, -1, 1, 0);
        p.GetSize();
        break;
    }
    // After the mask only 7 gets here. A scene whose base part does not read is not drawn.
    default: {
        Scene s;
        if (s.ReadBase(ar)) s.DrawRange(-1, -1, true);
        break;
    }
    }
    CurrentPack = nullptr;
    return 0;
}
