// The small records of the engine: the message record, the name set, the data-file list and the
// hero groups.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "playlets/data_file.h"
#include "playlets/game_message.h"
#include "playlets/hero_table.h"
#include "playlets/map_string_to_object.h"
#include "test_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

template <class Fn> Bytes archived(Fn fn) {
    CMemFile f;
    {
        // The inner block destroys the archive before the buffer is copied out, so the result
        // includes anything the archive writes as it closes.
        CArchive ar(&f, CArchive::store);
        fn(ar);
    }
    return f.Buffer();
}

TEST(GameMessageRecord, ConstructorOrderAndArchiveForm) {
    // The arguments run identifier, code, x, y, param, flag, and the last one lands in p28.
    // instance is not among them and starts at 0; the round trip below sets it by hand, with a
    // negative value so that the sign is carried too.
    const GameMessage m(7, 1011, 1, 2, 3, 1, 20, 24, 28);
    EXPECT_EQ(m.objectId, 7);
    EXPECT_EQ(m.code, 1011);
    EXPECT_EQ(m.x, 1);
    EXPECT_EQ(m.y, 2);
    EXPECT_EQ(m.param, 3);
    EXPECT_EQ(m.flag, 1);
    EXPECT_EQ(m.p28, 28);
    EXPECT_EQ(m.instance, 0);
    GameMessage w = m;
    w.instance = -4;
    w.reserved[2] = 9;
    const Bytes b = archived([&](CArchive& ar) { w.Write(ar); });
    ASSERT_EQ(b.size(), size_t(GameMessage::kArchiveBytes));
    // Both numbers take two bytes, low byte first: 1011 is 0x03F3 and is stored as F3 03.
    EXPECT_EQ((Bytes{b[0], b[1], b[2], b[3]}), (Bytes{7, 0, 0xF3, 0x03})) << "identifier, then the code";
    CMemFile f(b.data(), b.size());
    CArchive ar(&f, CArchive::load);
    GameMessage r;
    r.Read(ar);
    EXPECT_FALSE(ar.Failed());
    EXPECT_TRUE(r == w);
    // Read must take exactly the bytes Write produced; a remainder would shift whatever follows in
    // the same archive.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(NameSet, KeysComeBackWithValueZero) {
    CMapStringToObject set;
    for (const char* k : {"0005.SC", "A", "a"}) set[k] = 1;
    EXPECT_EQ(set.GetCount(), 3u) << "keys are case-sensitive";
    uint16_t v = 0;
    EXPECT_TRUE(set.Lookup("A", v));
    EXPECT_EQ(v, 1);
    const Bytes b = archived([&](CArchive& ar) { set.Serialize(ar); });
    CMemFile f(b.data(), b.size());
    CArchive ar(&f, CArchive::load);
    CMapStringToObject back;
    back.Serialize(ar);
    EXPECT_FALSE(ar.Failed());
    EXPECT_EQ(back.GetCount(), 3u);
    for (const char* k : {"0005.SC", "A", "a"}) {
        EXPECT_TRUE(back.Lookup(k, v)) << k;
        // v still holds 1 from the lookup before saving, so the first 0 has to come from the
        // loaded set: names survive the archive, values do not.
        EXPECT_EQ(v, 0) << k;
    }
    // Iteration runs bucket by bucket; the hash is h * 33 + c over signed characters.
    EXPECT_EQ(CMapStringToObject::HashKey("a"), 97u);
    EXPECT_EQ(CMapStringToObject::HashKey("ab"), 97u * 33 + 98);
    // As a signed char 0xE9 is -23, which wraps to 4294967273 in the unsigned hash; read as
    // unsigned it would give 233.
    EXPECT_EQ(CMapStringToObject::HashKey("\xE9"), uint32_t(-23));
    std::vector<uint32_t> buckets;
    for (auto p = back.GetStartPosition(); p;) {
        CString key;
        back.GetNextAssoc(p, key, v);
        // With 17 buckets, "a" (97 % 17 = 12) is visited before "A" (65 % 17 = 14), so callers
        // cannot count on alphabetical order.
        buckets.push_back(CMapStringToObject::HashKey(key) % 17);
    }
    EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
    EXPECT_EQ(buckets.size(), 3u);
    EXPECT_TRUE(back.RemoveKey("A"));
    EXPECT_FALSE(back.RemoveKey("A"));
    EXPECT_EQ(back.GetCount(), 2u);
    back.RemoveAll();
    EXPECT_TRUE(back.IsEmpty());
    // A count beyond the bytes stops the reader.
    const Bytes bad{0xFF, 0xFF, 1, 'x'};
    CMemFile f2(bad.data(), bad.size());
    CArchive ar2(&f2, CArchive::load);
    // back was emptied just above, so finding it empty afterwards shows that the failed load left
    // no partial entry behind.
    back.Serialize(ar2);
    EXPECT_TRUE(ar2.Failed());
    EXPECT_TRUE(back.IsEmpty());
}

