// The archive's number and string forms byte for byte, its sticky failure on short and corrupt
// input, and the files it runs over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "classlib/text_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs fn on an archive over an empty memory file and returns the bytes produced. The buffer is
// the smallest the archive allows, so longer output goes through several flushes. Flush is called
// here because the destructor could not report a failed write.
template <class Fn> Bytes stored(Fn fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store, 64);
        fn(ar);
        EXPECT_TRUE(ar.Flush());
    }
    return f.Buffer();
}

TEST(Archive, NumbersAreLittleEndian) {
    const Bytes b = stored([](CArchive& ar) {
        ar.WriteU8(0x12);
        ar.WriteU16(0x3456);
        ar.WriteI32(-2);
        ar.WriteFloat(1.0f);
    });
    // Low byte first: 0x3456 gives 56 34, -2 is 0xFFFFFFFE, and 1.0f has the bits 0x3F800000.
    EXPECT_EQ(b, (Bytes{0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));
    CMemFile in(b.data(), b.size());
    CArchive ar(&in, CArchive::load, 64);
    EXPECT_EQ(ar.ReadU8(), 0x12);
    EXPECT_EQ(ar.ReadU16(), 0x3456);
    EXPECT_EQ(ar.ReadI32(), -2);
    EXPECT_EQ(ar.ReadFloat(), 1.0f);
    EXPECT_FALSE(ar.Failed());
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

// The counted string's length prefix at each boundary of its three forms.
TEST(Archive, CountedStringForms) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // The prefix takes 1, 3 or 7 bytes. 254 is the last length in one byte and 0xFFFE the last in
    // 16 bits; 70000 is 0x00011170, stored as 70 11 01 00.
    const Case cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFE, {0xFF, 0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        // A different last byte shows up a string that lost its end or came back shifted.
        if (c.length) text[c.length - 1] = 'z';
        const Bytes b = stored([&](CArchive& ar) { ar.WriteString(CString(text)); });
        ASSERT_EQ(b.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + long(c.prefix.size())), c.prefix) << c.length;
        CMemFile in(b.data(), b.size());
        CArchive ar(&in, CArchive::load, 100);
        EXPECT_EQ(ar.ReadString().Str(), text) << c.length;
        EXPECT_FALSE(ar.Failed());
    }
}

TEST(Archive, ShortStringForm) {
    const Bytes b = stored([](CArchive& ar) { ar.WriteShortString("abc"); });
    EXPECT_EQ(b, (Bytes{3, 'a', 'b', 'c'}));
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    // 256 is the first length that one byte cannot count.
    ar.WriteShortString(CString(std::string(256, 'a')));
    EXPECT_TRUE(ar.Failed());
}

// A short read fails the archive for good; later reads give zeros and do not move on.
TEST(Archive, FailureIsSticky) {
    const Bytes b{1, 2, 3};
    CMemFile in(b.data(), b.size());
    CArchive ar(&in, CArchive::load);
    EXPECT_EQ(ar.ReadU16(), 0x0201);
    // One byte is left and four are wanted. ReadBytes does copy that byte, but ReadU32 gives 0
    // instead of a number made from part of the input.
    EXPECT_EQ(ar.ReadU32(), 0u);
    EXPECT_TRUE(ar.Failed());
    EXPECT_EQ(ar.ReadU8(), 0);
    EXPECT_TRUE(ar.ReadString().IsEmpty());
}

