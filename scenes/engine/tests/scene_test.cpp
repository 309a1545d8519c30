// Scenes: depth order, the tile background with and without wrap, drawing around the active
// objects, scrolling, hit tests, and the scene files that scenewrite makes.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "playlets/borrowed_objects.h"
#include "playlets/image_object.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"
#include "test_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Scenes : public EngineTest {};

// A 565 picture of one colour: two bytes a pixel, rows not padded. With w or h 0 the data is empty
// and only a header is made, which the test of tiles without size relies on.
DescPtr solid(int w, int h, uint16_t c) {
    Bytes d(size_t(w) * size_t(h) * 2);
    for (size_t i = 0; i < d.size() / 2; ++i) ogfmt::wr16(d.data() + 2 * i, c);
    return desc(d, w, h, OG_TYPE_565);
}

// A static object showing a w x h block of colour c.
std::unique_ptr<ImageObject> block(uint16_t id, int32_t depth, int x, int y, int w, int h, uint16_t c) {
    auto o = std::make_unique<ImageObject>();
    o->picture = std::make_shared<Picture>(solid(w, h, c));
    o->id = id;
    o->depth = depth;
    o->x = o->homeX = x;
    o->y = o->homeY = y;
    return o;
}

// A scene of the given background size with a grid of tiles, tile (i, j) coloured colour(i, j).
template <class Colour> void makeBackground(SceneBase& s, int across, int down, int tw, int th, Colour colour) {
    // The background gets a size but no pixels; what is drawn comes from the tiles. Its size
    // matches the grid, as wrapping counts in background widths: 2 tiles of 1024 give a strip of
    // 2048.
    auto bg = std::make_unique<ImageObject>();
    bg->picture->width = across * tw;
    bg->picture->height = down * th;
    // Clearing first puts the background at index 0, where InsertByDepth leaves it. Statics added
    // before this call are lost, so tests make the background first.
    s.statics.clear();
    s.statics.push_back(std::move(bg));
    // The grid runs down each column before going on to the next, so tile (i, j) is at i * down +
    // j. SetTiles takes over the pictures.
    std::vector<std::unique_ptr<TilePicture>> grid;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < down; ++j) grid.push_back(std::make_unique<TilePicture>(solid(tw, th, colour(i, j))));
    s.SetTiles(across, down, std::move(grid));
}

// Stands for an active object. It counts its calls and fills a block at the surface's origin,
// whatever its x and y or the view, so a pixel near 0, 0 tells what was drawn over what.
struct FakeActor : SceneObject {
    uint16_t colour = 0;
    int ticks = 0, resets = 0;
    void Tick() override { ++ticks; }
    void DrawActive() override { ogFillRect(TargetSurface(), og565ToRgb(colour), 0, 0, 3, 3); }
    void ResetState() override { ++resets; }
};

TEST_F(Scenes, StaticsKeepDescendingDepthAfterTheBackground) {
    Scene s;
    // The background has depth 0, the lowest here, yet stays first: the order by depth holds from
    // index 1 on.
    s.InsertByDepth(block(0, 0, 0, 0, 1, 1, 0));
    for (int32_t d : {50, 10, 30}) s.InsertByDepth(block(uint16_t(d), d, 0, 0, 1, 1, 0));
    auto depths = [&] {
        std::vector<int32_t> out;
        for (const auto& o : s.statics) out.push_back(o->depth);
        return out;
    };
    EXPECT_EQ(depths(), (std::vector<int32_t>{0, 50, 30, 10}));
    // The newest of equal depth comes first; a copy whose instance is taken gets a free one.
    auto twin = block(30, 30, 0, 0, 1, 1, 0);
    ImageObject* twinPtr = twin.get();
    s.InsertByDepth(std::move(twin));
    EXPECT_EQ(s.statics[2].get(), twinPtr);
    // Both copies are made before either goes in, so both carry id 50 and the instance the
    // original holds. They end up as instances 1 and 2.
    auto c1 = std::make_unique<ImageObject>(*s.statics[1]);
    auto c2 = std::make_unique<ImageObject>(*s.statics[1]);
    s.InsertByDepth(std::move(c1));
    s.InsertByDepth(std::move(c2));
    EXPECT_NE(s.FindStaticObject(50, 1), nullptr);
    EXPECT_NE(s.FindStaticObject(50, 2), nullptr);
    EXPECT_EQ(s.FindStaticObject(0, 0), nullptr) << "the background is no static object to find";
}

