// The sound facade and the cursor manager: the mixer's wave volume from Taigrun.ini, playing the
// numbered sounds through a pull device (restart, loop, volume, no device at all), the cursor kind
// stack with the cursors of the table and the arrow in place of an unreadable file, the idle time,
// and the built game folder's sounds and cursors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/cursor_manager.h"
#include "app/game_timer.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "app/resource_tables.h"
#include "app/sound_system.h"
#include "audio/device.h"
#include "interfaces/sonik.h"
#include "library.h"
#include "og/ograf.h"
#include "sound_manager.h"
#include "sys/cursor.h"
#include "sys/profile.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "tg/pack.h"
#include "wav_file.h"

namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

void writeText(const fs::path& p, const std::string& text) { writeBytes(p, std::vector<uint8_t>(text.begin(), text.end())); }

fs::path freshFolder(const char* what) {
    fs::path root = fs::path(testing::TempDir()) / (std::string(what) + "_" + std::to_string(::getpid()) + "_" +
                                                    testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// Samples that never repeat within the sound, so a test sees where playing began.
std::vector<int16_t> ramp(size_t n, int seed) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t((int(i) * 37 + seed * 1000) % 20000 - 10000);
    return s;
}

// The mixer's volume is the process's: every test puts back what it found.
class MixerGuard {
public:
    MixerGuard() {
        if (ISysAudioMixer* m = skGetSysAudioMixer()) m->GetWaveVolume(&saved_);
    }
    ~MixerGuard() {
        if (ISysAudioMixer* m = skGetSysAudioMixer()) m->SetWaveVolume(saved_);
    }

private:
    float saved_ = 1.0f;
};

// A game folder with snd.pak in its data folder, the library on a pull device at 22,050 Hz (so
// what plays arrives sample for sample), the resource manager reading that folder.
class SoundFacade : public ::testing::Test {
protected:
    static constexpr size_t kClickSamples = 2000;
    static constexpr size_t kLoopSamples = 900;

    void SetUp() override {
        sonik::SetDeviceFactory([this]() -> std::unique_ptr<audio::Device> {
            if (noDevice) return nullptr;
            audio::PullConfig config;
            config.rate = 22050;
            auto d = std::make_unique<audio::PullDevice>(config);
            device = d.get();
            return d;
        });
        root = freshFolder("snd");
        click = ramp(kClickSamples, 1);
        loop = ramp(kLoopSamples, 2);
        tg::PackWriter snd;
        snd.add("btn_cmn.wav", snd::encodeWav16(click, 1, 22050), true);   // 16, flags 0
        snd.add("map3_fbk.wav", snd::encodeWav16(loop, 1, 22050), false);  // 6, flags 1: volume control
        snd.add("msg.wav", {'R', 'I', 'F', 'F', 1, 2, 3}, false);           // 19, not a sound
        writeBytes(root / "data" / "snd.pak", snd.build());                 // 17 and the rest are missing
        writeIni("");
        resources = ResourceManager::create();
        resources->readFolders(root.string() + "/", ini);
    }
    void TearDown() override {
        SoundSystem::shutdown();
        ResourceManager::instance(nullptr, true);
        sonik::SetDeviceFactory(nullptr);
        fs::remove_all(root);
    }

    void writeIni(const std::string& settings) {
        writeText(root / "Taigrun.ini", "[folders]\r\n1=data\r\n" + settings);
        sys::flushProfileCache("");
        ini.setPath((root / "Taigrun.ini").string());
    }
    bool start() {
        bool ok = SoundSystem::init(nullptr, ini);
        SoundSystem::setMasterVolume(100); // full volume: the mixer passes samples unchanged
        return ok;
    }
    // The left channel of the next frames.
    std::vector<int16_t> render(size_t frames) {
        std::vector<int16_t> stereo(frames * 2);
        device->render(stereo.data(), uint32_t(frames));
        std::vector<int16_t> left(frames);
        for (size_t i = 0; i < frames; ++i) left[i] = stereo[2 * i];
        return left;
    }

    MixerGuard mixerGuard;
    fs::path root;
    ProfileFile ini;
    ResourceManager* resources = nullptr;
    audio::PullDevice* device = nullptr;
    bool noDevice = false;
    std::vector<int16_t> click, loop;
};

TEST_F(SoundFacade, WaveVolumeComesFromTheSettingsClampedOrStaysWhenMissing) {
    struct Case {
        const char* settings;
        int volume;
    } cases[] = {
        {"[settings]\r\nwave_vol=150\r\n", 100},
        {"[settings]\r\nwave_vol=-5\r\n", 0},
        {"[settings]\r\nwave_vol=37\r\n", 37},
        {"[settings]\r\nWAVE_VOL = 64\r\n", 64},
        {"[settings]\r\nsafe_cur=1\r\n", 42}, // no key: the volume the mixer had
        {"", 42},
    };
    for (const Case& c : cases) {
        skGetSysAudioMixer()->SetWaveVolume(0.42f);
        writeIni(c.settings);
        ASSERT_TRUE(SoundSystem::init(nullptr, ini));
        ASSERT_TRUE(SoundSystem::available());
        EXPECT_EQ(SoundSystem::masterVolume(), c.volume) << c.settings;
        SoundSystem::shutdown();
    }
    ASSERT_TRUE(start());
    SoundSystem::setMasterVolume(250);
    EXPECT_EQ(SoundSystem::masterVolume(), 100);
    SoundSystem::setMasterVolume(-1);
    EXPECT_EQ(SoundSystem::masterVolume(), 0);
}

TEST_F(SoundFacade, PlayWithRestartStartsAgainFromTheBeginning) {
    ASSERT_TRUE(start());
    ASSERT_EQ(SoundSystem::play(16, false), 1);
    auto first = render(300);
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], click[i]) << i;

    // Without restart a playing sound goes on where it is.
    ASSERT_EQ(SoundSystem::play(16, false), 1);
    EXPECT_EQ(render(1)[0], click[300]);

    ASSERT_EQ(SoundSystem::play(16, true), 1);
    auto again = render(300);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i], click[i]) << i;
    EXPECT_TRUE(SoundSystem::isPlaying(16));

    // Once to its end, then silence.
    render(kClickSamples);
    EXPECT_FALSE(SoundSystem::isPlaying(16));
    // One cached sound for all those calls.
    EXPECT_TRUE(resources->sounds().contains(16));
}