// Lengths and counts that claim more than the bytes left fail before anything is allocated.
TEST(Archive, ClaimsBeyondTheDataFail) {
    // Both escape marks, then the 32-bit length 0x7FFFFFFF, with a single byte of text behind it.
    const Bytes longString{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    CMemFile in(longString.data(), longString.size());
    CArchive ar(&in, CArchive::load);
    EXPECT_TRUE(ar.ReadString().IsEmpty());
    EXPECT_TRUE(ar.Failed());

    const Bytes four{0, 0, 0, 0};
    CMemFile in2(four.data(), four.size());
    CArchive ar2(&in2, CArchive::load);
    // Exactly the 4 bytes present, so it passes; Holds takes nothing from the input.
    EXPECT_TRUE(ar2.Holds(2, 2));
    EXPECT_FALSE(ar2.Failed());
    // The product is 0x200000000, which would be 0 in 32 bits. Holds compares the count with 4 / 4
    // = 1 instead.
    EXPECT_FALSE(ar2.Holds(0x80000000u, 4));
    EXPECT_TRUE(ar2.Failed());
}

// Reads larger than the buffer and across its refills come out whole.
TEST(Archive, ReadsAcrossTheBuffer) {
    Bytes b(1000);
    // Steps of 7 repeat only after 256 bytes, so a block of 64 read twice or skipped does not
    // match.
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7);
    CMemFile in(b.data(), b.size());
    CArchive ar(&in, CArchive::load, 64);
    Bytes out(b.size());
    ASSERT_TRUE(ar.ReadBytes(out.data(), 3));
    // The first read left 61 bytes in the buffer. Those come first, and the other 439 go straight
    // from the file to out.
    ASSERT_TRUE(ar.ReadBytes(out.data() + 3, 500));
    // The last 497 bytes come one at a time, which makes the buffer refill again and again.
    for (size_t i = 503; i < b.size(); ++i) out[i] = ar.ReadU8();
    EXPECT_EQ(out, b);
    EXPECT_FALSE(ar.Failed());
}

// A file name in the temporary folder that is removed at the end of the test. The process id keeps
// test processes running at once apart. Declare it before the files that use it, so that they are
// closed before the removal.
struct TempPath {
    std::string path;
    explicit TempPath(const char* name)
        : path((std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string()) {}
    ~TempPath() { std::remove(path.c_str()); }
};

TEST(Archive, OverAFileOnDisk) {
    TempPath t("_archive.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(t.path.c_str(), CFile::modeCreate | CFile::modeWrite));
        // Declared after f and so destroyed before it: the destructor's flush still finds the file
        // open.
        CArchive ar(&f, CArchive::store);
        ar.WriteString("scene");
        ar.WriteU32(77);
    }
    CFile f;
    ASSERT_TRUE(f.Open(t.path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    // One length byte, 5 characters and 4 bytes for the number.
    EXPECT_EQ(ar.BytesLeft(), 10u);
    EXPECT_EQ(ar.ReadString().Str(), "scene");
    EXPECT_EQ(ar.ReadU32(), 77u);
    EXPECT_FALSE(ar.Failed());
    CFile missing;
    EXPECT_FALSE(missing.Open((t.path + ".none").c_str(), CFile::modeRead));
    // The pointer is not null, so the archive starts without a failure; the first read gets
    // nothing from the closed file and sets it.
    CArchive none(&missing, CArchive::load);
    EXPECT_EQ(none.ReadU8(), 0);
    EXPECT_TRUE(none.Failed());
}

// Every length the writer takes comes back from a file on disk, at each boundary of the forms and
// through the default buffer.
TEST(Archive, CountedStringsRoundTripThroughAFile) {
    TempPath t("_strings.bin");
    const size_t lengths[] = {0, 1, 254, 255, 256, 4095, 4096, 4097, 65533, 65534, 65535, 65536, 200000};
    {
        CFile f;
        ASSERT_TRUE(f.Open(t.path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        // The letter depends on the length (254 gives 'u', 255 gives 'v'), so neighbouring strings
        // cannot be taken for one another.
        for (size_t n : lengths) ar.WriteString(CString(std::string(n, char('a' + n % 26))));
        EXPECT_TRUE(ar.Flush());
    }
    CFile f;
    ASSERT_TRUE(f.Open(t.path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    for (size_t n : lengths) {
        EXPECT_EQ(ar.ReadString().Str(), std::string(n, char('a' + n % 26))) << n;
        // Checked for each string, so that the message names the first length that broke the
        // archive.
        EXPECT_FALSE(ar.Failed()) << n;
    }
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(TextFile, LinesWithEitherEnding) {
    TempPath t("_lines.txt");
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(t.path.c_str(), CFile::modeCreate | CFile::modeWrite));
        // Covers a "\r\n" ending, a plain one, an empty line that must be kept, and a last line
        // with no ending.
        f.WriteString("2\r\n3 1 2 3\n\nlast");
    }
    CStdioFile f;
    ASSERT_TRUE(f.Open(t.path.c_str(), CFile::modeRead));
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line)) lines.push_back(line.Str());
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "3 1 2 3", "", "last"}));
}

} // namespace
