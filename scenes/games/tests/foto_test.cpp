// The photo safari on small scenes made in memory: the panorama's zones and turning, the click
// that opens a close-up, the viewfinder's framing and counter, the photo store's limits, the
// close-up's animal scripts and photos, the result and its wallpaper, the automatic movements,
// and a whole safari through the scene manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

#include "fake_server.h"
#include "playlets/actor.h"
#include "playlets/event_hook.h"
#include "playlets/game_project.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/engine/tests/test_support.h"
#include "scenes/games/foto_look.h"
#include "scenes/games/foto_panorama.h"
#include "scenes/games/foto_zone.h"
#include "scenes/games/processor.h"
#include "sys/time.h"

using namespace playlets;

namespace {

constexpr int kFrameW = 100, kFrameH = 80; // the fixture's viewfinder
constexpr int kPanoramaW = 4000;

DescPtr solid8(int w, int h, uint8_t v) {
    std::vector<enginetest::Bytes> rows(size_t(h), enginetest::Bytes(size_t(w), v));
    return enginetest::cmp(rows, OG_FLAG_KEYED);
}

DescPtr solid565(int w, int h, uint16_t colour) {
    enginetest::Bytes b(size_t(w) * size_t(h) * 2);
    for (size_t i = 0; i < b.size(); i += 2) {
        b[i] = uint8_t(colour);
        b[i + 1] = uint8_t(colour >> 8);
    }
    return enginetest::desc(b, w, h, OG_TYPE_565);
}

std::unique_ptr<ImageObject> picture(uint16_t id, int w, int h, uint16_t colour, int32_t x, int32_t y, int32_t depth) {
    auto o = std::make_unique<ImageObject>();
    o->picture = std::make_shared<Picture>(solid565(w, h, colour));
    o->id = id;
    o->x = o->homeX = x;
    o->y = o->homeY = y;
    o->depth = depth;
    return o;
}

// An animal of w x h, its hot spot in the middle, with the given movements: four frames, each
// moving dx along.
std::unique_ptr<Actor> animal(uint16_t id, std::vector<std::pair<uint16_t, int>> movements, int w = 40, int h = 20) {
    auto a = std::make_unique<Actor>();
    a->id = id;
    auto pose = std::make_unique<ActorPicture>(solid8(w, h, 1), 1);
    pose->hotX = w / 2;
    pose->hotY = h / 2;
    a->pictures.push_back(std::move(pose));
    for (auto [mid, dx] : movements) {
        std::vector<Movement::FrameSpec> frames;
        for (int i = 0; i < 4; ++i) {
            auto f = std::make_unique<FramePicture>(solid8(w, h, 1));
            f->hotX = w / 2;
            f->hotY = h / 2;
            frames.push_back({std::move(f), CPoint{i ? dx : 0, 0}});
        }
        a->movements.push_back(Movement::Build(mid, a->FindPicture(1), CPoint{dx, 0}, std::move(frames), a->FindPicture(1),
                                               CPoint{dx, 0}));
    }
    return a;
}

// A walker of RLE frames that are not symmetric (a mirror drawn wrongly shows), with the mirror
// of its walk.
std::unique_ptr<Actor> walker(uint16_t id, uint16_t walk, uint16_t mirror) {
    constexpr int w = 40, h = 20;
    auto frame = [](int n) {
        std::vector<enginetest::Bytes> rows(size_t(h), enginetest::Bytes(size_t(w), 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) rows[size_t(y)][size_t(x)] = uint8_t(x < 6 + 4 * n ? 0 : 1 + (x * 7 + y + n) % 60);
        return Encode(enginetest::cmp(rows, OG_FLAG_KEYED).get());
    };
    auto a = std::make_unique<Actor>();
    a->id = id;
    auto pose = std::make_unique<ActorPicture>(frame(0), 1);
    pose->hotX = w / 2;
    pose->hotY = h / 2;
    a->pictures.push_back(std::move(pose));
    std::vector<Movement::FrameSpec> frames;
    for (int i = 0; i < 4; ++i) {
        auto f = std::make_unique<FramePicture>(frame(i + 1));
        f->hotX = w / 2;
        f->hotY = h / 2;
        frames.push_back({std::move(f), CPoint{i ? 5 : 0, 0}});
    }
    a->movements.push_back(
        Movement::Build(walk, a->FindPicture(1), CPoint{5, 0}, std::move(frames), a->FindPicture(1), CPoint{5, 0}));
    a->movements.push_back(Movement::MirrorOf(*a->movements[0], *a));
    a->movements.back()->id = int16_t(mirror);
    return a;
}

Scene* addScene(uint16_t number, int w, int h) {
    auto s = std::make_unique<Scene>();
    s->number = number;
    auto bg = std::make_unique<ImageObject>();
    bg->picture->width = w;
    bg->picture->height = h;
    s->statics.push_back(std::move(bg));
    CurrentProject->AddEntry(std::move(s));
    return GetScene(number);
}

GameMessage msg(int32_t code, int32_t x = 0, int32_t y = 0) { return clientMessage(code, x, y); }

class FotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::srand(7);
        server.sounds = true;
        gsys = std::make_unique<CGsysBase>("/nonexistent/Playlets.gam");
        gsys->linkGame(&server);
        gsys->linkGsys(server.getScreenSurface());
        CurrentProject = GameProject::MakeEmpty();
        InstallSceneParts();
        RunningQueues.Clear();
        // Each test runs in a process of its own, and the suite runs them side by side: the file
        // is named after the process so that one test's clean-up never takes another's wallpaper.
        CFotoResult::wallpaperPath =
            (std::filesystem::temp_directory_path() / ("foto_test_wallpaper_" + std::to_string(::getpid()) + ".bmp"))
                .string();
        std::filesystem::remove(CFotoResult::wallpaperPath);

        // The template: the five kinds, the viewfinder, the camera and the digits (digit d is a
        // 6 x 8 picture of colour 100 + d, so the counter can be read off the screen).
        Scene* t = addScene(kTemplateScene, 64, 64);
        for (uint16_t kind : {228, 236, 411, 595, 602}) {
            std::vector<std::pair<uint16_t, int>> moves;
            for (const CFoto::ObjectRow& o : CFoto::objects())
                if (o.kind == kind) moves.push_back({o.movement, o.zone <= 7 ? 4 : -4});
            for (const AnimalScript& s : kAnimalScripts)
                if (s.kind == kind)
                    for (uint16_t m : s.movement)
                        if (m) moves.push_back({m, s.endX >= s.startX ? 6 : -6});
            std::sort(moves.begin(), moves.end());
            moves.erase(std::unique(moves.begin(), moves.end(), [](auto& a, auto& b) { return a.first == b.first; }),
                        moves.end());
            t->AdoptObject(animal(kind, moves), false);
        }
        t->InsertByDepth(picture(CFotoLook::kFrameObject, kFrameW, kFrameH, 0x07E0, kOffScreen, kOffScreen, 9000));
        t->InsertByDepth(picture(CFotoLook::kCameraObject, 20, 10, 0x001F, kOffScreen, kOffScreen, 9000));
        for (uint16_t d = 0; d < 10; ++d)
            t->InsertByDepth(picture(uint16_t(CFotoLook::kFirstDigit + d), 6, 8, uint16_t(100 + d), kOffScreen, kOffScreen, 9000));

        Scene* p = addScene(kPanoramaScene, kPanoramaW, 768);
        p->AdoptObject(animal(223, {{224, 0}}), true); // the gauge: four frames
        p->InsertByDepth(picture(234, 20, 20, 0xF800, kOffScreen, kOffScreen, 10));

        for (uint16_t zone : {243, 247, 241, 251}) {
            Scene* z = addScene(zone, 2000, 1300);
            // A bush near the heap's front: whatever walks behind it is hidden.
            if (zone == 251) z->InsertByDepth(picture(2511, 200, 200, 0x7BEF, 900, 500, 50));
        }
        Scene* r = addScene(288, 1024, 768);
        for (uint16_t id : {617, 618, 619, 620, 621}) r->InsertByDepth(picture(id, 15, 15, 0xFFE0, kOffScreen, kOffScreen, 9000));
    }
    void TearDown() override {
        processor.reset();
        zone.reset();
        result.reset();
        foto.reset();
        gsys.reset();
        std::filesystem::remove(CFotoResult::wallpaperPath);
        CFotoResult::wallpaperPath.clear();
    }