TEST_F(Scenes, TilesUnderTheViewWithAndWithoutWrap) {
    const uint16_t red = 0xF800, green = 0x07E0;
    Scene s;
    makeBackground(s, 2, 1, 1024, 768, [&](int i, int) { return i ? green : red; });
    struct Case {
        int left;
        bool wrap;
        std::vector<std::pair<int, uint16_t>> expected; // surface x, colour
    };
    // Surface column x shows background column left + x. From 1500 the strip's last column, 2047,
    // is at 547 and the rest keeps the cleared 0. With wrap, 3000 becomes 952, which leaves 72 red
    // columns, 0 to 71; -100 becomes 1948, which leaves 100 green ones.
    const Case cases[] = {
        {0, false, {{0, red}, {1023, red}}},
        {1500, false, {{0, green}, {547, green}, {548, 0}}},
        {3000, true, {{0, red}, {71, red}, {72, green}, {1023, green}}},
        {-100, true, {{0, green}, {99, green}, {100, red}}},
    };
    for (const Case& c : cases) {
        s.Background()->flags = c.wrap ? SceneObject::kRepeatX : 0;
        ViewportRect = CRect{c.left, 0, c.left + 1023, 767};
        clear();
        s.DrawRange(9999, 0, true);
        for (auto [x, colour] : c.expected) EXPECT_EQ(at(x, 100), colour) << "left " << c.left << ", x " << x;
    }
}

// The tile loop reaches the view's last column and row, also for a tile that starts on it.
TEST_F(Scenes, TilesReachTheRightAndBottomEdges) {
    Scene s;
    // Three tiles cover 1023 x 765 of the 1024 x 768 view, so a repeat starts at column 1023 and
    // at row 765. Colours run from 1 to 9: tile (2, 0) is 3 and tile (0, 0) is 1.
    makeBackground(s, 3, 3, 341, 255, [](int i, int j) { return uint16_t(1 + i + 3 * j); });
    s.Background()->flags = SceneObject::kRepeatX | SceneObject::kRepeatY;
    s.DrawRange(9999, 0, true);
    EXPECT_EQ(at(1022, 0), 3);
    EXPECT_EQ(at(1023, 0), 1) << "tile 0 again, starting on the last column";
    EXPECT_EQ(at(0, 767), 1) << "row 0 again, from the last rows";
    EXPECT_EQ(at(1023, 767), 1);
    // Tiles of no size draw nothing (and do not loop).
    Scene z;
    makeBackground(z, 1, 1, 0, 0, [](int, int) { return uint16_t(5); });
    // The first scene left colour 1 at 0, 0, which would hide that this one draws nothing.
    clear();
    z.DrawRange(9999, 0, true);
    EXPECT_EQ(at(0, 0), 0);
}

// A 6 x 5 picture cut into tiles: a size of no pixels, or fewer, cuts nothing; a tile as large as
// half the picture or more takes the whole of it.
TEST_F(Scenes, ABackgroundIsCutOnlyIntoTilesWithASize) {
    selectPalette();
    // The whole picture is written as big.qib, which CutBackground then reads by name; the cases
    // below need that file, hence the ASSERT.
    ASSERT_EQ(CutPicture(cmp(std::vector<Bytes>(5, Bytes(6, 7))).get(), 0, 0, 6, 5, "big.qib", false, OG_TYPE_CMP),
              "big.qib");
    struct Case {
        int32_t w, h;
        bool cut;
        int32_t across, down;
    };
    // 2 x 2 gives 6 / 2 = 3 across and 5 / 2 rounded up to 3 down, the last covering one row of
    // the picture. 3 x 5 gives 2 across and 1 down. A refused size leaves both counts at 0.
    const Case cases[] = {{0, 2, false, 0, 0}, {2, 0, false, 0, 0}, {-2, 2, false, 0, 0}, {2, -3, false, 0, 0},
                          {2, 2, true, 3, 3},  {3, 5, true, 2, 1},  {6, 5, true, 1, 1}};
    for (const Case& c : cases) {
        Scene s;
        EXPECT_EQ(s.CutBackground("big.qib", c.w, c.h), c.cut) << c.w << " x " << c.h;
        EXPECT_EQ(s.tilesAcross, c.across) << c.w << " x " << c.h;
        EXPECT_EQ(s.tilesDown, c.down) << c.w << " x " << c.h;
    }
}