class Records : public EngineTest {};

TEST_F(Records, DataFileListReadsBackTheSame) {
    DataFileList list;
    for (const char* n : {"rock.qib", "tree.dib", ""}) {
        list.files.push_back(std::make_unique<DataFile>());
        list.files.back()->SetName(n);
    }
    const Bytes b = archived([&](CArchive& ar) { list.Write(ar); });
    CMemFile f(b.data(), b.size());
    CArchive ar(&f, CArchive::load);
    DataFileList back;
    ASSERT_TRUE(back.Read(ar));
    ASSERT_EQ(back.files.size(), 3u);
    EXPECT_EQ(back.files[1]->Name().Str(), "tree.dib");
    EXPECT_FALSE(back.files[0]->Bytes()) << "names only";
    Bytes cut(b.begin(), b.end() - 3);
    CMemFile f2(cut.data(), cut.size());
    CArchive ar2(&f2, CArchive::load);
    // The shortened archive makes Read fail, and the three files of the earlier good read are gone
    // too: a failed read leaves an empty list, not the previous one.
    EXPECT_FALSE(back.Read(ar2));
    EXPECT_TRUE(back.files.empty());
    CMapStringToObject set;
    // The set compares keys by case, so finding ROCK.QIB for the file named rock.qib shows that
    // the name goes in as upper case; lookups must use that spelling.
    list.files[0]->AddToSet(set);
    uint16_t v;
    EXPECT_TRUE(set.Lookup("ROCK.QIB", v));
}

TEST_F(Records, HeroGroups) {
    // The first number counts the groups; each group then gives its member count and its members.
    // The last one announces 4 but holds only 6. Lines may end in CR LF or in LF alone.
    writeFileBytes("hero.000", {'3', '\n', '3', ' ', '1', ' ', '2', ' ', '3', '\r', '\n', '2', ' ', '4', ' ', '5',
                                '\n', '4', ' ', '6', '\n'});
    HeroTable h;
    h.Read();
    ASSERT_EQ(h.groups.size(), 3u);
    EXPECT_EQ(h.groups[2].members, (std::vector<uint16_t>{6, 0, 0, 0})) << "missing members stay 0";
    EXPECT_TRUE(h.SameGroup(2, 3));
    EXPECT_FALSE(h.SameGroup(3, 4));
    EXPECT_EQ(h.GroupOf(5), 1);
    EXPECT_EQ(h.GroupOf(9), -1);
    EXPECT_TRUE(h.IsHeadMember(2, 1));
    EXPECT_FALSE(h.IsHeadMember(4, 1));
    h.SetSpeaking(6, true);
    h.SetSpeaking(4, true);
    // Speaking belongs to the group, not to the single hero: 4 was set and 5 answers for it, and
    // stopping the sounds through 5 clears it again.
    EXPECT_EQ(h.IsSpeaking(5), 1);
    EXPECT_EQ(h.IsSpeaking(6), 0) << "the third group gives way to another speaker";
    EXPECT_TRUE(h.AnySpeaking());
    h.StopGroupSounds(5);
    EXPECT_FALSE(h.AnySpeaking());
    // Hero 9 is in no group, so the call changes nothing.
    h.SetSpeaking(9, true);
    EXPECT_FALSE(h.AnySpeaking());

    // An announced count far beyond the file is bounded by it; a missing file changes nothing.
    writeFileBytes("big.000", {'1', '\n', '9', '9', '9', '9', '9', '9', '9', '9', ' ', '7', '\n'});
    h.Read("big.000");
    ASSERT_EQ(h.groups.size(), 1u);
    // big.000 is 13 bytes long, and that bounds the member list although 99999999 members are
    // announced.
    EXPECT_LE(h.groups[0].members.size(), 13u);
    EXPECT_EQ(h.groups[0].members[0], 7);
    h.Read("none.000");
    EXPECT_EQ(h.groups.size(), 1u);
}

} // namespace