    // Sends a message as the scene manager does; gives the scene's request.
    int32_t feed(CGameScene& s, int32_t code, int32_t x = 0, int32_t y = 0) {
        GameMessage m = msg(code, x, y);
        s.dispatch(&m);
        return s.requestedProcess();
    }
    void warmUp(CGameScene& s) {
        for (int i = 0; i < 3; ++i) feed(s, LOOP);
    }
    uint16_t pixel(int x, int y) {
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
        return px[size_t(y) * size_t(w) + size_t(x)];
    }
    void addPhotos(int n, int good) {
        FotoData->switchCompleted();
        for (int i = 0; i < n; ++i)
            FotoData->add(CGsysBase::grabScreen(server.getScreenSurface(), 0, 0, kFrameW, kFrameH), i < good);
        FotoData->prepareSwitch(0);
    }
    // A close-up of the heap with the kind chosen on the panorama.
    CFotoZone& startZone(uint16_t kind, uint16_t scene = 251) {
        zone = std::make_unique<CFotoZone>();
        FotoData->prepareSwitch(kind);
        zone->selectScene(scene);
        zone->start(16);
        return *zone;
    }

    FakeServer server;
    std::unique_ptr<CGsysBase> gsys;
    std::unique_ptr<CFoto> foto = std::make_unique<CFoto>();
    std::unique_ptr<CFotoZone> zone;
    std::unique_ptr<CFotoResult> result;
    std::unique_ptr<CProcessor> processor;
};

// ---- The tables ----

TEST(FotoTables, ZonesHoldTheirKindsAndEveryKindHasAScriptInItsCloseUp) {
    const auto& objects = CFoto::objects();
    std::map<uint16_t, int> perKind;
    std::map<int, std::set<uint16_t>> kindsOf;
    for (const CFoto::ObjectRow& o : objects) {
        ++perKind[o.kind];
        kindsOf[o.zone].insert(o.kind);
        EXPECT_EQ(o.templateScene, kTemplateScene);
        EXPECT_EQ(o.weight, o.kind == 228 ? 10 : 3);
    }
    EXPECT_EQ(objects.size(), 91u);
    EXPECT_EQ(perKind, (std::map<uint16_t, int>{{228, 17}, {236, 34}, {411, 17}, {595, 10}, {602, 13}}));
    const std::map<int, uint16_t> sceneOf = {{13, 243}, {14, 247}, {15, 241}, {16, 251}};
    for (int z = 0; z < 17; ++z)
        for (uint16_t kind : kindsOf[z]) {
            const uint16_t scene = sceneOf.at(CFoto::kZones[z].process);
            bool found = false;
            for (const AnimalScript& s : kAnimalScripts) found = found || (s.kind == kind && s.zoneScene == scene);
            EXPECT_TRUE(found) << "kind " << kind << " of zone " << z;
        }
    // Right-moving zones walk their animals right, left-moving ones left.
    for (const CFoto::ObjectRow& o : objects) {
        const bool right = CFoto::kZones[o.zone].x2 > CFoto::kZones[o.zone].x1;
        EXPECT_EQ(right, o.zone <= 7) << o.zone;
    }
}

// ---- Panorama ----