TEST_F(Scenes, StaticsFollowTheWrappedView) {
    Scene s;
    makeBackground(s, 2, 1, 1024, 768, [](int, int) { return uint16_t(0); });
    s.Background()->flags = SceneObject::kRepeatX;
    s.InsertByDepth(block(5, 10, -100, 10, 50, 5, 0x1F));
    ViewportRect = CRect{3000, 0, 4023, 767};
    // Drawing writes back to the object: its x moves to the copy that shows. 1948 lies left of the
    // view, and 1948 + 2048 = 3996 within it, at surface column 3996 - 3000 = 996.
    s.DrawRange(-1, -1, false);
    // -100 is 1948 into the strip (the modulo taken non-negative): drawn in the copy in view.
    EXPECT_EQ(s.statics[1]->x, 1948 + 2048);
    EXPECT_EQ(at(996, 10), 0x1F);
    // Kept in view: moved by whole widths onto the view.
    Scene k;
    makeBackground(k, 1, 1, 4000, 768, [](int, int) { return uint16_t(0); });
    // From 5000 it takes 40 steps of its width, 100, to reach 1000, the first of these places that
    // meets the view, whose last column is 1023.
    k.InsertByDepth(block(6, 10, 5000, 20, 100, 5, 0x3E0));
    k.statics[1]->flags = SceneObject::kKeepInViewX;
    ViewportRect = CRect{0, 0, 1023, 767};
    clear();
    k.DrawRange(-1, -1, false);
    EXPECT_EQ(k.statics[1]->x, 1000);
    EXPECT_EQ(at(1000, 20), 0x3E0);
    // A picture of no size has no width to move by: it stays where it is.
    k.InsertByDepth(block(7, 5, 9000, 9000, 1, 1, 0x1F));
    // Depth 5 is below the other's 10, so the new object is the last entry. Moving it by a width
    // of 0 would never bring it into view.
    ImageObject* none = k.statics.back().get();
    none->picture->width = none->picture->height = 0;
    none->flags = SceneObject::kKeepInViewX | SceneObject::kKeepInViewY;
    k.DrawRange(-1, -1, false);
    EXPECT_EQ(none->x, 9000);
    EXPECT_EQ(none->y, 9000);
    // Repeated: a copy one width to each side that shows.
    k.statics[1]->flags = SceneObject::kRepeatX;
    // From 400 with a width of 100, the copies begin at 300 and 500, so columns 300 to 599 are
    // covered and 299 and 600 are not.
    k.statics[1]->x = 400;
    clear();
    k.DrawRange(-1, -1, false);
    EXPECT_EQ(at(300, 20), 0x3E0);
    EXPECT_EQ(at(500, 20), 0x3E0);
    EXPECT_EQ(at(299, 20), 0);
    EXPECT_EQ(at(600, 20), 0);
}

TEST_F(Scenes, StaticsAroundAnActorByDepth) {
    Scene s;
    makeBackground(s, 1, 1, 1024, 768, [](int, int) { return uint16_t(0x0001); });
    s.InsertByDepth(block(1, 30, 0, 0, 3, 1, 0x0002)); // behind the actor
    s.InsertByDepth(block(2, 10, 0, 2, 3, 2, 0x0003)); // in front of it
    FakeActor actor;
    actor.depth = 20;
    actor.colour = 0x0004;
    // The scene gets a plain pointer and the test keeps the actor; true also puts it in the active
    // list. At depth 20 it is drawn after the object at 30 and before the one at 10.
    s.AddObject(&actor, true);
    s.Draw();
    EXPECT_EQ(at(0, 0), 0x0004) << "the actor over the farther object";
    EXPECT_EQ(at(0, 2), 0x0003) << "the nearer object over the actor";
    EXPECT_EQ(at(5, 5), 0x0001);
    // Static objects of depth 9999 are never drawn.
    s.InsertByDepth(block(3, 9999, 10, 10, 2, 2, 0x0005));
    s.Draw();
    EXPECT_EQ(at(10, 10), 0x0001);
    s.Tick();
    EXPECT_EQ(actor.ticks, 1);
}

