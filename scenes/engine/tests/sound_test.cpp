// Scene sounds: the WAV reader's results and failures, lengths in frames, the device, samples
// with their copies, and banks found by id.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "motion_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Sounds : public MotionTest {
protected:
    // The log written in the current folder; empty when nothing was logged, as a missing file
    // reads as no bytes.
    static std::string log() {
        const Bytes b = readFileBytes("queues");
        return std::string(b.begin(), b.end());
    }
    // Overwrites four bytes, low byte first, as RIFF stores its sizes. at + 3 must lie within b.
    static void put32(Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    // With no bytes the sample has an id but no data. Otherwise they are copied into a block that
    // Adopt hands over to the sample, so the caller's vector may go.
    static std::unique_ptr<SoundSample> sample(int32_t soundId, const Bytes& wav) {
        auto s = std::make_unique<SoundSample>();
        s->id = soundId;
        if (wav.empty()) return s;
        BlockPtr b(ogAlloc(wav.size()));
        std::memcpy(b.get(), wav.data(), wav.size());
        s->Adopt(std::move(b), uint32_t(wav.size()));
        return s;
    }
};

TEST_F(Sounds, WavResultsAndFailureCodes) {
    WavData w;
    const Bytes good = wavBytes(22050, 11025);
    ASSERT_EQ(ReadWav("good", good.data(), good.size(), w), kWavOk);
    EXPECT_EQ(w.format.formatTag, 1);
    EXPECT_EQ(w.format.channels, 1);
    EXPECT_EQ(w.format.samplesPerSecond, 11025u);
    EXPECT_EQ(w.format.averageBytesPerSecond, 11025u);
    EXPECT_EQ(w.format.bitsPerSample, 8);
    EXPECT_EQ(w.data.size(), 22050u);
    EXPECT_TRUE(w.format.extra.empty());
    // Format tag 2 brings bytes after the usual 16 of the format; they come back in extra.
    const Bytes other = wavBytes(10, 8000, 2);
    ASSERT_EQ(ReadWav("adpcm", other.data(), other.size(), w), kWavOk);
    EXPECT_EQ(w.format.extra, (Bytes{0xEF, 0xBE}));

    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t code;
        const char* line;
    };
    // The edits go by fixed places in the header: RIFF size at 4, form at 8, format size at 16,
    // the data chunk's name at 36 and its size at 40.
    auto edit = [&](auto fn) {
        Bytes b = wavBytes(21, 11025);
        fn(b);
        return b;
    };
    // Cut to 30 bytes, the format has 10 of its 16 bytes, as it starts at 20. A RIFF size that is
    // too large is accepted. A chunk size of 0xFFFFFFFF must not wrap the position in 32 bits and
    // bring the reader back to bytes already seen; it ends with no data chunk found.
    const Case cases[] = {
        {"not RIFF", edit([](Bytes& b) { b[0] = 'X'; }), kWavNotWave, "wOP notriff"},
        {"not WAVE", edit([](Bytes& b) { b[8] = 'A'; }), kWavNotWave, "wOP notwave"},
        {"too short for a form", Bytes{'R', 'I', 'F', 'F'}, kWavNotWave, "wOP short"},
        {"a format of 14 bytes", edit([&](Bytes& b) { put32(b, 16, 14); }), kWavNotWave, "wOP fmt14"},
        {"the format cut off", Bytes(good.begin(), good.begin() + 30), kWavShortFormat, "wOP fmtcut"},
        {"no data chunk", edit([](Bytes& b) { b[36] = 'x'; }), kWavNoData, "wST nodata"},
        {"more data claimed than there is", edit([&](Bytes& b) { put32(b, 40, 5000); }), kWavCorrupt, "wREAD long"},
        {"a RIFF size beyond the bytes", edit([&](Bytes& b) { put32(b, 4, 0xFFFFFFF0u); }), kWavOk, nullptr},
        {"a chunk size that runs past the form", edit([&](Bytes& b) { put32(b, 16, 0xFFFFFFFFu); }), kWavNoData, "wST wrap"},
    };
    for (const Case& c : cases) {
        // The name is the part of the expected line after the space, wOP notriff giving notriff.
        // The failing cases have different names, so an earlier case's line in the same log cannot
        // match.
        const std::string name = c.line ? std::string(c.line).substr(std::string(c.line).find(' ') + 1) : "fine";
        const Bytes in = c.bytes; // exactly its size, so reads past the end are caught
        EXPECT_EQ(ReadWav(name.c_str(), in.data(), in.size(), w), c.code) << c.what;
        if (c.line) {
            EXPECT_NE(log().find(std::string(c.line) + " "), std::string::npos) << c.what << "\n" << log();
            // w is shared by the cases, so a failure must clear what an earlier success left in
            // it.
            EXPECT_TRUE(w.data.empty()) << c.what;
        }
    }
    // An odd chunk is padded to an even size before the next one.
    Bytes padded = wavBytes(21, 11025);
    // The LIST chunk goes before the format, with a size of 3 and a padding byte that the size
    // leaves out. A reader that stepped by 3 would look for the next chunk one byte early.
    padded.insert(padded.begin() + 12, {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    put32(padded, 4, uint32_t(padded.size() - 8));
    EXPECT_EQ(ReadWav("list", padded.data(), padded.size(), w), kWavOk);
    EXPECT_EQ(w.data.size(), 21u);
    // From a file, and a file that is not there.
    writeFileBytes("tone.wav", good);
    EXPECT_EQ(ReadWav("tone.wav", nullptr, 0, w), kWavOk);
    EXPECT_EQ(w.data.size(), 22050u);
    EXPECT_EQ(ReadWav("missing.wav", nullptr, 0, w), kWavCannotOpen);
}

TEST_F(Sounds, LengthsInFramesAndTheDevice) {
    // Twelve frames a second: 2 seconds give 24, and 11024 / 11025 * 12 = 11.99 gives 11. A rate
    // of 0 gives 0 rather than a division by it.
    EXPECT_EQ(WavLengthInFrames(22050, 11025), 24u) << "8-bit mono, 2 seconds";
    EXPECT_EQ(WavLengthInFrames(1000, 0), 0u);
    EXPECT_EQ(WavLengthInFrames(11024, 11025), 11u) << "truncated";
    auto s = sample(3, wavBytes(22050, 11025));
    // Without a device nothing is parsed, logged or made.
    EXPECT_EQ(s->LoadSound(), 0);
    EXPECT_EQ(s->LengthInFrames(), 0u);
    // 40 zero bytes are no WAV, so parsing them would log a failure. The empty log shows that
    // nothing was parsed before the device was set; the same call logs one afterwards.
    auto broken = sample(4, Bytes(40, 0));
    broken->LoadSound();
    EXPECT_TRUE(log().empty());
    SetEngineSoundDevice(&device_);
    ASSERT_EQ(s->LoadSound(), 1);
    EXPECT_EQ(s->LengthInFrames(), 24u);
    static_cast<MemoryBuffer*>(s->buffer.get())->lockable = false;
    EXPECT_EQ(s->LengthInFrames(), 0u) << "a buffer that cannot be locked";
    EXPECT_EQ(broken->LoadSound(), 0);
    EXPECT_NE(log().find("wav "), std::string::npos);
    auto silent = sample(5, wavBytes(100, 0));
    ASSERT_EQ(silent->LoadSound(), 1);
    EXPECT_EQ(silent->LengthInFrames(), 0u) << "a zero rate";
}

TEST_F(Sounds, PlaysUseSevenCopiesWhileTheBufferPlays) {
    SetEngineSoundDevice(&device_);
    auto s = sample(3, wavBytes(100));
    EngineSampleVolume = -200;
    s->Play(true);
    ASSERT_NE(s->buffer, nullptr);
    EXPECT_EQ(s->buffer->Volume(), -200);
    EXPECT_TRUE(static_cast<MemoryBuffer*>(s->buffer.get())->looping);
    // The first play loops in the buffer itself and is still on, so each of these needs a copy:
    // seven of the nine find one.
    for (int i = 0; i < 9; ++i) s->Play(false);
    int copies = 0;
    for (auto& c : s->copies) copies += c && c->IsPlaying() ? 1 : 0;
    EXPECT_EQ(copies, 7) << "the eighth and ninth overlapping plays are dropped";
    EXPECT_EQ(device_.made, 1) << "copies are duplicates of the buffer";
    s->Stop();
    EXPECT_EQ(s->buffer, nullptr);
    for (auto& c : s->copies) EXPECT_EQ(c, nullptr);
    // A sample without data plays nothing.
    SoundSample empty;
    empty.Play(false);
    EXPECT_EQ(empty.buffer, nullptr);
}

TEST_F(Sounds, BanksFindSamplesById) {
    SoundBank bank;
    for (int32_t soundId : {3, 8, 12, 40, 41}) bank.samples.push_back(sample(soundId, {}));
    // Index has to follow a change to samples, as the search goes by the ids sorted there.
    bank.Index();
    EXPECT_EQ(bank.FindSound(12), bank.At(2));
    EXPECT_EQ(bank.FindSound(41), bank.At(4));
    EXPECT_EQ(bank.FindSound(3), bank.At(0));
    EXPECT_EQ(bank.FindSound(9), nullptr);
    EXPECT_EQ(bank.FindSound(99), nullptr);
    // A list out of order is still found, through its sorted ids.
    std::swap(bank.samples[0], bank.samples[4]);
    bank.Index();
    EXPECT_EQ(bank.FindSound(41)->id, 41);
    EXPECT_EQ(bank.FindSound(3)->id, 3);
    // The engine's own search goes through the active banks only.
    EXPECT_EQ(FindSceneSound(12), nullptr);
    ActiveSoundBanks.push_back(&bank);
    EXPECT_EQ(FindSceneSound(12)->id, 12);
    // The list holds a plain pointer to the local bank, so it is emptied before the bank goes.
    ActiveSoundBanks.clear();
}

TEST_F(Sounds, ABankFromItsListAndItsPack) {
    ProjectVersion = 6;
    // A list of three samples; the pack holds the first two names.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ar.WriteU32(3);
        for (auto [name, soundId] : {std::pair{"a.wav", 3}, {"b.wav", 8}, {"gone.wav", 12}}) {
            SoundSample s;
            s.SetName(name);
            s.id = soundId;
            s.description = "d";
            s.kind = int16_t(soundId * 10);
            s.Write(ar);
        }
    }
    const Bytes wav = wavBytes(50);
    std::vector<std::pair<std::string, Bytes>> entries{{"a.wav", wav}, {"b.wav", wav}};
    // The pack by hand: room for the header, the data of each entry on an aligned offset, then the
    // index. The header is filled in last, as it holds the index's offset, known only once the
    // data is in.
    Bytes pack(ogfmt::kPackHeaderBytes, 0);
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> index;
    for (auto& [name, data] : entries) {
        while (pack.size() % ogfmt::kPackAlign) pack.push_back(0);
        index.emplace_back(name, uint32_t(pack.size()), uint32_t(data.size()));
        pack.insert(pack.end(), data.begin(), data.end());
    }
    const uint32_t indexAt = uint32_t(pack.size());
    for (auto& [name, at, size] : index) {
        // An index entry is the name's length in one byte, the name, a 0, then the offset and the
        // size twice, four bytes each.
        pack.push_back(uint8_t(name.size()));
        pack.insert(pack.end(), name.begin(), name.end());
        pack.push_back(0);
        uint8_t f[12];
        ogfmt::wr32(f, at);
        ogfmt::wr32(f + 4, size);
        ogfmt::wr32(f + 8, size);
        pack.insert(pack.end(), f, f + 12);
    }
    std::memcpy(pack.data(), ogfmt::kPackMagic, 4);
    ogfmt::wr32(pack.data() + 4, ogfmt::kPackVersion);
    ogfmt::wr32(pack.data() + 8, uint32_t(index.size()));
    ogfmt::wr32(pack.data() + 12, indexAt);
    writeFileBytes("sounds.nl", pack);

    CMemFile in(out.Buffer().data(), out.Buffer().size());
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<SoundBank> bank = ReadSoundBank(ar, "sounds.nl");
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->Count(), 3u);
    EXPECT_EQ(bank->At(0)->Size(), wav.size());
    EXPECT_EQ(bank->At(1)->kind, 80);
    EXPECT_EQ(bank->At(2)->Bytes(), nullptr) << "not in the pack: no data";
    SetEngineSoundDevice(&device_);
    EXPECT_EQ(bank->At(1)->LoadSound(), 1);
    bank->At(2)->Play(false);
    EXPECT_EQ(bank->At(2)->buffer, nullptr) << "and plays nothing";
    // A count beyond the bytes fails the list.
    Bytes cut = out.Buffer();
    // The count at the front was 3 and now claims at least 255 samples, while the bytes hold
    // three.
    cut[0] = 0xFF;
    CMemFile bad(cut.data(), cut.size());
    CArchive bar(&bad, CArchive::load);
    EXPECT_EQ(ReadSoundBank(bar, ""), nullptr);
}

} // namespace