TEST_F(FotoTest, APanoramaStartBuildsTheZonesWrapsAndHidesTheCursorFromTheThirdPulse) {
    foto->start(4);
    EXPECT_EQ(foto->zoneCount(), 17);
    int objects = 0;
    for (int i = 0; i < 17; ++i) objects += foto->zone(i)->count();
    EXPECT_EQ(objects, 91);
    EXPECT_TRUE(CurrentScene->WrapsX());
    EXPECT_EQ(ViewportRect.left, 10000 * kPanoramaW);
    EXPECT_FALSE(FotoData->switching());
    feed(*foto, LOOP);
    feed(*foto, LOOP);
    EXPECT_FALSE(gsys->cursorHidden());
    feed(*foto, LOOP);
    EXPECT_TRUE(gsys->cursorHidden());
    EXPECT_NE(std::find(server.played.begin(), server.played.end(), "in_bkg3.wav+loop"), server.played.end());
    foto->stop();
    EXPECT_EQ(GetScene(kPanoramaScene)->objects.size(), 1u); // only the gauge stays
}

TEST_F(FotoTest, TurningFollowsThePointersDistanceFromTheCentre) {
    struct Case {
        int px, py;
        int step, scroll;  // the engine's scroll step and the scroll still to go
        int cx, cy;        // the crosshair's centre on the screen
        int storedY;
    };
    const Case cases[] = {
        {512, 384, 0, 0, 512, 384, 384},   {712, 384, 20, 80, 692, 384, 384}, {600, 384, 20, 32, 592, 384, 384},
        {420, 384, 20, -36, 429, 384, 384}, {510, 384, 0, 0, 510, 384, 384},  {512, 400, 0, 0, 512, 400, 400},
        {512, 500, 0, 0, 512, 500, 500},   {512, 250, 0, 0, 512, 250, 250},   {512, 740, 0, 0, 512, 700, 700},
        {512, 90, 0, 0, 512, 200, 200},
    };
    for (const Case& c : cases) {
        foto->start(4);
        warmUp(*foto);
        feed(*foto, MSG_MOUSE_MOVE, c.px, c.py);
        feed(*foto, MSG_SCROLL);
        EXPECT_EQ(gsys->scrollStep(), c.step) << c.px << "," << c.py;
        EXPECT_EQ(CurrentScene->scrollX, c.scroll) << c.px;
        const CPoint centre = foto->pointer()->crosshairCentre();
        EXPECT_EQ(centre.x - ViewportRect.left, c.cx) << c.px;
        EXPECT_EQ(centre.y - ViewportRect.top, c.cy) << c.py;
        EXPECT_EQ(foto->panY(), c.storedY);
        foto->stop();
    }
}

TEST_F(FotoTest, DuringTheWarmUpThePanoramaDoesNotTurn) {
    foto->start(4);
    feed(*foto, MSG_MOUSE_MOVE, 900, 384);
    feed(*foto, MSG_SCROLL);
    EXPECT_EQ(CurrentScene->scrollX, 0);
    EXPECT_EQ(foto->panX(), 512);
    foto->stop();
}

TEST_F(FotoTest, AnAnimalStartsInTheCopyOfTheStripThatIsInView) {
    // The start x as the view lies: b, c the view's edges in the strip; the seam case included.
    struct Case {
        int32_t viewLeft; // within the strip
        int32_t x1;
        int32_t screenX;  // where it starts on the screen
    };
    const Case cases[] = {
        {100, 500, 400},     // in view
        {100, 2000, 1899},   // out of view: one pixel short of where it would be, unseen
        {3000, 3500, 500},   // the view spans the seam, the start before it
        {3000, 10, 1010},    // the view spans the seam, the start after it
    };
    gsys->startScene(kPanoramaScene);
    for (const Case& c : cases) {
        ZoneObject o;
        ASSERT_TRUE(o.bind(236, 237, 0.5f, 3, c.x1, 400, c.x1 + 60, 400, 200, kTemplateScene));
        const int32_t base = 10000 * kPanoramaW;
        ViewportRect = CRect{base + c.viewLeft, 0, base + c.viewLeft + 1023, 767};
        ASSERT_TRUE(o.start());
        EXPECT_EQ(o.actor()->x - ViewportRect.left, c.screenX) << c.viewLeft << " " << c.x1;
        EXPECT_EQ(o.actor()->y, 400 - 5); // half of the 20-pixel animal at half size
        EXPECT_EQ(o.actor()->depth, 200);
        EXPECT_TRUE(o.actor()->Visible());
        EXPECT_EQ(o.endX() - o.actor()->x, 60);
        // It walks right until it passes the end, then leaves the scene.
        int steps = 0;
        while (!o.checkFinish() && steps++ < 200) CurrentScene->Tick();
        EXPECT_LT(steps, 200);
        EXPECT_FALSE(o.actor()->Visible());
        EXPECT_EQ(o.actor()->x, kOffScreen);
        // Bound twice is refused.
        EXPECT_FALSE(o.bind(236, 237, 0.5f, 3, 0, 0, 1, 0, 200, kTemplateScene));
    }
    ZoneObject missing;
    EXPECT_FALSE(missing.bind(999, 1, 1.0f, 1, 0, 0, 1, 0, 200, kTemplateScene));
}