uint16_t g_continued = 0;
int g_continueCount = 0;
// Takes the place of the hook called when a scroll is over, and keeps the last id and the number
// of calls. Both globals outlive a test, so the count is set to 0 before use.
void recordContinue(uint16_t id) {
    g_continued = id;
    ++g_continueCount;
}

TEST_F(Scenes, ScrollStepsAndTheWaitingQueue) {
    Scene s;
    makeBackground(s, 1, 1, 4096, 4096, [](int, int) { return uint16_t(0); });
    ContinueWaitingQueue = recordContinue;
    g_continueCount = 0;
    ViewportRect = CRect{100, 100, 1123, 867};
    // 40 at the step of 10 takes four frames. The queue is not continued on the frame that makes
    // the last step but on the next one, which finds nothing left to scroll.
    s.scrollX = 40;
    s.waitingQueue = 7;
    for (int frame = 1; frame <= 4; ++frame) {
        s.StepScroll();
        EXPECT_EQ(ViewportRect.left, 100 + 10 * frame);
        EXPECT_EQ(g_continueCount, 0);
    }
    s.StepScroll();
    EXPECT_EQ(g_continueCount, 1) << "on the fifth frame";
    EXPECT_EQ(g_continued, 7);
    EXPECT_EQ(s.waitingQueue, 0);

    // Scrolling left from 0 without wrap drops the rest at once.
    ViewportRect = CRect{0, 0, 1023, 767};
    s.scrollX = -30;
    s.StepScroll();
    EXPECT_EQ(s.scrollX, 0);
    EXPECT_EQ(ViewportRect.left, 0);
    // A vertical scroll that is no multiple of the step still ends.
    s.scrollY = 15;
    s.waitingQueue = 8;
    // One step of 10 is made; the 5 left over is dropped, not moved, so the top stays at 10. A
    // remainder that never reached 0 would keep the queue waiting.
    s.StepScroll();
    s.StepScroll();
    EXPECT_EQ(s.scrollY, 0);
    EXPECT_EQ(ViewportRect.top, 10);
    s.StepScroll();
    EXPECT_EQ(g_continued, 8);
    // The view stays on the background.
    ViewportRect = CRect{3500, 0, 4523, 767};
    // The background is 4096 wide, so 4095 is the last column the view may reach.
    s.ClampViewport();
    EXPECT_EQ(ViewportRect.right, 4095);
    ScrollStep = 0;
    s.scrollX = 50;
    s.StepScroll();
    EXPECT_EQ(s.scrollX, 0) << "no step: nothing to scroll by";
}

TEST_F(Scenes, ResetForStartRebuildsTheActiveListOnlyWhenCountsDiffer) {
    Scene s;
    makeBackground(s, 1, 1, 2048, 768, [](int, int) { return uint16_t(0); });
    FakeActor a, b;
    a.depth = 1;
    b.depth = 2;
    s.AddObject(&a, true);
    s.AddObject(&b, true);
    // The active list now differs from the object list in order but not in length, so a rebuild
    // would show.
    std::swap(s.active[0], s.active[1]);
    ViewportRect = CRect{500, 0, 1523, 767};
    s.scrollX = 30;
    s.ResetForStart();
    EXPECT_EQ(ViewportRect, (CRect{0, 0, 1023, 767}));
    EXPECT_EQ(s.scrollX, 0);
    EXPECT_EQ(s.active, (std::vector<SceneObject*>{&b, &a})) << "same count: kept as it was";
    s.RemoveObject(&b);
    // b is back in the object list but not in the active one: two against one, so the next start
    // rebuilds and puts b in again.
    s.AddObject(&b, false);
    s.ResetForStart();
    EXPECT_EQ(s.active, (std::vector<SceneObject*>{&a, &b})) << "rebuilt in object-list order";
    EXPECT_EQ(a.resets, 3) << "once when activated, once per start";
    // Instances are made unique among listed objects of one identifier.
    FakeActor c1, c2;
    c1.id = c2.id = 4;
    c1.instance = c2.instance = 1;
    s.AddObject(&c1, false);
    s.AddObject(&c2, false);
    EXPECT_EQ(c2.instance, 2);
    EXPECT_EQ(FindSceneObject(&s, 4, 2), &c2);
}

