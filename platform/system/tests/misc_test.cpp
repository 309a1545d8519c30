// The shared random generator, Windows-1252, the shell helpers and the message box line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sys/shell.h"
#include "sys/text1252.h"
#include "sys/time.h"
#include "sys/window.h"

using namespace sys;
namespace fs = std::filesystem;

namespace {

// Checks small system services against fixed answers: the random sequence, conversion between
// Windows-1252 and UTF-8, folder lookup, program launch and error output. The shell tests share a
// fixture that builds a throwaway folder tree and points HOME, and where needed PATH, into it, so
// lookups land there; its teardown puts both variables back. The generator keeps its state for the
// whole process, so the first ten expected values hold only while nothing else has drawn or seeded
// before.
TEST(Rand, ClassicSequenceFromTheDefaultAndAGivenSeed) {
    const int fromOne[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int v : fromOne) EXPECT_EQ(sys::rand(), v); // seed 1 until someone seeds
    sys::srand(12345);
    EXPECT_EQ(sys::rand(), 21468);
    EXPECT_EQ(sys::rand(), 9988);
    EXPECT_EQ(sys::rand(), 22117);
    sys::srand(7);
    for (int i = 0; i < 100000; ++i) {
        int v = sys::rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RAND_MAXIMUM);
    }
}

TEST(Text1252, RoundTripsEveryAssignedByteAndDropsTheRest) {
    // Byte 0 is left out because a result of 0 is how the lookup reports a byte with no character.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(cp1252ToCodePoint(static_cast<uint8_t>(b)) == 0, unassigned) << b;
        if (unassigned) continue;
        bool ok = false;
        EXPECT_EQ(utf8To1252(cp1252ToUtf8(one), &ok), one) << b;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(cp1252ToUtf8("\x80\x9F\xE9"), "\xE2\x82\xAC\xC5\xB8\xC3\xA9");
    bool ok = true;
    // The literal is split after B6 because the hex escape would otherwise take the following b as
    // another digit.
    EXPECT_EQ(utf8To1252("a\xD0\xB6" "b\xE2\x82", &ok), "ab"); // a letter 1252 lacks, a cut sequence
    EXPECT_FALSE(ok);
    EXPECT_EQ(utf8To1252("\xC0\xAF\xED\xA0\x80x", &ok), "x"); // an overlong slash, a surrogate
    EXPECT_EQ(codePointTo1252(0x20AC), 0x80);
    EXPECT_EQ(codePointTo1252(0x0416), -1);
    for (int c : {int{'a'}, int{'Z'}, 0xC0, 0xE9, 0xFF, 0x8A, 0x9C}) EXPECT_TRUE(isCharAlpha(static_cast<uint8_t>(c))) << c;
    for (int c : {int{'1'}, int{' '}, 0xD7, 0xF7, 0x80, 0xA9}) EXPECT_FALSE(isCharAlpha(static_cast<uint8_t>(c))) << c;
    EXPECT_TRUE(isCharAlphaNumeric('7'));
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tgsys-shell-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root + "/home/Desktop");
        fs::create_directories(root + "/bin");
        fs::create_directories(root + "/elsewhere");
        oldPath = getenv("PATH") ? getenv("PATH") : "";
        oldHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", (root + "/home").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        setenv("HOME", oldHome.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }
    // Puts a script at the front of PATH that prints the given answer. The answer sits inside
    // single quotes in the script, so it must not contain one. PATH is built from the saved value,
    // so repeated calls do not make it longer.
    void fakeUserDir(const std::string& answer) {
        std::string p = root + "/bin/xdg-user-dir";
        std::ofstream(p) << "#!/bin/sh\necho '" << answer << "'\n";
        chmod(p.c_str(), 0755);
        setenv("PATH", (root + "/bin:" + oldPath).c_str(), 1);
    }
    std::string root, oldPath, oldHome;
};

TEST_F(Shell, DesktopFolderAsksTheToolThenFallsBack) {
    fakeUserDir(root + "/elsewhere");
    EXPECT_EQ(desktopFolder(), root + "/elsewhere");
    fakeUserDir(root + "/home"); // unconfigured: the tool names the home folder
    EXPECT_EQ(desktopFolder(), root + "/home/Desktop");
    fakeUserDir(root + "/missing");
    EXPECT_EQ(desktopFolder(), root + "/home/Desktop");
    fs::remove(root + "/home/Desktop");
    EXPECT_EQ(desktopFolder(), "");
}

TEST_F(Shell, SpawnPassesArgumentsUninterpreted) {
    // A shell would split this name and run the commands in it; passed as one argument, it simply
    // becomes a file name.
    std::string odd = root + "/a b;touch pwned $(id) `id`";
    ASSERT_TRUE(spawnDetached({"touch", odd}));
    // The launched program is not waited for, so the test polls for its file for up to 200 times
    // 10 ms, two seconds.
    for (int i = 0; i < 200 && !fs::exists(odd); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(spawnDetached({"no-such-program-here"}));
    EXPECT_FALSE(spawnDetached({}));
}

TEST_F(Shell, UserDataFolderIsMadeUnderTheDataHome) {
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    EXPECT_EQ(userDataFolder(), root + "/data/taigrun");
    EXPECT_TRUE(fs::is_directory(root + "/data/taigrun"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userDataFolder(), root + "/home/.local/share/taigrun");
}

TEST(MessageBox, OneLineOnStderrInUtf8) {
    testing::internal::CaptureStderr();
    // The byte E9 becomes C3 A9 and the newline inside the text becomes a space, so the one
    // newline left ends the report.
    reportMessageBox("Can't open file", "Playlets\\caf\xE9\n.gam");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't open file: Playlets\\caf\xC3\xA9 .gam\n");
}

} // namespace