TEST_F(FotoTest, ZoneAnimalsShareTheirWalksUnpackedFramesAndDrawAsAScaledCopyOfTheTemplate) {
    GetScene(kTemplateScene)->AdoptObject(walker(700, 701, 702), false);
    Actor* tmpl = gsys->findActor(700, 0, kTemplateScene);
    ASSERT_NE(tmpl, nullptr);
    gsys->startScene(kPanoramaScene);
    struct Case {
        uint16_t walk;
        float scale;
    };
    const Case cases[] = {{701, 0.5f}, {701, 0.15f}, {702, 0.5f}, {702, 2.0f}};
    std::vector<std::unique_ptr<ZoneObject>> animals;
    for (const Case& c : cases) {
        animals.push_back(std::make_unique<ZoneObject>());
        ASSERT_TRUE(animals.back()->bind(700, c.walk, c.scale, 3, 100, 300, 900, 300, 200, kTemplateScene));
    }
    // One unpacked copy of the walk's frames, whatever the scale or the direction; the animals
    // hold no picture bytes of their own.
    const Movement* first = animals[0]->actor()->FindMovement(701);
    for (size_t i = 0; i < first->FrameCount(); ++i) {
        const FramePicture* f = first->Frame(i);
        ASSERT_TRUE(f->HasImage());
        EXPECT_EQ(f->Descriptor()->type, uint32_t(OG_TYPE_CMP));
        for (size_t k = 0; k < animals.size(); ++k) {
            const FramePicture* g = animals[k]->actor()->FindMovement(cases[k].walk)->Frame(i);
            EXPECT_EQ(g->Descriptor(), f->Descriptor()) << k << " " << i;
            EXPECT_EQ(g->Bytes(), nullptr);
        }
    }
    // What each draws along its walk is what a copy of the template, scaled as a whole, draws.
    ViewportRect = CRect{0, 0, 1023, 767};
    auto walked = [&](Actor& a, uint16_t walk) {
        std::vector<uint16_t> seen;
        a.PlaceAt(400, 300, -1, 0);
        a.StartLoopingMovement(walk, 0);
        a.SetPosition(400, 300);
        for (int step = 0; step < 7; ++step) {
            ogFillRect(server.getScreenSurface(), 0, 0, 0, 1023, 767);
            a.Draw();
            for (int y = 250; y < 350; ++y)
                for (int x = 300; x < 560; ++x) seen.push_back(pixel(x, y));
            a.Tick();
        }
        a.StopLooping();
        return seen;
    };
    for (size_t k = 0; k < animals.size(); ++k) {
        Actor whole(*tmpl);
        whole.SetScale(cases[k].scale);
        const std::vector<uint16_t> expected = walked(whole, cases[k].walk);
        EXPECT_NE(std::count(expected.begin(), expected.end(), 0), std::ptrdiff_t(expected.size())) << k;
        EXPECT_EQ(walked(*animals[k]->actor(), cases[k].walk), expected) << k;
    }
}

TEST_F(FotoTest, ZonesPickTheirAnimalByWeight) {
    gsys->startScene(kPanoramaScene);
    ViewportRect = CRect{0, 0, 1023, 767};
    CActiveZone z(100, 400, 200, 400, 0.2f, 1, 200); // divisor 1: a start at every pulse
    ASSERT_TRUE(z.addObject(228, 254, 10, kTemplateScene));
    ASSERT_TRUE(z.addObject(236, 237, 3, kTemplateScene));
    ASSERT_TRUE(z.addObject(411, 416, 3, kTemplateScene));
    EXPECT_FALSE(z.addObject(999, 1, 3, kTemplateScene));
    std::map<uint16_t, int> picks;
    for (int i = 0; i < 3200; ++i) {
        z.pulse();
        ASSERT_NE(z.running(), nullptr);
        ++picks[z.running()->kind()];
        z.running()->actor()->SetPosition(1000, 400); // past the end: the next pulse ends it
        z.pulse();
        ASSERT_EQ(z.running(), nullptr);
    }
    EXPECT_NEAR(double(picks[228]) / picks[236], 10.0 / 3.0, 0.5);
    EXPECT_NEAR(double(picks[411]) / picks[236], 1.0, 0.2);
    CActiveZone empty(0, 0, 1, 0, 1.0f, 1, 200);
    empty.pulse(); // reported, nothing else
    EXPECT_EQ(empty.running(), nullptr);
    // A divisor of no chance is 1; animals that weigh nothing are never picked.
    struct Case {
        int32_t divisor, weight;
        bool starts;
    } cases[] = {{0, 10, true}, {-3, 10, true}, {1, 0, false}, {1, -2, false}};
    for (const Case& c : cases) {
        CActiveZone one(100, 400, 200, 400, 0.2f, c.divisor, 200);
        ASSERT_TRUE(one.addObject(236, 237, c.weight, kTemplateScene));
        one.pulse();
        EXPECT_EQ(one.running() != nullptr, c.starts) << c.divisor << " " << c.weight;
    }
}

TEST_F(FotoTest, AClickNearACrossingAnimalOpensItsCloseUpAndNothingElseDoes) {
    foto->start(4);
    warmUp(*foto);
    CActiveZone* z = foto->zone(6);
    for (int n = 0; !z->running() && n < 100000; ++n) z->pulse();
    ASSERT_NE(z->running(), nullptr);
    Actor* a = z->running()->actor();
    // Turn the view so the animal is in the middle, then aim a little beside it.
    ViewportRect = CRect{a->x - 512, 0, a->x - 512 + 1023, 767};
    const int py = a->y;
    feed(*foto, MSG_MOUSE_MOVE, 512, py + 80); // 80 pixels below: too far
    feed(*foto, MSG_SCROLL);
    EXPECT_EQ(feed(*foto, MSG_LEFT_BUTTON), 0);
    // A click in the same frame as the move that brought the pointer there still hits.
    feed(*foto, MSG_MOUSE_MOVE, 512, py + 20);
    EXPECT_EQ(feed(*foto, MSG_LEFT_BUTTON), 14);
    EXPECT_EQ(foto->chosenKind(), z->running()->kind());
    EXPECT_NE(std::find(server.played.begin(), server.played.end(), "Fo_targ.wav"), server.played.end());
    const CRect view = ViewportRect;
    foto->stop();
    EXPECT_EQ(foto->requestedProcess(), 14);
    EXPECT_TRUE(FotoData->switching());
    EXPECT_EQ(FotoData->kind(), foto->chosenKind());
    EXPECT_EQ(foto->savedViewport().left, view.left);
    // Back from the close-up, the panorama is where it was left, with fresh zones.
    FotoData->switchCompleted();
    FotoData->prepareSwitch(0);
    foto->start(4);
    EXPECT_EQ(ViewportRect.left, view.left);
    EXPECT_EQ(foto->chosenKind(), 0);
    EXPECT_EQ(foto->zone(6)->running(), nullptr);
    foto->stop();
}