TEST_F(Scenes, HitTestPicksTheNearestStatic) {
    selectPalette();
    Scene s;
    makeBackground(s, 1, 1, 2048, 768, [](int, int) { return uint16_t(0); });
    s.InsertByDepth(block(1, 30, 0, 0, 10, 10, 1));
    s.InsertByDepth(block(2, 20, 5, 5, 10, 10, 1));
    // The newest of equal depth goes first, so the list is background, 1, 3, 2. At 9, 9 all three
    // blocks overlap: 1 is farther at 30, and 2 wins over 3 as the later entry.
    s.InsertByDepth(block(3, 20, 8, 8, 10, 10, 1));
    EXPECT_EQ(s.HitTest(1, 1), 1);
    EXPECT_EQ(s.HitTest(6, 6), 2);
    EXPECT_EQ(s.HitTest(9, 9), 2) << "a tie goes to the later entry";
    EXPECT_EQ(s.HitTest(100, 100), 0);
}

TEST_F(Scenes, SceneBaseRecordsReadBackTheSame) {
    Scene s;
    s.name = "written";
    makeBackground(s, 2, 3, 16, 8, [](int, int) { return uint16_t(0); });
    s.statics[0]->picture->SetName("0001.bg");
    // Names follow the column order, so Tile(1, 2) of the 2 x 3 grid is number 1 * 3 + 2 = 5.
    for (size_t k = 0; k < s.tiles.size(); ++k) s.tiles[k]->SetName(CString::Format("t.%02zu", k));
    s.InsertByDepth(block(4, 40, 1, 2, 3, 4, 0));
    s.statics[1]->picture->SetName("x.qib");
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        s.WriteBase(ar);
    }
    CMemFile in(out.Buffer().data(), out.Buffer().size());
    CArchive ar(&in, CArchive::load);
    Scene r;
    ASSERT_TRUE(r.ReadBase(ar));
    // Nothing left over shows that ReadBase takes exactly what WriteBase wrote; a field missed in
    // reading would leave bytes here.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_EQ(r.name.Str(), "written");
    ASSERT_EQ(r.statics.size(), 2u);
    EXPECT_EQ(r.statics[1]->depth, 40);
    EXPECT_EQ(r.statics[1]->picture->Name().Str(), "x.qib");
    EXPECT_EQ(r.tilesAcross, 2);
    EXPECT_EQ(r.tilesDown, 3);
    EXPECT_EQ(r.Tile(1, 2)->Name().Str(), "t.05");
    // No file t.05 exists in the test's folder, so the width comes from the record.
    EXPECT_EQ(r.Tile(1, 2)->width, 16);
    EXPECT_EQ(r.Background()->picture->width, 32);
}

// ---- The scene files that scenewrite made ----

struct QueueRecord : QueueTemplate {
    uint16_t id = 0;
    std::vector<std::vector<int32_t>> commands; // object, code, x, y, param, p20, p24, p28, wait, instance, num
    uint16_t TemplateId() const override { return id; }
};
std::vector<std::string> g_actorFiles;
// Reads one queue: a u16 passed over, the id, the number of commands, then the commands. Each is a
// u16 and 13 i32; the three before the last must be 0 and are not kept. The loop stops when the
// archive fails, so a count beyond the bytes does not run on.
std::unique_ptr<QueueTemplate> readQueue(CArchive& ar) {
    auto q = std::make_unique<QueueRecord>();
    ar.ReadU16();
    q->id = ar.ReadU16();
    const uint16_t n = ar.ReadU16();
    for (uint16_t i = 0; i < n && !ar.Failed(); ++i) {
        std::vector<int32_t> c{ar.ReadU16()};
        for (int k = 0; k < 9; ++k) c.push_back(ar.ReadI32());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ar.ReadI32(), 0);
        c.push_back(ar.ReadI32());
        q->commands.push_back(c);
    }
    return q;
}
std::unique_ptr<SceneObject> readActor(CArchive&) { return std::make_unique<FakeActor>(); }

class SceneFiles : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first: it makes the folder that useFixture copies into and resets the
        // globals that reading the project may set.
        EngineTest::SetUp();
        useFixture("forest");
        CurrentProject = ReadProjectFile("Playlets.gam");
        ASSERT_TRUE(CurrentProject);
    }
};