TEST_F(SoundFacade, LoopedAmbienceWrapsAndFollowsItsVolume) {
    ASSERT_TRUE(start());
    ASSERT_EQ(SoundSystem::playLooped(6), 1);
    auto out = render(kLoopSamples + 100);
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(out[kLoopSamples + i], loop[i]) << i;
    // The ambience keeps calling playLooped every frame: the sound goes on, it does not restart.
    SoundSystem::playLooped(6);
    EXPECT_EQ(render(1)[0], loop[100]);

    ASSERT_EQ(SoundSystem::setVolume(6, 0.0f), 1);
    for (int16_t v : render(200)) ASSERT_EQ(v, 0);
    EXPECT_TRUE(SoundSystem::isPlaying(6));
    SoundSystem::stop(6);
    EXPECT_FALSE(SoundSystem::isPlaying(6));
    SoundSystem::setVolume(6, 1.0f);
    for (int16_t v : render(200)) ASSERT_EQ(v, 0);
}

TEST_F(SoundFacade, MissingOrBrokenSoundsAndUnknownIdsDoNothing) {
    ASSERT_TRUE(start());
    for (int id : {17, 19, 25, -1, 1000}) {
        EXPECT_EQ(SoundSystem::play(id, true), 0) << id;
        EXPECT_EQ(SoundSystem::playLooped(id), 0) << id;
        EXPECT_FALSE(SoundSystem::isPlaying(id)) << id;
        SoundSystem::stop(id);
        SoundSystem::setVolume(id, 0.5f);
    }
    for (int16_t v : render(100)) ASSERT_EQ(v, 0);
    EXPECT_EQ(resources->loadSound("nothing.wav", 0), nullptr);
    EXPECT_EQ(SoundSystem::createSoundFromData(nullptr, 10, 0), nullptr);
}

