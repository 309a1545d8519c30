// What the talk and office tests share: a global part on an off-window surface with a server
// that gives every text as its key, counts the sounds it made and played, and lends advisers a
// test sets up; scenes made in memory with small solid pictures; and figures whose movements all
// start and end in one pose, so a turn to that pose needs no queue.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/formats.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/game_project.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/game_scene.h"
#include "scenes/games/gsys_base.h"
#include "sys/profile.h"
#include "sys/time.h"

namespace talktest {

using namespace playlets;

// Text and a number joined (gcc 12 warns wrongly on literal + std::to_string).
inline std::string join(const char* a, long n, const char* b = "") {
    // A longer result is cut to 255 characters rather than overrunning the buffer.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s%ld%s", a, n, b);
    return buf;
}

// Shared by the whole program and cleared by SetUp. Reading a name that was never played adds it
// with 0.
inline std::map<std::string, int>& plays() {
    static std::map<std::string, int> p;
    return p;
}

// Plays are counted whether looped or not, and stops leave no trace. IsPlaying is always 0, so
// code that waits for a sound to end goes on at once. Release deletes the object, which must have
// been made with new.
class LoggedSound : public ISound {
public:
    explicit LoggedSound(std::string name) : name_(std::move(name)) {}
    int GetSelf(ISound** out) override {
        if (out) *out = this;
        return 1;
    }
    int Release() override {
        delete this;
        return 0;
    }
    int Play(int) override {
        ++plays()[name_];
        return 1;
    }
    int Stop() override { return 1; }
    int Pause() override { return 1; }
    int SetVolume(float) override { return 1; }
    int SetPan(float) override { return 1; }
    int SetFrequency(float) override { return 1; }
    int IsPlaying() override { return 0; }

private:
    std::string name_;
};

class Server : public IGameServer {
public:
    OgSurface* getScreenSurface() override { return surface; }
    ISoundManager* getSoundManager() override { return nullptr; }
    const char* getProgramFolder() override { return folder.c_str(); }
    // The key's own pointer comes back, not a copy, so the text lives only as long as the key the
    // caller passed.
    const char* getText(const char* key) override { return key; }
    OgFont* getFont(const char*) override { return nullptr; }
    ISound* createSound(const char* file, uint32_t) override { return new LoggedSound(file); }
    Employee* getEmployee(int32_t index) override {
        // Any index outside the list, negative ones included, gives null. The advisers belong to
        // the test and have to outlive their use here.
        return index >= 0 && index < int32_t(advisers.size()) ? advisers[size_t(index)] : nullptr;
    }
    void endGame(int32_t, int32_t) override {}

