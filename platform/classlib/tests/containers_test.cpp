// The pointer list's positions (a walk may remove the node it stands on) and the string helpers.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/byte_string.h"
#include "classlib/geometry.h"
#include "classlib/ptr_list.h"

namespace {

// GetNext moves p on, so the loop has no step of its own.
std::vector<int> values(const CPtrList& l) {
    std::vector<int> out;
    for (POSITION p = l.GetHeadPosition(); p;) out.push_back(*static_cast<int*>(l.GetNext(p)));
    return out;
}

TEST(PtrList, InsertAndRemoveByPosition) {
    int v[6] = {0, 1, 2, 3, 4, 5};
    // With two nodes to a block, the six values take three blocks.
    CPtrList l(2); // several node blocks
    l.AddTail(&v[1]);
    l.AddTail(&v[3]);
    l.AddHead(&v[0]);
    l.InsertBefore(l.Find(&v[3]), &v[2]);
    // A null position means the tail, so 5 goes in before 4 does. Index 3 then holds the 3, and 4
    // lands between them.
    l.InsertAfter(nullptr, &v[5]);
    l.InsertAfter(l.FindIndex(3), &v[4]);
    EXPECT_EQ(values(l), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(l.GetCount(), 6u);
    EXPECT_EQ(l.FindIndex(6), nullptr);

    // Removing the node just walked past, as the queue walks do.
    for (POSITION p = l.GetHeadPosition(); p;) {
        // Kept because GetNext has already moved p past the node to be removed.
        POSITION here = p;
        const int x = *static_cast<int*>(l.GetNext(p));
        if (x % 2) l.RemoveAt(here);
    }
    EXPECT_EQ(values(l), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(*static_cast<int*>(l.RemoveTail()), 4);
    EXPECT_EQ(*static_cast<int*>(l.RemoveHead()), 0);
    // Only the 2 is left, so head and tail must be the same node.
    EXPECT_EQ(l.GetHead(), &v[2]);
    EXPECT_EQ(l.GetTail(), &v[2]);
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.RemoveHead(), nullptr);
    // Freed nodes are reused.
    for (int i = 0; i < 100; ++i) l.AddTail(&v[i % 6]);
    EXPECT_EQ(l.GetCount(), 100u);
}

TEST(ByteString, Helpers) {
    CString s = CString::Format("%4d\\%s", 12, "0005.sc");
    // The width of 4 pads 12 with two spaces, which puts the backslash at index 4 and the name at
    // 5.
    EXPECT_EQ(s.Str(), "  12\\0005.sc");
    EXPECT_EQ(s.ReverseFind('\\'), 4);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Mid(5).Str(), "0005.sc");
    EXPECT_EQ(s.Left(2).Str(), "  ");
    CString u("ab.Qu");
    u.MakeUpper();
    EXPECT_EQ(u.Str(), "AB.QU");
    // The length is given outright, so the zero byte counts as a character.
    EXPECT_EQ(CString(std::string("a\0b", 3)).GetLength(), 3u);
}

TEST(Geometry, InclusiveRectangles) {
    // a and b share just the corner (9, 9), which counts as overlap with inclusive edges; c starts
    // at 10, one past a's right edge.
    const CRect a{0, 0, 9, 9}, b{9, 9, 20, 20}, c{10, 0, 20, 5};
    EXPECT_TRUE(a.IntersectsInclusive(b));
    EXPECT_FALSE(a.IntersectsInclusive(c));
    EXPECT_TRUE(a.ContainsInclusive(9, 0));
    EXPECT_FALSE(a.ContainsInclusive(10, 0));
}

} // namespace