TEST_F(FotoTest, EscapeOnThePanoramaGoesToTheResult) {
    foto->start(4);
    warmUp(*foto);
    EXPECT_EQ(feed(*foto, MSG_ESC), 1);
    foto->stop();
    EXPECT_EQ(foto->requestedProcess(), 5);
    // Escape during the warm-up finishes too: the common handling runs first.
    foto->start(4);
    EXPECT_EQ(feed(*foto, MSG_ESC), 1);
    foto->stop();
    EXPECT_EQ(foto->requestedProcess(), 5);
}

TEST_F(FotoTest, AnUnattachedPointerReportsAndIgnoresTheCalls) {
    CPointer p;
    p.keepPoint(100, 300);
    EXPECT_EQ(p.crosshairCentre().x, 0);
    Actor* gauge = gsys->findActor(223, 0, kPanoramaScene);
    EXPECT_TRUE(p.attach(gauge, 224, 817, 654, gsys->findStaticObject(234, 0, kPanoramaScene)));
    EXPECT_FALSE(p.attach(gauge, 224, 817, 654, nullptr));
    p.keepPoint(0, 700);
    // The last frame at the bottom (four frames and the end pose).
    EXPECT_EQ(CPointer::GaugeFrame, int32_t(gauge->FindMovement(224)->FrameCount()) - 1);
    p.keepPoint(0, 100);
    EXPECT_EQ(CPointer::GaugeFrame, 0);
    p.detach();
    EXPECT_EQ(gauge->stepCallback, nullptr);
    // A gauge without that movement has no frames to spread the height over: it stays at 0.
    ASSERT_TRUE(p.attach(gauge, 999, 817, 654, nullptr));
    CPointer::GaugeFrame = 3;
    p.keepPoint(0, 700);
    EXPECT_EQ(CPointer::GaugeFrame, 0);
    p.detach();
}

// ---- Viewfinder and store ----

TEST_F(FotoTest, TheViewfinderIsCentredOnThePointerAndBlacksOutTheRest) {
    gsys->startScene(251);
    CFotoLook look(CFotoLook::kViewfinder);
    struct Case {
        int x, y, fx, fy, viewLeft;
    };
    const Case cases[] = {
        {512, 384, 462, 344, (2000 - 1024) * 462 / 924},
        {612, 284, 562, 244, (2000 - 1024) * 562 / 924},
        {100, 100, 50, 60, (2000 - 1024) * 50 / 924},
        {20, 10, 0, 0, 0},
        {1000, 760, 924, 688, 2000 - 1024},
    };
    for (const Case& c : cases) {
        look.view(c.x, c.y);
        EXPECT_EQ(look.frameX(), c.fx);
        EXPECT_EQ(look.frameY(), c.fy);
        EXPECT_EQ(ViewportRect.left, c.viewLeft);
        EXPECT_EQ(ViewportRect.top, c.fy);
        EXPECT_EQ(ViewportRect.right - ViewportRect.left, 1023);
    }
    // Outside the frame is black; the frame itself is drawn over the scene.
    look.view(512, 384);
    EXPECT_EQ(pixel(100, 100), 0);
    EXPECT_NE(pixel(512, 384), 0);
    // A frame as wide as the screen leaves it no room to move in: the view stays at the left.
    gsys->findStaticObject(CFotoLook::kFrameObject, 0, kTemplateScene)->picture =
        picture(CFotoLook::kFrameObject, 1024, kFrameH, 0x07E0, 0, 0, 0)->picture;
    look.view(700, 384);
    EXPECT_EQ(look.frameX(), 0);
    EXPECT_EQ(ViewportRect.left, 0);
}

TEST_F(FotoTest, TheCounterShowsThePhotosLeft) {
    gsys->startScene(kPanoramaScene);
    CFotoLook counter(CFotoLook::kCounter);
    // The tens digit at (940, 65), the ones ten pixels after the tens' width (6).
    auto digitsWith = [&](int taken) {
        FotoData->clear();
        if (taken) addPhotos(taken, 0);
        ogFillRect(server.getScreenSurface(), 0, 0, 0, 1024, 768);
        counter.view(0, 0);
        return std::pair<uint16_t, uint16_t>{pixel(941, 66), pixel(957, 66)};
    };
    const auto start = digitsWith(0);   // 24 left
    const auto four = digitsWith(20);   // 04
    const auto full = digitsWith(24);   // 00
    EXPECT_NE(start.first, 0);
    EXPECT_EQ(start.second, four.second);
    EXPECT_NE(start.first, four.first);
    EXPECT_EQ(four.first, full.first);
    EXPECT_EQ(full.first, full.second);
    EXPECT_EQ(counter.counterPosition().x, 940);
}

TEST_F(FotoTest, TheStoreHoldsTwentyFourPhotosAndOnlyBetweenSwitches) {
    CFotoData& d = *FotoData;
    EXPECT_TRUE(d.switching()); // until the panorama's first start
    auto grab = [&] { return CGsysBase::grabScreen(server.getScreenSurface(), 0, 0, 8, 8); };
    EXPECT_FALSE(d.add(grab(), true));
    d.switchCompleted();
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(d.add(grab(), i % 5 == 0));
    EXPECT_FALSE(d.add(grab(), true));
    EXPECT_EQ(d.count(), 24);
    EXPECT_EQ(d.goodCount(), 5);
    EXPECT_NE(d.get(23), nullptr);
    EXPECT_EQ(d.get(24), nullptr);
    d.prepareSwitch(236);
    d.prepareSwitch(411); // reported, and the kind taken all the same
    EXPECT_EQ(d.kind(), 411);
    d.clear();
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(d.get(0), nullptr);
}

