// Paths, files, mappings and the single-instance lock.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "sys/files.h"

using namespace sys;
namespace fs = std::filesystem;

namespace {

// Checks path lookup, file access, mappings, the instance lock and file replacement on a real
// folder tree. The fixture makes a fresh temporary root for each test, fills it with names in
// mixed case and removes it afterwards, so tests may change or delete what they find. Tests spell
// paths with other case or backslashes and compare the outcome with what std::filesystem and plain
// streams see. gfx.pak and GFX.PAK stand side by side with different contents, which needs a file
// system that tells case apart.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tgsys-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        // The program folder in mixed case, and data in lower case.
        fs::create_directories(root + "/Game Dir/Playlets");
        fs::create_directories(root + "/Game Dir/save");
        std::ofstream(root + "/Game Dir/Taigrun.ini") << "[a]\n";
        std::ofstream(root + "/Game Dir/Playlets/playlets.gam") << "x";
        std::ofstream(root + "/Game Dir/gfx.pak") << "abc";
        std::ofstream(root + "/Game Dir/GFX.PAK") << "other";
    }
    void TearDown() override { fs::remove_all(root); }
    std::string root;
};

TEST_F(Files, ResolvePathMatchesEachComponentWithoutRegardToCase) {
    std::string g = root + "/Game Dir";
    // The same folder spelt with backslashes throughout, the form many cases below start from.
    std::string win = g;
    for (char& c : win)
        if (c == '/') c = '\\';
    struct Case {
        std::string in, out;
    };
    // A component is matched against what is on disk, and one that is not found keeps its
    // spelling: /SAVE/slot01.sav becomes /save/slot01.sav, its folder corrected and its file name
    // untouched. Gfx.Pak fits two files equally well, so the order in which the folder lists them
    // must not decide.
    const Case cases[] = {
        {win + "\\Taigrun.ini", g + "/Taigrun.ini"},               // backslashes
        {win + "\\TAIGRUN.INI", g + "/Taigrun.ini"},               // case
        {g + "/playlets\\Playlets.gam", g + "/Playlets/playlets.gam"},
        {g + "/gfx.pak", g + "/gfx.pak"},                          // an exact match wins
        {g + "/Gfx.Pak", g + "/GFX.PAK"},                          // else a stable choice
        {g + "/SAVE/slot01.sav", g + "/save/slot01.sav"},          // a new file under its written name
        {g + "/New Folder/X.ini", g + "/New Folder/X.ini"},        // missing parts kept as written
        {root + "/GAME DIR/Playlets/", g + "/Playlets/"},          // the program folder's own case kept on disk
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(resolvePath(c.in), c.out) << c.in;

    EXPECT_TRUE(fileExists(win + "\\taigrun.ini"));
    // The folder is there under another case, but a folder does not count as a file.
    EXPECT_FALSE(fileExists(win + "\\playlets"));
    EXPECT_TRUE(folderExists(win + "\\PLAYLETS\\"));
    EXPECT_FALSE(folderExists(win + "\\none"));
}

TEST_F(Files, FoldersRenamesAndRemovals) {
    std::string g = root + "/Game Dir";
    EXPECT_TRUE(createFolder(g + "\\Save\\Sub")); // parent resolved, new part as written
    EXPECT_TRUE(fs::is_directory(g + "/save/Sub"));
    // Matches Sub from the line before; an existing folder counts as success.
    EXPECT_TRUE(createFolder(g + "/save/sub")); // there already
    std::ofstream(g + "/save/tmp.sav") << "new";
    EXPECT_TRUE(renameFile(g + "/SAVE/tmp.sav", g + "/save/slot01.sav"));
    // The target already holds "[a]" from SetUp, so reading "new" below shows that the content was
    // replaced.
    EXPECT_TRUE(renameFile(g + "/SAVE/slot01.sav", g + "/Taigrun.ini")); // replaces
    std::ifstream in(g + "/Taigrun.ini");
    std::string s;
    in >> s;
    EXPECT_EQ(s, "new");
    EXPECT_TRUE(removeFile(g + "\\TAIGRUN.ini"));
    // The first call took the file away, so the same name now fails.
    EXPECT_FALSE(removeFile(g + "\\TAIGRUN.ini"));
}

TEST_F(Files, FileReadsWritesAndSizes) {
    std::string p = root + "/Game Dir/SAVE/slot02.sav";
    File f;
    EXPECT_FALSE(f.open(p, FILE_READ, false)); // must exist without createAlways
    ASSERT_TRUE(f.open(p, FILE_WRITE, true));
    EXPECT_EQ(f.write("hello", 5), 5u);
    EXPECT_TRUE(f.flush());
    EXPECT_EQ(f.size(), 5);
    f.close();
    EXPECT_FALSE(f.isOpen());
    // Writing after close reports 0 bytes.
    EXPECT_EQ(f.write("x", 1), 0u);
    ASSERT_TRUE(f.open(root + "/game dir/save/SLOT02.SAV", FILE_READ, false));
    // Zeroed and larger than the file, so the 5 bytes read are followed by a terminator for the
    // string comparison.
    char buf[16] = {};
    EXPECT_EQ(f.read(buf, sizeof buf), 5u); // a short read gives what there is
    EXPECT_STREQ(buf, "hello");
    // Opening a folder for reading succeeds at the system level on Linux, so it has to be refused
    // on purpose.
    EXPECT_FALSE(File().open(root, FILE_READ, false)); // a folder is no file
}

TEST_F(Files, MappingGivesTheWholeFileAndRefusesEmptyOnes) {
    FileMapping m;
    ASSERT_TRUE(m.open(root + "\\game dir\\gfx.pak"));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(std::memcmp(m.data(), "abc", 3), 0);
    // Close must clear pointer and size together, so no caller sees a length without data.
    m.close();
    EXPECT_EQ(m.data(), nullptr);
    EXPECT_EQ(m.size(), 0u);
    std::ofstream(root + "/empty.bin");
    // The system cannot map zero bytes, so an empty file gives no mapping even though it exists.
    EXPECT_FALSE(m.open(root + "/empty.bin"));
    EXPECT_FALSE(m.open(root + "/missing.bin"));
    EXPECT_FALSE(m.open(root));
}

TEST_F(Files, InstanceLockIsHeldAgainstASecondProcess) {
    // Set before the first lock and the forks, so parent and children see the same runtime folder.
    // It is the test's own folder, which goes away with the rest.
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    // The process id keeps two runs of this test at the same time from meeting on one name.
    std::string name = "TAIGRUN_TEST_" + std::to_string(getpid());
    {
        InstanceLock first(name);
        ASSERT_TRUE(first.valid());
        EXPECT_FALSE(first.alreadyRunning());
        // The lock must hold between processes, so a child tries it while the parent still holds
        // first. The child answers through its exit status, 0 meaning that it saw the parent's
        // lock.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstanceLock second(name);
            // _exit runs no destructors and never returns to the test framework; otherwise the
            // child would go on with the parent's test and remove the shared folder in TearDown.
            _exit(second.alreadyRunning() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended by itself and was not killed by
        // a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process did not see the first";
    }
    // Released with the first one.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock again(name);
        // The child must both get a lock and find nobody else holding it; valid() alone would not
        // show that the first was released.
        _exit(again.valid() && !again.alreadyRunning() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(Files, ModuleFileNameUsesBackslashesAndResolvesBack) {
    std::string m = moduleFileName();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0], '\\');
    EXPECT_EQ(m.find('/'), std::string::npos);
    EXPECT_TRUE(fileExists(m));
    // /proc/self/exe is a link to the running program, which gives the real path without relying
    // on the code under test.
    EXPECT_EQ(resolvePath(m), fs::canonical("/proc/self/exe").string());
}

} // namespace

namespace {
// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// Whatever stands at the temporary name (a link planted to another file, a link to nothing, a
// stale file), the write goes to a new file and the link's target is never written.
TEST_F(Files, ReplacingFileNeverWritesThroughWhatStandsAtTheTemporaryName) {
    const std::string target = root + "/Game Dir/save/slot1.sav";
    const std::string victim = root + "/victim";
    struct Case {
        const char* what;
        void (*plant)(const std::string& temp, const std::string& victim);
    } cases[] = {
        {"a link to another file", [](const std::string& t, const std::string& v) { fs::create_symlink(v, t); }},
        {"a link to nothing", [](const std::string& t, const std::string&) { fs::create_symlink("/nonexistent/x", t); }},
        {"a stale file", [](const std::string& t, const std::string&) { std::ofstream(t) << "stale"; }},
        {"a hard link", [](const std::string& t, const std::string& v) { fs::create_hard_link(v, t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew on each pass, so a case does not depend on what the one
        // before left behind.
        std::ofstream(victim) << "precious";
        std::ofstream(target) << "old save";
        // Must be the name the writer itself uses. Planting also needs it to be free, which the
        // check at the end of the pass confirms for the next case.
        c.plant(target + ".tmp", victim);
        EXPECT_TRUE(writeWholeFile(target, "new save", 8));
        EXPECT_EQ(slurp(target), "new save");
        // For the hard link this shows that the old file was not opened and truncated: both names
        // share one content, so the victim would have changed too.
        EXPECT_EQ(slurp(victim), "precious");
        // symlink_status looks at the link itself. Plain exists follows it and would call a link
        // to nothing absent, hiding one left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".tmp")));
        EXPECT_FALSE(fs::is_symlink(target));
    }
}

TEST_F(Files, ReplacingFileKeepsTheOldFileUntilCommitAndRefusesOtherKindsOfTarget) {
    const std::string target = root + "/Game Dir/score.ini";
    std::ofstream(target) << "old";
    {
        ReplacingFile f(target);
        ASSERT_TRUE(f.isOpen());
        EXPECT_TRUE(f.write("new", 3));
        // What has been written so far stays out of the target until the commit.
        EXPECT_EQ(slurp(target), "old");
    } // not committed: dropped
    EXPECT_EQ(slurp(target), "old");
    EXPECT_FALSE(fs::exists(target + ".tmp"));

    // A folder at the temporary name cannot be removed: the write fails, the old file stays.
    fs::create_directory(target + ".tmp");
    EXPECT_FALSE(writeWholeFile(target, "new", 3));
    EXPECT_EQ(slurp(target), "old");
    fs::remove(target + ".tmp");

    // A device and a folder: replacing either by a plain file would destroy something that is not
    // a save, so opening fails and error() tells why.
    for (const char* other : {"/dev/null", "/tmp"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(isPlainFileOrAbsent(other));
        ReplacingFile f(other);
        EXPECT_FALSE(f.isOpen());
        EXPECT_NE(f.error(), 0);
    }
    EXPECT_TRUE(isPlainFileOrAbsent(target));
    // An absent target is fine, since a first save has nothing to replace.
    EXPECT_TRUE(isPlainFileOrAbsent(root + "/nothing"));
}