TEST_F(SoundFacade, WithoutADeviceTheGameIsSilentAndLoadsNothing) {
    noDevice = true;
    skGetSysAudioMixer()->SetWaveVolume(0.42f);
    writeIni("[settings]\r\nwave_vol=90\r\n");
    EXPECT_TRUE(SoundSystem::init(nullptr, ini));
    EXPECT_FALSE(SoundSystem::available());
    EXPECT_EQ(SoundSystem::play(16, true), 0);
    EXPECT_EQ(SoundSystem::playLooped(6), 0);
    EXPECT_FALSE(SoundSystem::isPlaying(16));
    EXPECT_EQ(SoundSystem::masterVolume(), 0);
    EXPECT_EQ(resources->getSound(16), nullptr);
    EXPECT_FALSE(resources->sounds().contains(16));
    EXPECT_EQ(resources->loadSound("btn_cmn.wav", 0), nullptr);
    EXPECT_EQ(SoundSystem::createSoundFromData(click.data(), 100, 0), nullptr);
    // The wave volume of the process was left alone.
    float v = 0;
    skGetSysAudioMixer()->GetWaveVolume(&v);
    EXPECT_NEAR(v, 0.42f, 0.01f);
}

TEST_F(SoundFacade, ShutdownLetsTheCachedSoundsGoBeforeTheManager) {
    ASSERT_TRUE(start());
    SoundSystem::play(16, false);
    SoundSystem::playLooped(6);
    ASSERT_EQ(resources->sounds().references(16), 1);
    SoundSystem::shutdown();
    EXPECT_EQ(sonik::SoundManager::Instance(), nullptr);
    EXPECT_FALSE(resources->sounds().contains(16));
    EXPECT_FALSE(resources->sounds().contains(6));
    EXPECT_EQ(SoundSystem::play(16, true), 0);
    // A later start makes a new manager that plays again.
    ASSERT_TRUE(start());
    EXPECT_EQ(SoundSystem::play(16, false), 1);
    EXPECT_EQ(render(1)[0], click[0]);
    // The resource manager going first is the order of the shut-down step.
    ResourceManager::instance(nullptr, true);
    resources = nullptr;
    SoundSystem::shutdown();
}

// A .cur file of one 16 x 16 image of 32 bits whose hot spot (id, id) tells which file it was.
std::vector<uint8_t> curFile(int id) {
    std::vector<uint8_t> out;
    auto put16 = [&out](uint32_t x) {
        out.push_back(uint8_t(x));
        out.push_back(uint8_t(x >> 8));
    };
    auto put32 = [&](uint32_t x) {
        put16(x & 0xFFFF);
        put16(x >> 16);
    };
    const uint32_t w = 16, mask = 4 * w;
    put16(0), put16(2), put16(1);
    out.insert(out.end(), {uint8_t(w), uint8_t(w), 0, 0});
    put16(uint32_t(id)), put16(uint32_t(id));
    put32(40 + w * w * 4 + mask), put32(22);
    put32(40), put32(w), put32(2 * w), put16(1), put16(32), put32(0), put32(w * w * 4 + mask);
    for (int i = 0; i < 4; ++i) put32(0);
    for (uint32_t i = 0; i < w * w; ++i) out.insert(out.end(), {0x20, uint8_t(id * 20), 0xF0, 0xFF});
    out.insert(out.end(), mask, 0);
    return out;
}