TEST_F(FotoTest, OnlyAWholeUnhiddenLeopardMakesAGoodPhoto) {
    struct Case {
        const char* what;
        uint16_t kind;
        int32_t x, y; // the animal's scene position
        bool good;
    };
    gsys->startScene(251);
    CFotoLook look(CFotoLook::kViewfinder);
    look.view(562, 424); // the frame at (512, 384), the view at (528, 384)
    const int32_t vl = ViewportRect.left, vt = ViewportRect.top;
    const Case cases[] = {
        {"inside", 236, vl + 560, vt + 420, true},
        {"another kind", 411, vl + 560, vt + 420, false},
        {"half outside", 236, vl + 512, vt + 420, false},
        {"below the frame", 236, vl + 560, vt + 460, false},
        {"behind the bush", 236, 1000, 600, false},
    };
    Scene* s = GetScene(251);
    for (const Case& c : cases) {
        Actor* a = static_cast<Actor*>(s->AdoptObject(animal(236, {{237, 0}}), true));
        a->depth = 100;
        a->PlaceAt(c.x, c.y, 237, 0);
        FotoData->prepareSwitch(c.kind);
        if (std::string(c.what) == "behind the bush") {
            // Frame the bush's corner so the leopard is inside the frame but behind the bush.
            ViewportRect = CRect{1000 - 560, 600 - 420, 1000 - 560 + 1023, 600 - 420 + 767};
        }
        EXPECT_EQ(look.isGoodPhoto(a), c.good) << c.what;
        s->RemoveObject(a);
        ViewportRect = CRect{vl, vt, vl + 1023, vt + 767};
    }
}

// ---- Close-ups ----

TEST_F(FotoTest, TheLeopardHasEightScriptsInTheHeapAndEachVisitPlaysOne) {
    std::set<int32_t> rows;
    gsys->startScene(251);
    for (uint32_t seed = 1; seed < 200; ++seed) {
        sys::srand(seed);
        CAnimal a;
        ASSERT_TRUE(a.generate(236, 251));
        EXPECT_FALSE(a.generate(236, 251)); // already active
        rows.insert(a.script());
    }
    EXPECT_EQ(rows, (std::set<int32_t>{46, 47, 48, 49, 52, 53, 54, 55}));
    CAnimal none;
    EXPECT_FALSE(none.generate(595, 251)); // no script of that kind there
    EXPECT_FALSE(none.start());
}

TEST_F(FotoTest, AScriptStartsWithItsFirstMovementThatIsThere) {
    // Row 0 (the tree) has only a second and a third; row 7 only a third; row 6 all three.
    struct Case {
        uint16_t kind;
        uint16_t scene;
        int32_t row, status;
        uint16_t movement;
    };
    const Case cases[] = {{228, 241, 0, CAnimal::kSecond, 233}, {411, 241, 7, CAnimal::kThird, 419},
                          {411, 241, 6, CAnimal::kFirst, 417}};
    gsys->startScene(241);
    for (const Case& c : cases) {
        for (uint32_t seed = 1;; ++seed) {
            ASSERT_LT(seed, 500u);
            sys::srand(seed);
            CAnimal a;
            ASSERT_TRUE(a.generate(c.kind, c.scene));
            if (a.script() != c.row) continue;
            ASSERT_TRUE(a.start());
            EXPECT_EQ(a.status(), c.status);
            ASSERT_NE(a.actor()->movement, nullptr);
            EXPECT_EQ(a.actor()->movement->id, c.movement);
            EXPECT_EQ(a.actor()->x, kAnimalScripts[c.row].startX);
            EXPECT_EQ(a.actor()->depth, kAnimalScripts[c.row].depth);
            EXPECT_EQ(a.countdown(), int32_t(a.actor()->movement->FrameCount()) - 1);
            break;
        }
    }
}

TEST_F(FotoTest, AnAnimalGoesOnToItsWalkAndLeavesPastItsEnd) {
    gsys->startScene(241);
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 500u);
        sys::srand(seed);
        CAnimal a;
        ASSERT_TRUE(a.generate(411, 241));
        if (a.script() != 6) continue;
        a.start();
        int second = 0, third = 0, pulses = 0;
        while (a.status() != CAnimal::kFinished && pulses++ < 5000) {
            CurrentScene->Tick();
            a.pulse();
            if (a.status() == CAnimal::kSecond && !second) second = pulses;
            if (a.status() == CAnimal::kThird && !third) third = pulses;
        }
        EXPECT_GT(second, 0);
        EXPECT_GT(third, second);
        EXPECT_EQ(a.status(), CAnimal::kFinished);
        EXPECT_LT(a.actor()->x, kAnimalScripts[6].endX);
        EXPECT_FALSE(a.actor()->Visible());
        break;
    }
}

TEST_F(FotoTest, TheTwentyFourthPhotoEndsTheCloseUpInTheResult) {
    CFotoZone& z = startZone(236);
    ASSERT_NE(z.animal(), nullptr);
    EXPECT_EQ(z.animal()->status() >= CAnimal::kFirst, true);
    // A click during the warm-up takes no photo, and the animal waits at its start.
    feed(z, MSG_LEFT_BUTTON);
    feed(z, LOOP);
    feed(z, LOOP);
    EXPECT_EQ(FotoData->count(), 0);
    EXPECT_EQ(z.animal()->actor()->x, kAnimalScripts[z.animal()->script()].startX);
    feed(z, LOOP);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(z.requestedProcess(), 0) << i;
        feed(z, MSG_LEFT_BUTTON);
        EXPECT_TRUE(z.photoRequested());
        feed(z, LOOP);
    }
    EXPECT_EQ(FotoData->count(), 24);
    EXPECT_EQ(z.requestedProcess(), 5);
    EXPECT_EQ(std::count(server.played.begin(), server.played.end(), "Fo_click.wav"), 24);
    z.stop();
    EXPECT_EQ(z.requestedProcess(), 5);
    EXPECT_TRUE(FotoData->switching());
}

TEST_F(FotoTest, EscapeInACloseUpKeepsThePhotosAndGoesBackToThePanorama) {
    CFotoZone& z = startZone(228);
    warmUp(z);
    feed(z, MSG_LEFT_BUTTON);
    feed(z, LOOP);
    ASSERT_EQ(FotoData->count(), 1);
    EXPECT_FALSE(FotoData->good(0)); // not a leopard
    EXPECT_EQ(feed(z, MSG_ESC), 1);
    z.stop();
    EXPECT_EQ(z.requestedProcess(), 4);
    EXPECT_EQ(FotoData->count(), 1);
    EXPECT_EQ(z.animal(), nullptr);
    EXPECT_EQ(GetScene(251)->objects.size(), 0u);
}

