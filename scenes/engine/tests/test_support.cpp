/*
 * Gives a test its own folder and a known engine state, and takes both away again. SetUp resets
 * the engine's globals, makes a fresh folder current and sets a 1024 x 768 memory surface as the
 * draw target. useFixture and selectPalette put files in that folder, so they need SetUp first.
 * TearDown frees the project before the surface and leaves the folder before deleting it.
 */
#include "test_support.h"

#include "playlets/hero_table.h"
#include "playlets/picture_packing.h"

namespace enginetest {

// A null picture gives no rows.
std::vector<Bytes> indices(const OgPictureHeader* d) {
    std::vector<Bytes> rows;
    for (int y = 0; d && y < d->height; ++y) {
        Bytes row;
        for (int x = 0; x < d->width; ++x) row.push_back(uint8_t(playlets::GetPictureIndex(d, x, y)));
        rows.push_back(row);
    }
    return rows;
}

void EngineTest::SetUp() {
    using namespace playlets;
    messages().clear();
    SetMessageReporter(recordMessage);
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep runs at the same time apart; a folder left under the
    // same name is removed first.
    folder_ = std::filesystem::temp_directory_path() /
              ("engine_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    screen_.surface = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
    SetDrawTarget(&screen_);
    ViewportRect = CRect{0, 0, 1023, 767};
    PaletteTable = nullptr;
    CurrentPack = nullptr;
    CurrentScene = nullptr;
    ProjectVersion = 8;
    AoCellSize = 8;
    ScrollStep = 10;
    UsePacks = 1;
    SoundOn = 1;
    VerboseLog = 0;
    PartReaders = ScenePartReaders{};
    ContinueWaitingQueue = nullptr;
    Heroes = HeroTable{};
}

void EngineTest::TearDown() {
    using namespace playlets;
    CurrentProject.reset();
    CurrentScene = nullptr;
    ogClosePack(CurrentPack);
    CurrentPack = nullptr;
    PaletteTable = nullptr;
    FreeOwnPaletteTable();
    palette_.reset();
    SetDrawTarget(nullptr);
    ogDestroyScreen(screen_.surface);
    SetMessageReporter(nullptr);
    std::filesystem::current_path(previous_);
    std::error_code ec;
    // With the error code, a folder that cannot be removed does not throw.
    std::filesystem::remove_all(folder_, ec);
}

void EngineTest::useFixture(const std::string& name) {
    const std::filesystem::path from = std::filesystem::path(PLAYLETS_FIXTURES) / name;
    for (const auto& e : std::filesystem::directory_iterator(from))
        std::filesystem::copy(e.path(), folder_ / e.path().filename(),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}

void EngineTest::selectPalette(std::initializer_list<std::pair<int, uint32_t>> entries) {
    writeFileBytes("test.col", paletteBytes(entries));
    palette_ = std::make_unique<playlets::PaletteFile>("test.col");
    // SetQIBPalette gets a plain pointer, so palette_ keeps the palette alive until TearDown.
    playlets::SetQIBPalette(palette_.get());
}

} // namespace enginetest