    OgSurface* surface = nullptr;
    std::string folder;
    std::vector<Employee*> advisers;
};

// The pixels come first, stride x h bytes of v, and the header follows them with the same byte
// count. Both sizes rest on cmpStride, so a change to one must reach the other.
inline DescPtr solid(int w, int h, uint8_t v) {
    const int64_t stride = ogfmt::cmpStride(w);
    const size_t bytes = size_t(stride) * size_t(h);
    BlockPtr b(ogAlloc(bytes + ogfmt::kHeaderBytes));
    std::memset(b.get(), v, bytes);
    ogfmt::writeHeader(b.get() + bytes, ogfmt::DiskHeader{0, 0, w, h, 0, OG_TYPE_CMP, int32_t(bytes), OG_FLAG_KEYED});
    return DescOfBlock(std::move(b));
}

inline ImageObject* addStatic(Scene& s, uint16_t id, int w, int h, int32_t x = -10000, int32_t y = -10000,
                              int32_t depth = 9999) {
    auto o = std::make_unique<ImageObject>();
    o->picture = std::make_shared<Picture>(solid(w, h, 3));
    o->picture->width = w;
    o->picture->height = h;
    o->id = id;
    o->x = o->homeX = x;
    o->y = o->homeY = y;
    o->depth = depth;
    // The bare pointer is taken before the scene takes the object over. It lets a test look at or
    // change the picture later, but stays valid only while the scene keeps the object.
    ImageObject* raw = o.get();
    s.InsertByDepth(std::move(o));
    return raw;
}

// Frames of every movement are 3 and stand still; the pose is 20 x 10 with its hot spot at the
// bottom centre.
inline std::unique_ptr<Actor> figure(uint16_t id, uint16_t pose, const std::vector<uint16_t>& movements) {
    auto a = std::make_unique<Actor>();
    a->id = id;
    auto p = std::make_unique<ActorPicture>(solid(20, 10, 5), pose);
    p->hotX = 10;
    p->hotY = 10;
    a->pictures.push_back(std::move(p));
    // Movements are built on this pointer as their first and last picture, so the pose must
    // already belong to the actor, which keeps it in place while the list grows.
    ActorPicture* start = a->pictures.back().get();
    for (uint16_t m : movements) {
        // A number given twice makes one movement, so tests may join lists that overlap.
        if (a->FindMovement(m)) continue;
        std::vector<Movement::FrameSpec> frames;
        for (int i = 0; i < 3; ++i) {
            auto f = std::make_unique<FramePicture>(solid(20, 10, 6));
            f->hotX = 10;
            f->hotY = 10;
            frames.push_back({std::move(f), CPoint{}});
        }
        a->movements.push_back(Movement::Build(m, start, CPoint{}, std::move(frames), start, CPoint{}));
    }
    return a;
}

// The scene starts with one static that stands for the background and has a size but no pixels.
// Pictures that addStatic adds later are sorted in by depth.
inline std::unique_ptr<Scene> emptyScene(uint16_t number) {
    auto s = std::make_unique<Scene>();
    s->number = number;
    auto bg = std::make_unique<ImageObject>();
    bg->picture->width = 1024;
    bg->picture->height = 768;
    s->statics.push_back(std::move(bg));
    return s;
}

// SetUp leaves an empty project; a test then adds its scenes, writes its files and makes scene_
// itself before it sends anything, since send and loops use scene_ unchecked.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plays().clear();
        surface_ = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
        server_.surface = surface_;
        // Seed and test name keep the files of different tests apart: with seed 0 a test called
        // Greets gets talks_0_Greets. The Playlets folder is made with it, as writeFile creates no
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  (join("talks_", ::testing::UnitTest::GetInstance()->random_seed(), "_") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "Playlets");
        server_.folder = folder_.string() + "/";
        ViewportRect = CRect{0, 0, 1023, 767};
        CurrentScene = nullptr;
        gsys_ = std::make_unique<CGsysBase>("/nonexistent/Playlets.gam");
        gsys_->linkGame(&server_);
        gsys_->linkGsys(surface_);
        // The server lends no fonts, so the four text styles get a height of 16 here for layout to
        // reckon with.
        for (int f = 0; f < 4; ++f) gsys_->textStyle(f)->style.height = 16;
        CurrentProject = GameProject::MakeEmpty();
        sys::srand(11);
    }
    void TearDown() override {
        // The scene goes before the global part and the project it works on, and the surface after
        // all three. Queues are kept in a global list, so leftovers are cleared or they would
        // reach the next test.
        scene_.reset();
        gsys_.reset();
        CurrentProject.reset();
        CurrentScene = nullptr;
        RunningQueues.Clear();
        ogDestroyScreen(surface_);
        sys::flushProfileCache("");
        std::error_code ec;
        // With an error code given, a folder that cannot be removed does not throw out of the
        // teardown.
        std::filesystem::remove_all(folder_, ec);
    }

    // The template scene's pictures that the windows and the card draw or copy.
    void addTemplate(const std::vector<std::pair<uint16_t, CPoint>>& extra) {
        auto t = emptyScene(77);
        addStatic(*t, 378, 40, 36);
        addStatic(*t, 306, 60, 32);
        addStatic(*t, 297, 32, 32);
        addStatic(*t, 298, 32, 32);
        addStatic(*t, 561, 24, 24);
        // The point carries a size here: x is the width and y the height.
        for (auto [id, size] : extra) addStatic(*t, id, size.x, size.y);
        CurrentProject->AddEntry(std::move(t));
    }
    void writeFile(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the cache is dropped. Without that drop a file written twice could still be
        // read with its old content.
        std::ofstream(folder_ / "Playlets" / name) << text;
        sys::flushProfileCache("");
    }

    void send(int32_t code, int32_t x = 0, int32_t y = 0) {
        GameMessage m = clientMessage(code, x, y);
        scene_->dispatch(&m);
    }
    void loops(int n) {
        // Stops once the scene has asked to leave, so fewer than n pulses may run.
        for (int i = 0; i < n && scene_->requestedProcess() == 0; ++i) send(LOOP);
    }
    void click(int32_t x, int32_t y) {
        // The pointer is moved first so that the scene knows what lies under it before the button
        // goes down; the release completes the click at the same point.
        send(MSG_MOUSE_MOVE, x, y);
        send(MSG_LEFT_BUTTON, x, y);
        send(MSG_LEFT_BUTTON_UP, x, y);
    }

    Server server_;
    OgSurface* surface_ = nullptr;
    std::filesystem::path folder_;
    std::unique_ptr<CGsysBase> gsys_;
    std::unique_ptr<CGameScene> scene_;
};

} // namespace talktest
