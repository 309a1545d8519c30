// The recording file: a recording reads back into what the replay gives the game, and a line it
// cannot read is named by its number.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sys/winconst.h"
#include "tape_format.h"

using namespace sys::detail;

namespace {

bool read(const std::string& text, TapeRecording& rec, std::string& error) {
    std::istringstream in(text);
    return readTapeRecording(in, rec, error);
}

} // namespace

TEST(TapeFormat, ReadsTheSampleRecording) {
    // TAPE_CORPUS is a folder given by the build. If the file cannot be opened the stream yields
    // no text, and the ASSERT below stops the test before anything is indexed.
    std::ifstream in(std::string(TAPE_CORPUS) + "/small.txt");
    TapeRecording rec;
    std::string error;
    ASSERT_TRUE(readTapeRecording(in, rec, error)) << error;
    EXPECT_EQ(rec.clockMs, 2183561u);
    ASSERT_EQ(rec.seeds.size(), 1u);
    EXPECT_EQ(rec.seeds[0], 2183561u);
    ASSERT_EQ(rec.messages.size(), 5u);
    EXPECT_EQ(rec.messages[0].message, sys::WM_MOUSEMOVE);
    EXPECT_EQ(rec.messages[0].lParam, sys::makeLParam(512, 384));
    EXPECT_EQ(rec.messages[1].frame, 115u);
    EXPECT_EQ(rec.messages[1].message, sys::WM_KEYDOWN);
    EXPECT_EQ(rec.messages[1].wParam, 32u);
    // As 32 bits this is 0xC0390001, a long parameter with the key release bit set, so the reader
    // must accept negative values.
    EXPECT_EQ(rec.messages[3].lParam, -1070006271);
    EXPECT_EQ(rec.messages[4].message, sys::WM_MOUSEWHEEL);
    // This is 0xFF880000, a wheel delta of -120 in the high word. It is above the signed 32-bit
    // range and has to be read as unsigned.
    EXPECT_EQ(rec.messages[4].wParam, 4287102976u);
    EXPECT_EQ(rec.captures, (std::set<uint64_t>{137}));
    EXPECT_EQ(rec.endFrame, 413u);
    // Stays 0 when the recording has no screen line.
    EXPECT_EQ(rec.screenW, 0);
}

TEST(TapeFormat, EveryNamedMessageReadsBackAsWritten) {
    for (uint32_t m : {sys::WM_LBUTTONDOWN, sys::WM_RBUTTONUP, sys::WM_CHAR, sys::WM_ACTIVATEAPP, sys::WM_CLOSE}) {
        const TapeMessageName* n = tapeMessageName(m);
        ASSERT_NE(n, nullptr);
        // Mouse messages write their long parameter as "x,y" and the others as one signed number,
        // so the name table's mouse flag decides which form the line and the expected value take.
        std::string line = std::string("7 ") + n->name + " 1 " + (n->mouse ? "-3,700" : "-5");
        TapeRecording rec;
        std::string error;
        ASSERT_TRUE(read("taigrun-recording 1\n" + line + "\n", rec, error)) << error;
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].message, m);
        EXPECT_EQ(rec.messages[0].lParam, n->mouse ? sys::makeLParam(-3, 700) : -5);
    }
    EXPECT_EQ(tapeMessageName(0x1234), nullptr);
}

TEST(TapeFormat, NamesTheLineItCannotRead) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not a recording"},
        {"clock 5\n", "line 1:"},
        {"taigrun-recording 2\n", "line 1:"},
        {"taigrun-recording 1\nclock -5\n", "line 2:"},
        {"taigrun-recording 1\nclock 99999999999999999999999\n", "line 2:"},
        {"taigrun-recording 1\nseed 4294967296\n", "line 2:"},
        {"taigrun-recording 1\nscreen 0 768\n", "line 2:"},
        {"taigrun-recording 1\n5 keydown 32\n", "line 2:"},
        {"taigrun-recording 1\n5 move 0 12\n", "line 2:"},
        {"taigrun-recording 1\n5 move 0 40000,2\n", "line 2:"},
        {"taigrun-recording 1\n5 nosuch 0 0\n", "line 2:"},
        {"taigrun-recording 1\n5 keydown x 0\n", "line 2:"},
        {"taigrun-recording 1\n9 keydown 1 0\n5 keyup 1 0\n", "line 3:"},
        {"taigrun-recording 1\nprofile a.ini 3\n|x\n", "profile file ends early"},
        {"taigrun-recording 1\nprofile a.ini 2\n|x\nend 4\n", "line 4:"},
        {"taigrun-recording 1\nend\n", "line 2:"},
    };
    for (const Case& c : cases) {
        // New for each case, so an error left by the case before cannot satisfy the check.
        TapeRecording rec;
        std::string error;
        EXPECT_FALSE(read(c.text, rec, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}