TEST_F(SceneFiles, ASceneFromItsPack) {
    // Loading calls these readers, so they are set before the first GetScene; SetUp cleared them.
    PartReaders.queueTemplate = readQueue;
    PartReaders.actor = readActor;
    Scene* s = GetScene(5);
    ASSERT_TRUE(s);
    EXPECT_EQ(GetScene(5), s) << "loaded once";
    EXPECT_EQ(s->name.Str(), "forest");
    EXPECT_EQ(s->secondName.Str(), "pines");
    EXPECT_EQ(s->number, 5);
    EXPECT_TRUE(s->pack);
    EXPECT_EQ(CurrentPack, nullptr) << "the pack is the scene's, no longer current";
    // The background first, then by descending depth.
    ASSERT_EQ(s->statics.size(), 4u);
    EXPECT_EQ(s->statics[0]->depth, 0);
    EXPECT_EQ(s->statics[1]->id, 3);
    EXPECT_EQ(s->statics[2]->id, 7);
    EXPECT_EQ(s->statics[3]->id, 4);
    EXPECT_EQ(s->Background()->picture->width, 2048);
    EXPECT_EQ(s->Background()->picture->height, 768);
    EXPECT_EQ(s->Background()->picture->GetAoId(10, 10), 900);
    EXPECT_EQ(s->Background()->picture->GetAoId(70, 10), 0);
    ImageObject* rock = s->FindStaticObject(3, 0);
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->picture->GetAoId(3, 3), 21);
    EXPECT_EQ(rock->picture->GetAoId(20, 10), 22);
    EXPECT_NE(rock->FindZone(21, false), nullptr);
    EXPECT_NE(s->FindStaticObject(4, 0)->FindZone(50, false), nullptr);
    EXPECT_EQ(s->tilesAcross, 2);
    EXPECT_EQ(s->tilesDown, 1);
    // The parts the scene names.
    ASSERT_EQ(s->templates.size(), 1u);
    auto* q = static_cast<QueueRecord*>(FindQueueTemplate(s, 40));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->commands, (std::vector<std::vector<int32_t>>{{12, 2, 0, 0, 0, 0, 0, 0, 1, 0, 5},
                                                              {12, 17, -3, 4, 9, 1, 2, 3, 0, 2, 555}}));
    EXPECT_TRUE(reported("Can't open file", "0012.ani")) << "the actor file the scene names is missing";
    EXPECT_TRUE(s->objects.empty());
    ASSERT_EQ(s->borrowedRecords.size(), 1u);
    BorrowedObjects* r = FindBorrowedRecord(s, 7);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name.Str(), "guests");
    ASSERT_EQ(r->pairs.size(), 2u);
    EXPECT_EQ(*r->pairs[1], (BorrowedPair{6, 13}));
    ASSERT_TRUE(s->dataFiles);
    ASSERT_EQ(s->dataFiles->files.size(), 2u);
    EXPECT_EQ(s->dataFiles->files[1]->Name().Str(), "tree.dib");

    // Drawn with the scene's own palette for its static pictures.
    s->MakeCurrent();
    s->ResetForStart();
    s->Draw();
    EXPECT_EQ(at(0, 0), 0xF800) << "tile 0";
    EXPECT_EQ(at(100, 200), 0xF800) << "the rock, palette entry 1";
    EXPECT_EQ(at(130, 200), 0xF800) << "its transparent part shows the tile";
    EXPECT_EQ(at(110, 215), 0x07E0) << "the tree (entry 2) in front of the rock";
    EXPECT_EQ(at(110, 192), 0xF800) << "the tree's transparent top";
    // The view moves by one tile, so tile 1 now starts at surface column 0 and the sign at 1500 is
    // at 476.
    ViewportRect = CRect{1024, 0, 2047, 767};
    s->Draw();
    EXPECT_EQ(at(0, 0), 0x07E0) << "tile 1";
    EXPECT_EQ(at(1500 - 1024 + 4, 10), 0x001F) << "the sign's opaque half";
    EXPECT_EQ(at(1500 - 1024, 10), 0x07E0) << "its keyed half";
}

