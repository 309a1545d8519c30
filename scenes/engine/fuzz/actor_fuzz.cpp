// Fuzzed actor files: the first byte chooses an "ani" archive (its movement files taken from the
// fuzz folder), a "mov" archive for an actor made in code, or one pose; the second byte is the
// project version. What loads is played, mirrored, drawn and hit-tested.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "fuzz_common.h"
#include "playlets/actor.h"

using namespace playlets;

namespace {

// An actor of two poses (ids 1 and 2) from the pack's pictures.
std::unique_ptr<Actor> owner() {
    auto a = std::make_unique<Actor>();
    for (uint16_t id : {1, 2}) {
        enginefuzz::Bytes px(4 * 4, uint8_t(id));
        auto pic = std::make_unique<ActorPicture>(DescOfBlock([&] {
                                                      BlockPtr b(ogAlloc(px.size() + ogfmt::kHeaderBytes));
                                                      std::memcpy(b.get(), px.data(), px.size());
                                                      ogfmt::writeHeader(b.get() + px.size(),
                                                                         ogfmt::DiskHeader{0, 0, 4, 4, 0, OG_TYPE_CMP, 16, 0});
                                                      return b;
                                                  }()),
                                                  id);
        a->pictures.push_back(std::move(pic));
    }
    return a;
}

void play(Actor& a) {
    a.PlaceAt(100, 100, -1, 0);
    for (const auto& m : a.movements) {
        Movement& mv = *m;
        mv.Duration();
        mv.Displacement(false);
        mv.Displacement(true, true);
        mv.FrameFootCentre();
        mv.GetFrameSize(-1);
        if (a.StartMovement(mv.id, 0)) {
            for (int i = 0; i < 40 && a.Running(); ++i) {
                a.Tick();
                a.Draw();
                a.HitTest(a.x, a.y);
            }
        }
        for (int i = 0; i < 8; ++i) mv.PrevFrame();
        // The data tools' edits over whatever was read.
        mv.EndPosition();
        mv.BoundingBox();
        if (mv.CloseLoop()) {
            mv.Displacement(false);
            mv.OpenLoop();
        }
        // Cut wherever stepping left it; the halves join back.
        auto [front, rest] = mv.Split(a, 998);
        if (front && rest)
            if (std::unique_ptr<Movement> again = Movement::Join(*front, *rest, 997)) again->Displacement(false);
        for (const auto& other : a.movements)
            if (std::unique_ptr<Movement> joined = Movement::Join(mv, *other, 999)) {
                joined->Displacement(false);
                joined->BoundingBox();
            }
    }
    a.SetScale(1.5f);
    a.PrepareMovement(50, 60, a.movements.empty() ? 0 : a.movements.front()->id, 0);
    for (int i = 0; i < 10; ++i) {
        a.Tick();
        a.Draw();
    }
    a.ResetState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::World& w = enginefuzz::world();
    if (size < 2) return 0;
    ProjectVersion = data[1] % 10;
    CMemFile f(data + 2, size - 2);
    CArchive ar(&f, CArchive::load);
    CurrentPack = w.pack;
    switch (data[0] % 3) {
    case 0: {
        Actor a(ar);
        if (!a.Failed()) play(a);
        break;
    }
    case 1: {
        std::unique_ptr<Actor> a = owner();
        auto m = std::make_unique<Movement>(ar, *a);
        if (!m->Failed()) {
            a->movements.push_back(std::move(m));
            if (auto copy = Movement::MirrorOf(*a->movements.front(), *a)) {
                copy->id = uint16_t(a->movements.front()->id + 1);
                a->movements.push_back(std::move(copy));
            }
            Actor twin(*a);
            play(*a);
            play(twin);
        }
        break;
    }
    default: {
        ActorPicture p(ar);
        if (!ar.Failed()) {
            p.GetSize();
            p.Draw(10, 10, 0, 0);
            p.FootCentre();
            ActorPicture mirrored(p, true);
            mirrored.LoadImage();
            mirrored.Draw(20, 20, 0, 15);
        }
        break;
    }
    }
    CurrentPack = nullptr;
    return 0;
}
