/*
 * Plays wave data through device buffers, either whole or in pieces. A static sound copies all its
 * data into one buffer; a stream keeps its own copy and uses a buffer of two halves, which a
 * feeder thread refills in turn as the device signals that each has been played. Constructors
 * report failure by leaving buffer_ null, and the operations then return 0. The stream's read
 * state passes between Play and the feeder without a lock, so the feeder must be joined before
 * Play touches it.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>
#include <pthread.h>
#include <cstring>
#include <string>
#include <system_error>

#include "library.h"
#include "sound_manager.h"
#include "sys/files.h"
#include "wave.h"

namespace sonik {

using audio::Result;

// The 0.00001 keeps the logarithm finite at silence. For 0.5 the result is 2000 * log10(0.500005),
// rounded to -602. NaN counts as silence.
int32_t VolumeToHundredthsDb(float v) {
    const double c = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 1.0);
    return int32_t(std::lrint(2000.0 * std::log10(0.99999 * c + 0.00001)));
}

// Undoes VolumeToHundredthsDb apart from its rounding: -602 gives about 0.5. The input is not
// clamped here.
float HundredthsDbToVolume(int32_t hundredths) {
    return float((std::pow(10.0, double(hundredths) * 0.0005) - 0.00001) * 1.00001);
}

// The scale is linear, so 0.25 gives 2500; NaN counts as the centre.
int32_t PanToHundredthsDb(float p) {
    const double c = std::isnan(p) ? 0.0 : std::clamp(double(p), -1.0, 1.0);
    return int32_t(std::lrint((c + 1.0) * 10000.0 - 10000.0));
}

// A rate of 22050 with factor 1.5 gives 33075, and with factor 10 it stops at maxRate if that is
// 100000. The first comparison is negated because every comparison with NaN is false.
uint32_t FrequencyFor(uint32_t recordedRate, float factor, uint32_t minRate, uint32_t maxRate) {
    const double hz = double(recordedRate) * double(factor);
    if (!(hz >= double(minRate))) return minRate; // also NaN
    if (hz >= double(maxRate)) return maxRate;
    return uint32_t(std::lrint(hz));
}

namespace {

// The bytes of a CreateSound source: the caller's image, or the named file mapped read-only.
class SourceBytes {
public:
    // With SK_SOUND_FILE the source is a zero-terminated path and size is ignored. A null source
    // or a file that cannot be mapped leaves null data of size 0. The mapping ends with this
    // object, so a sound must copy what it keeps before then.
    SourceBytes(const void* source, size_t size, uint32_t flags) {
        if (!source) return;
        if (flags & SK_SOUND_FILE) {
            if (map_.open(std::string(static_cast<const char*>(source)))) {
                data_ = map_.data();
                size_ = map_.size();
            }
        } else {
            data_ = static_cast<const uint8_t*>(source);
            size_ = size;
        }
    }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    sys::FileMapping map_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

uint32_t controlFlags(uint32_t soundFlags) {
    uint32_t f = 0;
    if (soundFlags & SK_SOUND_VOLUME) f |= audio::BUF_CTRL_VOLUME;
    if (soundFlags & SK_SOUND_FREQUENCY) f |= audio::BUF_CTRL_FREQUENCY;
    if (soundFlags & SK_SOUND_PAN) f |= audio::BUF_CTRL_PAN;
    return f;
}

// The lock may hand out the range in two pieces, so the copy continues in the second where the
// first ended.
bool fill(audio::Buffer& b, uint32_t offset, const uint8_t* bytes, uint32_t n) {
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (b.lock(offset, n, &p1, &n1, &p2, &n2, 0) != Result::Ok) return false;
    std::memcpy(p1, bytes, n1);
    if (n2) std::memcpy(p2, bytes + n1, n2);
    return b.unlock(p1, n1, p2, n2) == Result::Ok;
}

} // namespace

// ---- Sound ----

Sound::Sound(SoundManager& manager, bool stream) : manager_(manager), stream_(stream) { manager_.Link(this, stream_); }

Sound::~Sound() {
    manager_.Unlink(this, stream_);
    buffer_.reset();
}

int Sound::GetSelf(ISound** out) {
    if (out) *out = this;
    return 1;
}

// Sounds have no reference count: the first Release deletes the object, and the destructor takes
// it off the manager's list.
int Sound::Release() {
    delete this;
    return 0;
}

int Sound::Play(int loop) {
    if (!buffer_) return 0;
    return buffer_->play(loop ? uint32_t(audio::PLAY_LOOPING) : 0u) == Result::Ok ? 1 : 0;
}

// Unlike Pause, this rewinds, so the next start is from the beginning. Only the result of stopping
// is returned.
int Sound::Stop() {
    if (!buffer_) return 0;
    const Result r = buffer_->stop();
    buffer_->setCurrentPosition(0);
    return r == Result::Ok ? 1 : 0;
}

int Sound::Pause() {
    if (!buffer_) return 0;
    return buffer_->stop() == Result::Ok ? 1 : 0;
}

int Sound::SetVolume(float v) {
    if (!buffer_) return 0;
    return buffer_->setVolume(VolumeToHundredthsDb(v)) == Result::Ok ? 1 : 0;
}

int Sound::SetPan(float p) {
    if (!buffer_) return 0;
    return buffer_->setPan(PanToHundredthsDb(p)) == Result::Ok ? 1 : 0;
}

// The factor applies to the recorded rate, not the current one, so repeated calls do not build up.
// The limits are those SoundManager::Create stored.
int Sound::SetFrequency(float f) {
    if (!buffer_) return 0;
    const RateRange& r = SecondaryRates();
    return buffer_->setFrequency(FrequencyFor(rate_, f, r.min, r.max)) == Result::Ok ? 1 : 0;
}

int Sound::IsPlaying() {
    if (!buffer_) return 0;
    uint32_t status = 0;
    buffer_->getStatus(status);
    return (status & audio::STATUS_PLAYING) ? 1 : 0;
}

// ---- StaticSound ----

StaticSound::StaticSound(SoundManager& manager, const void* source, size_t size, uint32_t flags)
    : Sound(manager, false) {
    SourceBytes src(source, size, flags);
    ParsedWave wave;
    if (!ParseWave(src.data(), src.size(), wave)) return;
    if (wave.dataSize > audio::MAX_BUFFER_BYTES) return;
    audio::BufferDesc d;
    d.flags = audio::BUF_LOC_DEFER | controlFlags(flags);
    d.bytes = uint32_t(wave.dataSize);
    d.format = &wave.format;
    std::unique_ptr<audio::Buffer> b;
    if (manager_.device().createBuffer(d, b) != Result::Ok) return;
    if (!fill(*b, 0, wave.data, d.bytes)) return;
    // The buffer is kept only once it is filled, so hasBuffer() is true only for a sound whose
    // data was loaded.
    buffer_ = std::move(b);
    rate_ = wave.format.samplesPerSec;
}

// ---- StreamSound ----

StreamSound::StreamSound(SoundManager& manager, const void* source, size_t size, uint32_t flags)
    : Sound(manager, true) {
    SourceBytes src(source, size, flags);
    ParsedWave wave;
    if (!ParseWave(src.data(), src.size(), wave) || wave.converted) return; // streams play PCM only
    const audio::WaveFormat& f = wave.format;
    if (f.blockAlign == 0 || f.samplesPerSec == 0) return;
    const size_t usable = wave.dataSize - wave.dataSize % f.blockAlign; // whole frames, so loops stay aligned
    if (usable == 0) return;
    // Half a second, rounded up to whole frames: 11025 Hz with 2-byte frames gives 11025 bytes,
    // raised to 11026. The 64-bit arithmetic keeps large header values from overflowing before the
    // size check.
    const uint64_t half = (uint64_t(f.blockAlign) * f.samplesPerSec / 2 + f.blockAlign - 1) / f.blockAlign * f.blockAlign;
    if (half == 0 || 2 * half > audio::MAX_BUFFER_BYTES) return;

    audio::BufferDesc d;
    d.flags = controlFlags(flags) | audio::BUF_CTRL_POSITION_NOTIFY | audio::BUF_CURRENT_POSITION2;
    d.bytes = uint32_t(2 * half);
    d.format = &f;
    std::unique_ptr<audio::Buffer> b;
    if (manager_.device().createBuffer(d, b) != Result::Ok) return;
    half0_ = std::make_shared<audio::Event>();
    half1_ = std::make_shared<audio::Event>();
    stopped_ = std::make_shared<audio::Event>();
    // Reaching offset 0 sets half0_, reaching the middle sets half1_, and a stop sets stopped_;
    // the feeder waits on these three.
    if (b->setNotificationPositions({{0, half0_}, {uint32_t(half), half1_}, {audio::NOTIFY_STOP, stopped_}}) != Result::Ok)
        return;
    try {
        pcm_.assign(wave.data, wave.data + usable);
    } catch (const std::bad_alloc&) {
        return;
    }
    format_ = f;
    halfSize_ = uint32_t(half);
    // 8-bit PCM is unsigned, so its silence is the middle value 128 rather than 0.
    silence_ = f.bitsPerSample == 8 ? 128 : 0;
    buffer_ = std::move(b);
    rate_ = f.samplesPerSec;
}

// The feeder uses the buffer and the events, so it must be gone before the members and the base
// class are destroyed.
StreamSound::~StreamSound() { StopFeeder(); }

// Setting stopped_ wakes the feeder from its wait. A feeder that ended by itself must still be
// joined, since assigning to a joinable std::thread terminates the process.
void StreamSound::StopFeeder() {
    if (!feeder_.joinable()) return;
    stopped_->set();
    feeder_.join();
}

int StreamSound::Play(int loop) {
    if (!buffer_) return 0;
    // The old feeder reads and writes the fields reset below, so it is joined first. The new one
    // starts only after both halves are filled, and before the buffer plays, so it is there for
    // the first event.
    StopFeeder();
    buffer_->stop(); // left playing only when the feeder could not be started last time
    loop_ = loop != 0;
    endReached_ = false;
    endHalf_ = -1;
    readOffset_ = 0;
    half0_->reset();
    half1_->reset();
    stopped_->reset();
    handled_.store(0);
    feederDone_.store(false);
    // Both halves, so the second is not heard with what a previous play left in it.
    FillHalf(1);
    if (endReached_) {
        FillSilence(1);
    } else {
        FillHalf(0);
    }
    try {
        feeder_ = std::thread(&StreamSound::FeederThread, this);
    } catch (const std::system_error&) {
        return 0;
    }
    pthread_setname_np(feeder_.native_handle(), "sonik-feeder"); // so a look at the process tells them apart
    buffer_->setCurrentPosition(0);
    return buffer_->play(audio::PLAY_LOOPING) == Result::Ok ? 1 : 0;
}

void StreamSound::FillHalf(int selector) {
    const uint32_t offset = selector == 1 ? 0 : halfSize_;
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (buffer_->lock(offset, halfSize_, &p1, &n1, &p2, &n2, 0) != Result::Ok) return;
    uint8_t* dst = static_cast<uint8_t*>(p1);
    const size_t left = pcm_.size() - readOffset_;
    // Data that exactly fills the half takes the other branch, so the end is recorded with the
    // last real data and not one half later.
    if (left > halfSize_) {
        std::memcpy(dst, pcm_.data() + readOffset_, halfSize_);
        readOffset_ += halfSize_;
    } else {
        std::memcpy(dst, pcm_.data() + readOffset_, left);
        size_t filled = left;
        readOffset_ = pcm_.size();
        if (loop_) {
            // A sound shorter than the half is repeated until it is full. With 4000 bytes of PCM,
            // 1000 left and a half of 11026, filled goes 1000, 5000, 9000, and the last 2026 bytes
            // set readOffset_. The constructor refuses empty data, which would make this loop
            // endless.
            while (filled < halfSize_) {
                const size_t take = std::min(pcm_.size(), halfSize_ - filled);
                std::memcpy(dst + filled, pcm_.data(), take);
                filled += take;
                readOffset_ = take;
            }
        } else {
            std::memset(dst + filled, silence_, halfSize_ - filled);
            endReached_ = true;
            // endHalf_ counts 0 for the first half, the reverse of selector.
            endHalf_ = selector == 1 ? 0 : 1;
        }
    }
    buffer_->unlock(p1, n1, p2, n2);
}

void StreamSound::FillSilence(int half) {
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (buffer_->lock(half == 0 ? 0 : halfSize_, halfSize_, &p1, &n1, &p2, &n2, 0) != Result::Ok) return;
    std::memset(p1, silence_, n1);
    buffer_->unlock(p1, n1, p2, n2);
}

// Each event tells which half is free to overwrite while the other plays. At the middle, played is
// 0 and FillHalf(1) writes the first half. If the end went into the second half, the next event
// silences the first, and the one after it finds played equal to endHalf_ and leaves. Any other
// wait result, such as stopped_, leaves at once.
void StreamSound::FeederThread() {
    audio::Event* events[3] = {half0_.get(), half1_.get(), stopped_.get()};
    for (;;) {
        const int which = audio::Event::waitAny(events, 3);
        if (which != 0 && which != 1) break;
        // The cursor reaching offset 0 means the second half has just been played; reaching the
        // middle, the first half.
        const int played = which == 0 ? 1 : 0;
        if (endReached_) {
            // The last half has been heard: stop now. It is not counted as answered until the
            // buffer stands (feederDone), so nobody takes the stop for done while it plays on.
            if (played == endHalf_) break;
            FillSilence(played); // nothing stale after the end while the last half plays out
        } else {
            FillHalf(played == 0 ? 1 : 0);
        }
        handled_.fetch_add(1);
    }
    Sound::Stop();
    feederDone_.store(true);
}

} // namespace sonik