// The cursors folder of a game with two cursors that cannot be shown: dir4.cur is missing and
// scrl_u.cur is not a cursor.
class Cursors : public ::testing::Test {
protected:
    void SetUp() override {
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        root = freshFolder("cur");
        for (const CursorRow* r = kCursorTable; r->id != -1; ++r)
            if (r->id != 7) writeBytes(root / "cursors" / r->file, curFile(r->id));
        writeText(root / "cursors" / "scrl_u.cur", "not a cursor");
        writeText(root / "Taigrun.ini", "[folders]\r\n2=cursors\r\n");
        sys::flushProfileCache("");
        ini.setPath((root / "Taigrun.ini").string());
        ResourceManager::create()->readFolders(root.string() + "/", ini);
        sys::WindowClass wc;
        wc.name = "cursor_test";
        wc.proc = [](sys::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) { return sys::defWindowProc(w, m, wp, lp); };
        sys::registerClass(wc);
        sys::WindowParams params;
        params.className = "cursor_test";
        window = sys::createWindow(params);
        CursorManager::init();
    }
    void TearDown() override {
        CursorManager::shutdown();
        ResourceManager::instance(nullptr, true);
        GameTimer::instance(nullptr, true);
        if (window) sys::destroyWindow(window);
        sys::script::reset();
        fs::remove_all(root);
    }
    // The id of the shown cursor (its hot spot), -2 for the system arrow.
    int shownCursor() {
        sys::Cursor* c = sys::currentCursor();
        if (!c) return -3;
        if (c == sys::arrowCursor()) return -2;
        sys::CursorInfo info;
        return sys::cursorInfo(c, info) ? info.hotX : -4;
    }

    fs::path root;
    ProfileFile ini;
    sys::Window* window = nullptr;
};

TEST_F(Cursors, InitShowsTheArrowInTheMiddleOfTheScreen) {
    EXPECT_EQ(CursorManager::currentKind(), 0);
    EXPECT_EQ(CursorManager::stackDepth(), 1u);
    EXPECT_EQ(shownCursor(), 5);
    EXPECT_EQ(CursorManager::pointerPosition(), (Point{512, 384}));
    int x = 0, y = 0;
    ASSERT_TRUE(sys::getCursorPos(x, y));
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    // The system cursor is visible: one hide makes the count negative at most once.
    CursorManager::hideCursor();
    EXPECT_EQ(sys::showCursor(true), 0);
    CursorManager::showCursor();
    EXPECT_GE(sys::showCursor(false), 0);
    sys::showCursor(true);
    // Popping the -1 beneath the arrow only records it; a further pop does nothing.
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), -1);
    EXPECT_EQ(shownCursor(), 5);
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), -1);
}

TEST_F(Cursors, EveryKindShowsTheCursorOfTheTableOrTheArrow) {
    // Kind to the cursor file's id; 7 (dir4.cur, missing) and 0 (scrl_u.cur, unreadable) show the
    // system arrow rather than no pointer.
    const int shown[] = {5, 6, -2, -2, 1, 2, 3, 4, 8};
    for (int kind = 8; kind >= 0; --kind) {
        CursorManager::setKind(kind, false);
        EXPECT_EQ(shownCursor(), shown[kind]) << kind;
        EXPECT_EQ(CursorManager::currentKind(), kind);
    }
}

TEST_F(Cursors, PushAndPopComeBackToThePreviousKindAndCursor) {
    CursorManager::setKind(CursorManager::kScrollLeft, true);
    CursorManager::setKind(CursorManager::kWait, true);
    EXPECT_EQ(shownCursor(), 6);
    EXPECT_EQ(CursorManager::stackDepth(), 3u);
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kScrollLeft);
    EXPECT_EQ(shownCursor(), 2);
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), 0);
    EXPECT_EQ(shownCursor(), 5);
    // The same kind again is pushed but changes nothing.
    CursorManager::setKind(0, true);
    EXPECT_EQ(CursorManager::stackDepth(), 2u);
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), 0);
}

TEST_F(Cursors, SceneKindNineKeepsTheCursorShownBeforeIt) {
    // The scenes host pushes 9 and then the wait cursor, and pops both at the scene's end.
    CursorManager::setKind(CursorManager::kFinger, true);
    CursorManager::setKind(CursorManager::kScene, true);
    EXPECT_EQ(CursorManager::currentKind(), 9);
    EXPECT_EQ(shownCursor(), 8);
    CursorManager::setKind(CursorManager::kWait, true);
    EXPECT_EQ(shownCursor(), 6);
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), 9);
    EXPECT_EQ(shownCursor(), 6);
    CursorManager::popKind();
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kFinger);
    EXPECT_EQ(shownCursor(), 8);
    CursorManager::setKind(42, false);
    EXPECT_EQ(shownCursor(), 8);
}