TEST_F(FotoTest, AnAnimalThatLeavesEndsTheCloseUp) {
    CFotoZone& z = startZone(236);
    warmUp(z);
    int pulses = 0;
    while (z.requestedProcess() == 0 && pulses++ < 20000) feed(z, LOOP);
    EXPECT_EQ(z.requestedProcess(), 1);
    EXPECT_EQ(z.animal()->status(), CAnimal::kFinished);
    z.stop();
    EXPECT_EQ(z.requestedProcess(), 4);
}

// ---- Result ----

TEST_F(FotoTest, TheResultCountsGoodFlagsNotPhotos) {
    struct Case {
        int photos, good;
    };
    for (const Case& c : {Case{0, 0}, Case{24, 5}, Case{3, 3}}) {
        result = std::make_unique<CFotoResult>();
        addPhotos(c.photos, c.good);
        gsys->hideCursor(); // as the panorama left it
        result->start(5);
        EXPECT_FALSE(gsys->cursorHidden());
        for (int i = 0; i < 24; ++i) EXPECT_EQ(result->thumbnail(i) != nullptr, i < c.photos);
        warmUp(*result);
        EXPECT_EQ(feed(*result, MSG_ESC), 1);
        result->stop();
        EXPECT_EQ(result->result(), c.good);
        EXPECT_EQ(FotoData->count(), 0);
        EXPECT_TRUE(FotoData->switching());
    }
}

TEST_F(FotoTest, APhotoIsEnlargedExportedOnceAndTheExitEndsEvenWhileEnlarged) {
    result = std::make_unique<CFotoResult>();
    addPhotos(2, 1);
    result->start(5);
    warmUp(*result);
    const CRect second = CFotoResult::cell(1);
    auto click = [&](int x, int y) {
        feed(*result, MSG_MOUSE_MOVE, x, y);
        return feed(*result, MSG_LEFT_BUTTON);
    };
    // A cell's edge is not inside it; an empty cell enlarges nothing.
    click(second.left, second.top + 10);
    EXPECT_FALSE(result->enlarged());
    click(CFotoResult::cell(5).left + 10, CFotoResult::cell(5).top + 10);
    EXPECT_FALSE(result->enlarged());
    click(second.left + 10, second.top + 10);
    EXPECT_TRUE(result->enlarged());
    EXPECT_EQ(result->selected(), 1);
    feed(*result, LOOP);
    click(400, 720);
    EXPECT_TRUE(std::filesystem::exists(CFotoResult::wallpaperPath));
    EXPECT_EQ(std::filesystem::file_size(CFotoResult::wallpaperPath), size_t(54 + (kFrameW + 30) * (kFrameH + 30) * 4));
    EXPECT_FALSE(result->exportAllowed());
    EXPECT_TRUE(result->enlarged());
    std::filesystem::remove(CFotoResult::wallpaperPath);
    click(400, 720); // once per enlargement: this click closes the photo instead
    EXPECT_FALSE(std::filesystem::exists(CFotoResult::wallpaperPath));
    EXPECT_FALSE(result->enlarged());
    // Selecting again allows the export again; the exit closes and ends in the same click.
    click(second.left + 10, second.top + 10);
    EXPECT_TRUE(result->exportAllowed());
    EXPECT_EQ(click(950, 710), 1);
    EXPECT_FALSE(result->enlarged());
    result->stop();
    EXPECT_EQ(result->result(), 1);
}

// ---- Automatic movements ----

TEST_F(FotoTest, AnAutomaticMovementHoldsForItsDelayThenPlaysOnce) {
    gsys->startScene(241);
    Actor* a = static_cast<Actor*>(CurrentScene->AdoptObject(animal(5, {{10, 0}, {11, 0}}), true));
    CAutoMove m(a, 10, 11, 3, 3, 1);
    m.start(100, 200);
    const int frames = int(a->FindMovement(11)->FrameCount());
    EXPECT_EQ(m.state(), CAutoMove::kWaiting);
    EXPECT_EQ(m.countdown(), frames + 3);
    for (int i = 0; i < 3; ++i) {
        m.pulse();
        EXPECT_EQ(m.state(), i < 2 ? CAutoMove::kWaiting : CAutoMove::kPlaying) << i;
    }
    EXPECT_EQ(a->movement ? a->movement->id : 0, 11);
    for (int i = 0; i < frames; ++i) m.pulse();
    EXPECT_EQ(m.state(), CAutoMove::kIdle);
}

TEST_F(FotoTest, AutomaticMovementsChainByWeightAndFallBackToTheFirst) {
    gsys->startScene(241);
    Actor* a = static_cast<Actor*>(CurrentScene->AdoptObject(animal(5, {{10, 0}, {11, 0}, {12, 0}, {13, 0}}), true));
    CAutoObject o(a);
    auto* first = new CAutoMove(a, 13, 10, 0, 0, 1);
    ASSERT_TRUE(o.add(first));
    auto* heavy = new CAutoMove(a, 10, 11, 0, 0, 9);
    auto* light = new CAutoMove(a, 10, 12, 0, 0, 1);
    auto* dead = new CAutoMove(a, 99, 13, 0, 0, 5); // follows nothing that plays
    o.add(heavy);
    o.add(light);
    o.add(dead);
    EXPECT_EQ(o.count(), 4);
    o.startFirst(first);
    EXPECT_EQ(o.state(), 3);
    std::map<uint16_t, int> after;
    for (int i = 0; i < 4000; ++i) {
        CAutoMove* before = o.current();
        o.pulse();
        if (o.current() != before) ++after[o.current()->movement()];
    }
    // From 10: 11 nine times as often as 12; from 11 and 12 nothing follows, so back to the first.
    EXPECT_GT(after[11], 0);
    EXPECT_NEAR(double(after[11]) / after[12], 9.0, 3.0);
    EXPECT_EQ(after[13], 0);
    EXPECT_NEAR(after[10], after[11] + after[12], 2);
    // The list holds a hundred.
    for (int i = 4; i < CAutoObject::kMaxMoves; ++i) EXPECT_TRUE(o.add(new CAutoMove(a, 1, 2, 0, 0, 1)));
    EXPECT_FALSE(o.add(new CAutoMove(a, 1, 2, 0, 0, 1)));
    o.free();
    EXPECT_EQ(o.count(), 0);
}