TEST_F(SceneFiles, ASceneOfLooseFilesAndMissingScenes) {
    Scene* s = GetScene(6);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pack, nullptr);
    EXPECT_EQ(s->name.Str(), "clearing");
    EXPECT_EQ(s->Tile(0, 0)->Name().Str(), "field.qib");
    EXPECT_EQ(GetScene(99), nullptr);
    EXPECT_EQ(GetScene(0x10006), s) << "the number's low 16 bits";

    // A scene file cut short makes no scene.
    Bytes sc = readFileBytes("0006.sc");
    sc.resize(sc.size() / 2);
    writeFileBytes("0006.sc", sc);
    // Reading the project again drops the scene already loaded, which GetScene would otherwise
    // return without looking at the cut file. s is not valid after this.
    CurrentProject = ReadProjectFile("Playlets.gam");
    messages().clear();
    EXPECT_EQ(GetScene(6), nullptr);
    EXPECT_TRUE(reported("Can't open file", "0006.sc"));
    std::remove("0006.sc");
    // The new message shows that a failed load is not remembered: GetScene goes back to the disk.
    EXPECT_EQ(GetScene(6), nullptr);
    EXPECT_TRUE(reported("function ReadFile", "Can't read 0006.sc"));
}

TEST_F(SceneFiles, LoadingIsLoggedWhenAsked) {
    VerboseLog = 1;
    GetScene(6);
    GetScene(6);
    // The scene is deleted with its project, and logging must still be on then for the last line
    // to be written. The first GetScene logs both loading and access, the second access only.
    CurrentProject.reset();
    VerboseLog = 0;
    const Bytes log = readFileBytes("scmemo");
    EXPECT_EQ(std::string(log.begin(), log.end()),
              "Loading scene 6\nAccessing scene 6\nAccessing scene 6\nDeleting scene 6\n");
}

TEST_F(SceneFiles, TheFirstOfTwoEntriesWins) {
    auto extra = std::make_unique<SceneEntry>();
    extra->number = 5;
    extra->scene = std::make_unique<Scene>();
    extra->scene->name = "the other five";
    CurrentProject->entries.insert(CurrentProject->entries.begin() + 1, std::move(extra));
    ASSERT_EQ(CurrentProject->entries[0]->number, 5);
    EXPECT_EQ(GetScene(5)->name.Str(), "forest");
}

} // namespace

namespace {

class OldSceneFiles : public EngineTest {};

// Up to version 3 the background object's own picture is the one tile.
TEST_F(OldSceneFiles, TheBackgroundPictureBecomesTheTile) {
    useFixture("old");
    CurrentProject = ReadProjectFile("Playlets.gam");
    ASSERT_TRUE(CurrentProject);
    // SetUp left 8, 8 and 10 in these three, so the values come from reading the project.
    EXPECT_EQ(ProjectVersion, 3);
    EXPECT_EQ(AoCellSize, 16);
    EXPECT_EQ(ScrollStep, 5);
    Scene* s = GetScene(9);
    ASSERT_TRUE(s);
    EXPECT_TRUE(messages().empty()) << messages().front().caption;
    ASSERT_EQ(s->tilesAcross, 1);
    EXPECT_EQ(s->Tile(0, 0)->Name().Str(), "land.qib");
    EXPECT_EQ(s->Tile(0, 0)->width, 1200);
    Picture& bg = *s->Background()->picture;
    EXPECT_EQ(bg.Name().Str(), "aaaa.dib");
    EXPECT_EQ(bg.width, 1200) << "the first picture's size stays";
    EXPECT_EQ(bg.height, 800);
    EXPECT_EQ(bg.GetAoId(31, 31), 7);
    EXPECT_EQ(s->FindStaticObject(2, 0)->picture->width, 20) << "loaded while read: no stored size";
    s->Draw();
    EXPECT_EQ(at(599, 0), 0x001F);
    EXPECT_EQ(at(600, 0), 0x07E0);
    ViewportRect = CRect{400, 100, 1423, 867};
    // No scroll is pending, yet StepScroll holds the view on the 1200 x 800 background: right goes
    // to 1199 and left to 1199 - 1023 = 176, bottom to 799 and top to 799 - 767 = 32.
    s->StepScroll();
    EXPECT_EQ(ViewportRect, (CRect{176, 32, 1199, 799})) << "held on the background";
}

} // namespace