// The game started on the scripted back end: the start-up's wait cursor is gone, and the pointer
// input that the dispatcher records is what the idle time counts from.
class GameCursor : public ::testing::Test {
protected:
    void SetUp() override {
        sonik::SetDeviceFactory([]() -> std::unique_ptr<audio::Device> { return std::make_unique<audio::PullDevice>(); });
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
    }
    void TearDown() override {
        app->shutdown();
        app.reset();
        sonik::SetDeviceFactory(nullptr);
    }
    bool dispatch(uint32_t message, int x, int y) {
        return app->dispatcher()->dispatch(message, 0, sys::makeLParam(x, y));
    }
    void frame(uint64_t ms) {
        sys::script::advanceTime(ms);
        app->frameStep();
    }
    MixerGuard mixerGuard;
    std::unique_ptr<GameApplication> app;
};

TEST_F(GameCursor, StartUpEndsWithTheArrowAndASoundManager) {
    EXPECT_EQ(CursorManager::currentKind(), 0);
    EXPECT_EQ(CursorManager::stackDepth(), 1u);
    EXPECT_TRUE(SoundSystem::available());
    app->shutdown();
    EXPECT_FALSE(SoundSystem::available());
    EXPECT_EQ(sonik::SoundManager::Instance(), nullptr);
    EXPECT_EQ(CursorManager::currentKind(), -1);
    EXPECT_EQ(CursorManager::stackDepth(), 0u);
}

TEST_F(GameCursor, IdleTimeIsZeroAfterMouseInputAndGrowsOnlyWithFrames) {
    frame(16);
    dispatch(sys::WM_MOUSEMOVE, 100, 200);
    EXPECT_EQ(CursorManager::pointerPosition(), (Point{100, 200}));
    EXPECT_FLOAT_EQ(CursorManager::idleSeconds(), 0.0f);
    sys::script::advanceTime(400); // time passes, but no frame has read it
    EXPECT_FLOAT_EQ(CursorManager::idleSeconds(), 0.0f);
    frame(100);
    // The 400 and 100 ms, and the 16 ms for which the first frame's presentation waited.
    EXPECT_NEAR(CursorManager::idleSeconds(), 0.516f, 0.002f);
    // A key is not pointer input; a release that nobody captured is not either.
    app->dispatcher()->dispatch(sys::WM_KEYDOWN, 'A', 0);
    dispatch(sys::WM_LBUTTONUP, 300, 300);
    EXPECT_NEAR(CursorManager::idleSeconds(), 0.516f, 0.002f);
    EXPECT_EQ(CursorManager::pointerPosition(), (Point{100, 200}));
    dispatch(sys::WM_LBUTTONDOWN, 7, 8);
    EXPECT_FLOAT_EQ(CursorManager::idleSeconds(), 0.0f);
    EXPECT_EQ(CursorManager::pointerPosition(), (Point{7, 8}));
}

// ---- the built game folder ----

struct Wave {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

bool readBuiltSound(OgPack* pack, const char* file, Wave& out) {
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!ogReadEntry(pack, ogFindEntry(pack, file), &data, &size)) return false;
    snd::Pcm pcm;
    bool ok = snd::decodeWav(data, size, pcm);
    // The format as the file states it: 16-bit PCM is what the library expects of every sound.
    ok = ok && size >= 36 && data[20] == 1 && data[34] == 16;
    ogFree(data);
    if (!ok) return false;
    out.channels = pcm.channels;
    out.rate = pcm.rate;
    out.bits = 16;
    for (float v : pcm.samples) out.samples.push_back(int16_t(std::lrint(v * 32768.0f)));
    return true;
}