TEST_F(FotoTest, AnExceptionTurnsLoopsAndReturnsToTheFirstMovement) {
    gsys->startScene(241);
    Actor* a = static_cast<Actor*>(CurrentScene->AdoptObject(animal(5, {{10, 0}, {20, 0}}), true));
    CAutoObject o(a);
    auto* first = new CAutoMove(a, 10, 10, 0, 0, 1);
    o.add(first);
    o.startFirst(first);
    o.startException(1, 20);
    EXPECT_EQ(o.state(), 5);
    for (int i = 0; i < 20 && o.state() == 5; ++i) {
        CurrentScene->Tick();
        o.pulse();
    }
    EXPECT_EQ(o.state(), 4);
    EXPECT_EQ(a->movement ? a->movement->id : 0, 20);
    o.stopException();
    EXPECT_EQ(o.state(), 6);
    for (int i = 0; i < 40 && o.state() == 6; ++i) {
        CurrentScene->Tick();
        o.pulse();
    }
    EXPECT_EQ(o.state(), 2);
    CAutoObject idle(a);
    idle.pulse(); // idle: nothing
    EXPECT_EQ(idle.state(), 1);
}

// ---- A whole safari ----

TEST_F(FotoTest, ASafariRunsFromThePanoramaThroughACloseUpToItsResult) {
    foto.reset(); // the scene manager makes its own
    processor = std::make_unique<CProcessor>(gsys.get());
    processor->startGame(kGamePhotoSafari);
    CGameScene* panorama = processor->activeScene();
    ASSERT_NE(panorama, nullptr);
    EXPECT_EQ(panorama->process(), 4);
    auto post = [&](int32_t code, int32_t x = 0, int32_t y = 0) {
        GameMessage m = msg(code, x, y);
        processor->processMessage(&m);
    };
    for (int i = 0; i < 3; ++i) post(LOOP);
    auto* f = static_cast<CFoto*>(panorama);
    // Wait for an animal of zone 0 and aim at it.
    CActiveZone* z = f->zone(0);
    for (int n = 0; !z->running() && n < 100000; ++n) z->pulse();
    Actor* a = z->running()->actor();
    ViewportRect = CRect{a->x - 512, 0, a->x - 512 + 1023, 767};
    post(MSG_MOUSE_MOVE, 512, a->y);
    post(MSG_SCROLL);
    const uint16_t kind = z->running()->kind();
    post(MSG_LEFT_BUTTON);
    ASSERT_NE(processor->activeScene(), nullptr);
    EXPECT_EQ(processor->activeScene()->process(), 16);
    EXPECT_EQ(processor->activeScene()->engineScene(), 251);
    // Three photos, then back to the panorama.
    for (int i = 0; i < 3; ++i) post(LOOP);
    for (int i = 0; i < 3 && processor->activeScene()->process() == 16; ++i) {
        post(MSG_LEFT_BUTTON);
        post(LOOP);
    }
    const int taken = FotoData->count();
    EXPECT_GE(taken, 1);
    if (processor->activeScene()->process() == 16) post(MSG_ESC);
    ASSERT_NE(processor->activeScene(), nullptr);
    EXPECT_EQ(processor->activeScene()->process(), 4);
    EXPECT_EQ(FotoData->count(), taken);
    const int good = FotoData->goodCount();
    EXPECT_TRUE(kind == 236 || good == 0);
    for (int i = 0; i < 3; ++i) post(LOOP);
    post(MSG_ESC);
    EXPECT_EQ(processor->activeScene()->process(), 5);
    for (int i = 0; i < 3; ++i) post(LOOP);
    post(MSG_MOUSE_MOVE, 960, 720);
    post(MSG_LEFT_BUTTON);
    EXPECT_EQ(processor->activeScene(), nullptr);
    ASSERT_EQ(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0], (std::pair<int32_t, int32_t>{kGamePhotoSafari, good}));
    EXPECT_FALSE(gsys->cursorHidden());
}

TEST_F(FotoTest, ASafariBrokenOffLeavesNoPhotosForTheNext) {
    // Broken off on the panorama: F10 stops the scene and never shows the result.
    foto->start(4);
    addPhotos(3, 3);
    foto->stop();
    foto->start(4);
    EXPECT_EQ(FotoData->count(), 0);
    // Broken off in a close-up, after a visit that saved the panorama's place.
    warmUp(*foto);
    CActiveZone* z = foto->zone(0);
    for (int n = 0; !z->running() && n < 100000; ++n) z->pulse();
    Actor* a = z->running()->actor();
    ViewportRect = CRect{a->x - 512, 0, a->x - 512 + 1023, 767};
    feed(*foto, MSG_MOUSE_MOVE, 512, a->y);
    feed(*foto, MSG_SCROLL);
    ASSERT_EQ(feed(*foto, MSG_LEFT_BUTTON), 16);
    foto->stop();
    CFotoZone& close = startZone(foto->chosenKind());
    warmUp(close);
    feed(close, MSG_LEFT_BUTTON);
    feed(close, LOOP);
    ASSERT_EQ(FotoData->count(), 1);
    close.stop();
    foto->start(4);
    EXPECT_EQ(FotoData->count(), 0);
    EXPECT_EQ(ViewportRect.left, 10000 * kPanoramaW);
    foto->stop();
}

} // namespace