TEST(BuiltGame, EverySoundOfTheTableLoadsAndPlays) {
    MixerGuard guard;
    audio::PullDevice* device = nullptr;
    sonik::SetDeviceFactory([&device]() -> std::unique_ptr<audio::Device> {
        audio::PullConfig config;
        config.rate = 22050;
        auto d = std::make_unique<audio::PullDevice>(config);
        device = d.get();
        return d;
    });
    ResourceManager* resources = ResourceManager::create();
    resources->searchPath().addFolder(TAIGRUN_GAME_DIR "/data");
    ASSERT_TRUE(SoundSystem::init(nullptr, ProfileFile()));
    SoundSystem::setMasterVolume(100);
    OgPack* pack = resources->findPack("snd.pak");
    ASSERT_NE(pack, nullptr);
    for (const SoundRow* row = kSoundTable; row->id != -1; ++row) {
        SCOPED_TRACE(row->file);
        Wave w;
        ASSERT_TRUE(readBuiltSound(pack, row->file, w));
        EXPECT_EQ(w.rate, 22050);
        const size_t frames = w.samples.size() / size_t(w.channels);
        const float seconds = float(frames) / 22050.0f;
        if (row->flags & 1) {
            // An ambience loop: stereo, long enough not to be heard repeating at once, and its end
            // runs into its start as smoothly as any two neighbouring samples do.
            EXPECT_EQ(w.channels, 2);
            EXPECT_GE(seconds, 5.0f);
            for (int c = 0; c < w.channels; ++c) {
                double sum = 0;
                for (size_t i = 1; i < frames; ++i) {
                    double d = w.samples[i * 2 + size_t(c)] - w.samples[(i - 1) * 2 + size_t(c)];
                    sum += d * d;
                }
                double typical = std::sqrt(sum / double(frames - 1));
                double seam = std::fabs(double(w.samples[size_t(c)]) - w.samples[(frames - 1) * 2 + size_t(c)]);
                EXPECT_LT(seam, 3.0 * typical) << "channel " << c;
            }
        } else {
            // A spot sound, click or voice: short, starting and ending at silence.
            EXPECT_EQ(w.channels, 1);
            EXPECT_LT(seconds, 6.0f);
            EXPECT_LT(std::abs(w.samples.front()), 600);
            EXPECT_LT(std::abs(w.samples.back()), 100);
        }
        int16_t loudest = 0;
        for (int16_t s : w.samples) loudest = std::max<int16_t>(loudest, int16_t(std::abs(std::max<int>(s, -32767))));
        EXPECT_GT(loudest, 3000); // audible
        EXPECT_LT(loudest, 32000); // and not clipped

        // Through the library: the cached sound plays and is heard.
        ASSERT_EQ(SoundSystem::play(row->id, true), 1);
        std::vector<int16_t> out(2 * 22050 / 2);
        device->render(out.data(), uint32_t(out.size() / 2));
        int heard = 0;
        for (int16_t s : out) heard = std::max(heard, std::abs(int(s)));
        EXPECT_GT(heard, 300);
        SoundSystem::stop(row->id);
    }
    ResourceManager::instance(nullptr, true);
    SoundSystem::shutdown();
    sonik::SetDeviceFactory(nullptr);
}

TEST(BuiltGame, EveryCursorOfTheTableLoadsWithItsHotSpot) {
    struct Expect {
        const char* file;
        int hotX, hotY;
    } cursors[] = {
        {"scrl_u.cur", 16, 1},  {"scrl_d.cur", 16, 30}, {"scrl_l.cur", 1, 16},  {"scrl_r.cur", 30, 16},
        {"area_s.cur", 16, 16}, {"arrow.cur", 1, 1},    {"wait.cur", 15, 15},   {"dir4.cur", 16, 16},
        {"upfinger.cur", 11, 1},
    };
    ASSERT_EQ(std::size(cursors), 9u);
    for (const Expect& e : cursors) {
        SCOPED_TRACE(e.file);
        ASSERT_NE(findCursorRow(int(&e - cursors)), nullptr);
        EXPECT_STREQ(findCursorRow(int(&e - cursors))->file, e.file);
        sys::Cursor* c = sys::loadCursorFromFile(std::string(TAIGRUN_GAME_DIR "/cursors/") + e.file);
        ASSERT_NE(c, nullptr);
        sys::CursorInfo info;
        ASSERT_TRUE(sys::cursorInfo(c, info));
        EXPECT_EQ(info.width, 32);
        EXPECT_EQ(info.height, 32);
        EXPECT_EQ(info.hotX, e.hotX);
        EXPECT_EQ(info.hotY, e.hotY);
        sys::destroyCursor(c);
    }
}

} // namespace
