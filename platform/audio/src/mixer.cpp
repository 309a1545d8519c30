/*
 * Mixes playing PCM voices into 16-bit stereo and carries out the buffer and device calls that
 * control them. Buffer::play() puts a voice on the core's active list; render() walks that list
 * for each block, and mixVoice() reads source frames, resamples them into a float accumulator,
 * signals passed notification offsets and moves the cursor. Calls that change a voice share the
 * core's mutex m with render(), so a change lands between blocks. The other MixerCore methods here
 * take no lock themselves and rely on the caller to hold m.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/mixer_line.h"
#include "mixer_core.h"

namespace audio {

using detail::MixerCore;
using detail::ONE;
using detail::Voice;

WaveFormat pcmFormat(uint16_t channels, uint16_t bits, uint32_t rate) {
    WaveFormat f;
    f.formatTag = WAVE_FORMAT_PCM;
    f.channels = channels;
    f.bitsPerSample = bits;
    f.samplesPerSec = rate;
    // 16-bit stereo gives 2 * (16 / 8) = 4 bytes a frame, and at 44100 Hz 176400 bytes a second.
    f.blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    f.avgBytesPerSec = rate * f.blockAlign;
    f.cbSize = 0;
    return f;
}

DeviceCaps softwareMixerCaps() {
    DeviceCaps c;
    c.flags = CAPS_PRIMARY_MONO | CAPS_PRIMARY_STEREO | CAPS_PRIMARY_8BIT | CAPS_PRIMARY_16BIT |
              CAPS_CONTINUOUS_RATE | CAPS_EMULATED | CAPS_SECONDARY_MONO | CAPS_SECONDARY_STEREO |
              CAPS_SECONDARY_8BIT | CAPS_SECONDARY_16BIT;
    c.minSecondaryRate = 100;
    c.maxSecondaryRate = 100000;
    return c;
}

namespace {

// Amplitude is 10^(dB / 20), and the input is in hundredths of a decibel, hence the 2000: -2000
// gives 0.1. The bottom of the scale gives an exact 0 instead of 0.00001, which lets mixVoice()
// skip a silent voice.
float dbGain(int32_t hundredths) {
    if (hundredths <= VOLUME_MIN) return 0.0f;
    return static_cast<float>(std::pow(10.0, double(hundredths) / 2000.0));
}

// The block align must agree with channels and bits because frame addresses are computed from it.
// avgBytesPerSec and cbSize are not checked; callers rebuild the format with pcmFormat(), which
// fills both in afresh.
bool validPcm(const WaveFormat& f, uint32_t minRate, uint32_t maxRate) {
    return f.formatTag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.blockAlign == f.channels * (f.bitsPerSample / 8) &&
           f.samplesPerSec >= minRate && f.samplesPerSec <= maxRate;
}

} // namespace

namespace detail {

MixerCore::MixerCore(uint32_t outputRate, const DeviceCaps& caps)
    : rate(outputRate ? outputRate : 44100),
      minRate(caps.minSecondaryRate ? caps.minSecondaryRate : 100),
      maxRate(caps.maxSecondaryRate ? caps.maxSecondaryRate : 100000),
      primaryFormat(pcmFormat(2, 16, outputRate ? outputRate : 44100)) {
    filters_.forStep(ONE); // the table that nearly every buffer uses, made before any block
}

// An activeIndex of SIZE_MAX means the voice is not on the list. The test makes a second play()
// harmless: a voice listed twice would be mixed and advanced twice per block.
void MixerCore::activate(Voice& v) {
    if (v.activeIndex != SIZE_MAX) return;
    v.activeIndex = active.size();
    active.push_back(&v);
}

// Removes in constant time by moving the last voice into the gap, so list order is not kept. When
// v is itself the last one, the moves change nothing, and its index must be cleared after them.
void MixerCore::deactivate(Voice& v) {
    if (v.activeIndex == SIZE_MAX) return;
    Voice* last = active.back();
    active[v.activeIndex] = last;
    last->activeIndex = v.activeIndex;
    active.pop_back();
    v.activeIndex = SIZE_MAX;
}

// NOTIFY_STOP events fire on the change from playing to stopped, so stopping an idle buffer
// signals nothing. The cursor stays where it is, and a later play() resumes there.
void MixerCore::stopVoice(Voice& v) {
    const bool was = v.playing;
    v.playing = false;
    deactivate(v);
    if (!was) return;
    for (auto& n : v.notify)
        if (n.offset == NOTIFY_STOP && n.event) n.event->set();
}

// The step is how many source frames one output frame advances, in 32.32 fixed point, rounded to
// nearest. A 22050 Hz buffer on a 44100 Hz output gets 0x80000000, one half. The minimum of 1
// keeps the division by step in mixVoice() defined.
void MixerCore::updateStep(Voice& v) {
    const uint64_t hz = v.frequency ? v.frequency : v.format.samplesPerSec;
    v.step = std::max<uint64_t>(1, ((hz << 32) + rate / 2) / rate);
    v.filter = &filters_.forStep(v.step);
}

// The lead is what a block of the last size consumes from this voice, plus the filter's taps: 512
// output frames at half speed give 256 frames plus taps. It is capped at one frame less than the
// buffer so that the write cursor cannot lap round onto the play cursor.
uint32_t MixerCore::writeLeadFrames(const Voice& v) const {
    const uint64_t lead = ((uint64_t(lastBlockFrames) * v.step) >> 32) + uint64_t(v.filter ? v.filter->taps : 16);
    return static_cast<uint32_t>(std::min<uint64_t>(lead, v.frames ? v.frames - 1 : 0));
}

// Copies count frames from position first, which may lie before the start or run past the end,
// into one 16-bit array per channel. A looping voice wraps at both ends; otherwise the outside
// reads as silence. r is not touched for mono and may then be null.
void MixerCore::readFrames(const Voice& v, int64_t first, size_t count, int16_t* l, int16_t* r) const {
    const uint8_t* data = v.data->data();
    const int64_t frames = v.frames;
    const bool stereo = v.format.channels == 2;
    const bool eight = v.format.bitsPerSample == 8;
    auto copyRun = [&](int64_t from, size_t n, size_t at) {
        const uint8_t* p = data + size_t(from) * v.format.blockAlign;
        if (!eight && !stereo) {
            std::memcpy(l + at, p, n * 2);
        } else if (!eight) {
            for (size_t i = 0; i < n; ++i) {
                std::memcpy(l + at + i, p + 4 * i, 2);
                std::memcpy(r + at + i, p + 4 * i + 2, 2);
            }
        } else if (!stereo) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            for (size_t i = 0; i < n; ++i) l[at + i] = static_cast<int16_t>((int(p[i]) - 128) * 256);
        } else {
            for (size_t i = 0; i < n; ++i) {
                l[at + i] = static_cast<int16_t>((int(p[2 * i]) - 128) * 256);
                r[at + i] = static_cast<int16_t>((int(p[2 * i + 1]) - 128) * 256);
            }
        }
    };
    auto zeroRun = [&](size_t n, size_t at) {
        std::fill(l + at, l + at + n, int16_t(0));
        if (stereo) std::fill(r + at, r + at + n, int16_t(0));
    };
    size_t at = 0;
    if (v.looping) {
        // The remainder of a negative number is negative in C++, so frames is added before the
        // second one: -3 in a 100-frame buffer becomes 97. The loop below may go round several
        // times when the buffer is shorter than count.
        int64_t f = ((first % frames) + frames) % frames;
        while (at < count) {
            const size_t n = std::min<size_t>(count - at, size_t(frames - f));
            copyRun(f, n, at);
            at += n;
            f = 0;
        }
        return;
    }
    if (first < 0) {
        const size_t n = std::min<size_t>(count, size_t(-first));
        zeroRun(n, 0);
        at = n;
        first = 0;
    }
    if (at < count && first < frames) {
        const size_t n = std::min<size_t>(count - at, size_t(frames - first));
        copyRun(first, n, at);
        at += n;
    }
    if (at < count) zeroRun(count - at, at);
}

// Fills the scratch arrays with the filter's history followed by the frames from the cursor on.
// The history comes from what the last block really used where possible: a streaming caller may
// already have overwritten the frames just played, and rereading them would put a break in the
// waveform.
void MixerCore::gather(Voice& v, int64_t first, size_t count, size_t channels) {
    for (size_t c = 0; c < channels; ++c)
        if (scratch_[c].size() < count) scratch_[c].resize(count + 256);
    int16_t* l = scratch_[0].data();
    int16_t* r = channels == 2 ? scratch_[1].data() : nullptr;
    const size_t h = size_t(v.filter->history);
    const int64_t cursor = first + int64_t(h);
    const int64_t cursorFrame = ((cursor % v.frames) + v.frames) % v.frames;
    // The saved history fits only if the cursor still stands where the last block left it.
    if (v.histValid && h > 0 && uint32_t(cursorFrame) == v.histFrame) {
        std::memcpy(l, v.hist[0], h * 2);
        if (r) std::memcpy(r, v.hist[1], h * 2);
        readFrames(v, cursor, count - h, l + h, r ? r + h : nullptr);
    } else {
        readFrames(v, first, count, l, r);
    }
}

// Sets the events whose offsets lie in (oldByte, newByte]. An offset equal to the old cursor is
// excluded because the cursor was already there; one equal to the new cursor fires now. Positions
// are counted on past the end without wrapping, so a block that crosses the loop point needs no
// special case.
void MixerCore::fireCrossings(Voice& v, uint64_t oldFrame, uint64_t span) {
    const uint64_t ba = v.format.blockAlign;
    const uint64_t total = uint64_t(v.frames) * ba;
    const uint64_t oldByte = oldFrame * ba;
    const uint64_t newByte = (oldFrame + span) * ba;
    // Fired in the order the cursor reached them.
    struct Hit {
        uint64_t at;
        Event* event;
    };
    Hit hits[16];
    size_t count = 0;
    for (auto& n : v.notify) {
        if (n.offset == NOTIFY_STOP || !n.event) continue;
        uint64_t at = n.offset;
        if (v.looping) {
            // Moves the offset to its first occurrence after the old cursor. With 1000 bytes, the
            // cursor at 900 and an offset of 100, this adds 1000 * (800 / 1000 + 1) and gives
            // 1100, which fires if the block reaches that far.
            if (at <= oldByte) at += total * ((oldByte - at) / total + 1);
        } else if (at <= oldByte) {
            continue;
        }
        if (at > newByte) continue;
        if (count < std::size(hits)) {
            hits[count++] = {at, n.event.get()};
        } else {
            // Hits that find the fixed array full are signalled at once, which avoids allocating
            // memory while mixing.
            n.event->set();
        }
    }
    std::sort(hits, hits + count, [](const Hit& a, const Hit& b) { return a.at < b.at; });
    // The mixer's mutex is still held here, so a woken thread that calls into a buffer waits until
    // the block is done.
    for (size_t i = 0; i < count; ++i) hits[i].event->set();
}

// Adds up to frames output frames of the voice to the accumulator and advances its cursor. Returns
// false when a voice that does not loop has reached its end, and leaves taking it off the list to
// render().
bool MixerCore::mixVoice(Voice& v, uint32_t frames, float master) {
    const detail::FilterTable& f = *v.filter;
    const uint64_t end = uint64_t(v.frames) << 32;
    uint32_t n = frames;
    bool finishes = false;
    if (!v.looping) {
        if (v.pos >= end) {
            n = 0;
            finishes = true;
        } else {
            // Output frames left until the end, rounded up. From the start of a 100-frame buffer
            // at half speed it is 200; a block of 512 then mixes 200 frames and leaves the rest to
            // the other voices. A block of exactly 200 also finishes the voice now, not one block
            // later.
            const uint64_t need = (end - v.pos + v.step - 1) / v.step;
            if (need <= frames) {
                n = static_cast<uint32_t>(need);
                finishes = true;
            }
        }
    }
    const uint64_t i0 = v.pos >> 32;
    const uint64_t frac0 = v.pos & 0xFFFFFFFFu;
    // Whole source frames the cursor passes, with the carry from its fraction: starting at a
    // fraction of 0.5, three output frames at step 0.5 make 2.0, so the span is 2.
    const uint64_t span = (frac0 + uint64_t(n) * v.step) >> 32;
    const float gain = v.volumeGain * master * (1.0f / float(1 << detail::COEFF_SHIFT));
    const float gl = gain * v.panLeft, gr = gain * v.panRight;
    // A silent voice skips the reading and resampling, but its cursor, notifications and end go on
    // below as if it were heard.
    if (n > 0 && (gl != 0.0f || gr != 0.0f)) {
        const size_t channels = v.format.channels;
        const size_t h = size_t(f.history);
        gather(v, int64_t(i0) - int64_t(h), size_t(span) + size_t(f.taps), channels);
        if (channels == 2) {
            detail::resampleAddStereo(scratch_[0].data(), scratch_[1].data(), f, frac0, v.step, n, gl, gr, acc_.data());
        } else {
            detail::resampleAddMono(scratch_[0].data(), f, frac0, v.step, n, gl, gr, acc_.data());
        }
        // Scratch index 0 is h frames before the old cursor, so index span is h frames before the
        // new one: exactly the history the next block needs.
        for (size_t c = 0; c < channels; ++c) std::memcpy(v.hist[c], scratch_[c].data() + span, h * 2);
        v.histValid = true;
    } else {
        // Nothing was gathered, so the next audible block has to read its history from the buffer.
        v.histValid = false;
    }
    // Comes before the end handling so that offsets near the end are signalled ahead of the
    // NOTIFY_STOP events, which render() triggers through stopVoice().
    if (n > 0 && !v.notify.empty()) fireCrossings(v, i0, span);
    if (finishes) {
        // Running out rewinds the buffer, so the next play() starts from the beginning.
        v.pos = 0;
        v.histValid = false;
        return false;
    }
    uint64_t next = v.pos + uint64_t(n) * v.step;
    // A remainder, not one subtraction: a short looping buffer can be passed several times in one
    // block. The fraction survives, which keeps the pitch steady across the loop point.
    if (next >= end) next %= end;
    v.pos = next;
    v.histFrame = static_cast<uint32_t>(next >> 32);
    return true;
}

// Writes frames * 2 samples, left and right interleaved. The mutex is held for the whole block.
void MixerCore::render(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> lk(m);
    // Recorded even for a silent block, because writeLeadFrames() needs the block size as soon as
    // a voice starts.
    lastBlockFrames = frames;
    if (active.empty()) {
        std::memset(out, 0, size_t(frames) * 4);
        return;
    }
    acc_.assign(size_t(frames) * 2, 0.0f);
    // Read once per block so that all voices in it get the same master gain.
    const float master = masterGain();
    for (size_t i = 0; i < active.size();) {
        Voice* v = active[i];
        if (mixVoice(*v, frames, master)) {
            ++i;
        } else {
            stopVoice(*v); // swaps the last voice into place i
        }
    }
    detail::accumulatorToS16(acc_.data(), out, size_t(frames) * 2);
}

} // namespace detail

// ---- Buffer ----

Buffer::Buffer(std::shared_ptr<MixerCore> core, std::unique_ptr<Voice> voice)
    : core_(std::move(core)), voice_(std::move(voice)) {}

// Takes the voice off the active list under the mutex, since the mixer holds a bare pointer to it.
// This bypasses stopVoice(), so no NOTIFY_STOP event is set.
Buffer::~Buffer() {
    std::lock_guard<std::mutex> lk(core_->m);
    voice_->playing = false;
    core_->deactivate(*voice_);
}

bool Buffer::isPrimary() const { return voice_->primary; }
uint32_t Buffer::flags() const { return voice_->flags; }
uint32_t Buffer::bytes() const { return voice_->bytes; }

Result Buffer::getFormat(WaveFormat& out) const {
    std::lock_guard<std::mutex> lk(core_->m);
    out = voice_->primary ? core_->primaryFormat : voice_->format;
    return Result::Ok;
}

Result Buffer::setFormat(const WaveFormat& format) {
    std::lock_guard<std::mutex> lk(core_->m);
    if (!voice_->primary) return Result::InvalidCall;
    if (core_->level == CooperativeLevel::Normal) return Result::InvalidCall;
    if (!validPcm(format, 100, 200000)) return Result::BadFormat;
    // The format is kept for getFormat(); render() goes on writing 16-bit stereo at the core's own
    // rate.
    core_->primaryFormat = pcmFormat(format.channels, format.bitsPerSample, format.samplesPerSec);
    return Result::Ok;
}

Result Buffer::play(uint32_t playFlags) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    // The primary buffer has no samples to mix: playing it sets a flag that getStatus() reports.
    if (v.primary) {
        if (!(playFlags & PLAY_LOOPING)) return Result::InvalidParam;
        core_->primaryPlaying = true;
        return Result::Ok;
    }
    // Calling play() on a playing buffer changes just the loop mode; its cursor and filter history
    // carry on, so there is no audible seam.
    v.looping = (playFlags & PLAY_LOOPING) != 0;
    if (!v.playing) v.histValid = false;
    v.playing = true;
    core_->activate(v);
    return Result::Ok;
}

Result Buffer::stop() {
    std::lock_guard<std::mutex> lk(core_->m);
    if (voice_->primary) {
        core_->primaryPlaying = false;
        return Result::Ok;
    }
    core_->stopVoice(*voice_);
    return Result::Ok;
}

Result Buffer::getStatus(uint32_t& status) const {
    std::lock_guard<std::mutex> lk(core_->m);
    const bool playing = voice_->primary ? core_->primaryPlaying : voice_->playing;
    const bool looping = voice_->primary ? core_->primaryPlaying : voice_->looping;
    // The looping flag outlives a stop, so it is reported only together with playing.
    status = (playing ? uint32_t(STATUS_PLAYING) : 0u) | (playing && looping ? uint32_t(STATUS_LOOPING) : 0u);
    return Result::Ok;
}

Result Buffer::getCurrentPosition(uint32_t* play, uint32_t* write) const {
    std::lock_guard<std::mutex> lk(core_->m);
    const Voice& v = *voice_;
    if (v.primary) {
        if (play) *play = 0;
        if (write) *write = 0;
        return Result::Ok;
    }
    const uint32_t frame = static_cast<uint32_t>(v.pos >> 32);
    if (play) *play = frame * v.format.blockAlign;
    if (write) {
        // A stopped buffer has no block in progress, so its write cursor equals its play cursor.
        const uint32_t ahead = v.playing ? core_->writeLeadFrames(v) : 0;
        *write = ((frame + ahead) % v.frames) * v.format.blockAlign;
    }
    return Result::Ok;
}

Result Buffer::setCurrentPosition(uint32_t offset) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (v.primary) return Result::InvalidCall;
    if (offset >= v.bytes) return Result::InvalidParam;
    // Rounds down to a whole frame and drops the fraction: offset 7 with 4-byte frames selects
    // frame 1. The minimum covers a trailing partial frame: in a 10-byte buffer with two such
    // frames, offset 9 would otherwise select frame 2, past the end.
    v.pos = uint64_t(std::min(offset / v.format.blockAlign, v.frames - 1)) << 32;
    v.histValid = false;
    return Result::Ok;
}

Result Buffer::setVolume(int32_t hundredthsDb) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (v.primary || !(v.flags & BUF_CTRL_VOLUME)) return Result::Unsupported;
    if (hundredthsDb < VOLUME_MIN || hundredthsDb > VOLUME_MAX) return Result::InvalidParam;
    v.volume = hundredthsDb;
    // Converted here so that the mixer does not compute a power for every block.
    v.volumeGain = dbGain(hundredthsDb);
    return Result::Ok;
}

Result Buffer::getVolume(int32_t& out) const {
    std::lock_guard<std::mutex> lk(core_->m);
    if (voice_->primary || !(voice_->flags & BUF_CTRL_VOLUME)) return Result::Unsupported;
    out = voice_->volume;
    return Result::Ok;
}

// A pan of -2000 leaves the left gain at 1 and sets the right to 0.1; PAN_RIGHT silences the left
// side completely. Out-of-range values are refused, not clamped.
Result Buffer::setPan(int32_t pan) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (v.primary || !(v.flags & BUF_CTRL_PAN)) return Result::Unsupported;
    if (pan < PAN_LEFT || pan > PAN_RIGHT) return Result::InvalidParam;
    v.pan = pan;
    // The far side is attenuated by the pan's amount; the near side keeps its level.
    v.panLeft = pan > 0 ? dbGain(-pan) : 1.0f;
    v.panRight = pan < 0 ? dbGain(pan) : 1.0f;
    return Result::Ok;
}

Result Buffer::getPan(int32_t& out) const {
    std::lock_guard<std::mutex> lk(core_->m);
    if (voice_->primary || !(voice_->flags & BUF_CTRL_PAN)) return Result::Unsupported;
    out = voice_->pan;
    return Result::Ok;
}

Result Buffer::setFrequency(uint32_t hz) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (v.primary || !(v.flags & BUF_CTRL_FREQUENCY)) return Result::Unsupported;
    if (hz != FREQUENCY_ORIGINAL && (hz < core_->minRate || hz > core_->maxRate)) return Result::InvalidParam;
    // FREQUENCY_ORIGINAL is stored as 0, which updateStep() and getFrequency() read as the
    // format's own rate.
    v.frequency = hz;
    core_->updateStep(v);
    return Result::Ok;
}

Result Buffer::getFrequency(uint32_t& out) const {
    std::lock_guard<std::mutex> lk(core_->m);
    if (voice_->primary || !(voice_->flags & BUF_CTRL_FREQUENCY)) return Result::Unsupported;
    out = voice_->frequency ? voice_->frequency : voice_->format.samplesPerSec;
    return Result::Ok;
}

// Works on a staging copy. Locking 300 bytes at offset 900 of a 1000-byte buffer gives spans of
// 100 and 200 bytes, adjacent in staging although the second belongs at the buffer's start.
// LOCK_ENTIRE_BUFFER wins over LOCK_FROM_WRITE_CURSOR, which replaces the offset but keeps the
// caller's byte count.
Result Buffer::lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2,
                    uint32_t lockFlags) {
    if (!p1 || !n1) return Result::InvalidParam;
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (v.primary || v.locked) return Result::InvalidCall;
    if (lockFlags & LOCK_ENTIRE_BUFFER) {
        offset = 0;
        bytes = v.bytes;
    } else if (lockFlags & LOCK_FROM_WRITE_CURSOR) {
        const uint32_t frame = static_cast<uint32_t>(v.pos >> 32);
        offset = ((frame + (v.playing ? core_->writeLeadFrames(v) : 0)) % v.frames) * v.format.blockAlign;
    }
    if (offset >= v.bytes || bytes == 0 || bytes > v.bytes) return Result::InvalidParam;
    const uint32_t first = std::min(bytes, v.bytes - offset);
    const uint32_t second = bytes - first;
    // A wrapping region needs somewhere to return its second span. The checks precede any change
    // of state, so a refused lock leaves the buffer unlocked.
    if (second > 0 && (!p2 || !n2)) return Result::InvalidParam;
    v.staging.resize(bytes);
    std::memcpy(v.staging.data(), v.data->data() + offset, first);
    if (second) std::memcpy(v.staging.data() + first, v.data->data(), second);
    v.locked = true;
    v.lockOffset = offset;
    v.lockFirst = first;
    v.lockSecond = second;
    *p1 = v.staging.data();
    *n1 = first;
    if (p2) *p2 = second ? v.staging.data() + first : nullptr;
    if (n2) *n2 = second;
    return Result::Ok;
}

// n1 and n2 say how much was written and may be smaller than the spans handed out; the remainder
// of the region keeps its old bytes. Wrong pointers or sizes are refused with the lock still held,
// so the caller can try again.
Result Buffer::unlock(void* p1, uint32_t n1, void* p2, uint32_t n2) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (!v.locked) return Result::InvalidCall;
    if (p1 != v.staging.data() || n1 > v.lockFirst || n2 > v.lockSecond ||
        (n2 > 0 && p2 != v.staging.data() + v.lockFirst))
        return Result::InvalidParam;
    std::memcpy(v.data->data() + v.lockOffset, v.staging.data(), n1);
    if (n2) std::memcpy(v.data->data(), v.staging.data() + v.lockFirst, n2);
    v.locked = false;
    // Staging above 256 KiB is given back, by a swap because clear() would keep the capacity;
    // smaller staging is reused by the next lock.
    if (v.staging.capacity() > (256u << 10)) std::vector<uint8_t>().swap(v.staging);
    return Result::Ok;
}

Result Buffer::setNotificationPositions(const std::vector<NotifyPosition>& positions) {
    std::lock_guard<std::mutex> lk(core_->m);
    Voice& v = *voice_;
    if (v.primary || !(v.flags & BUF_CTRL_POSITION_NOTIFY)) return Result::Unsupported;
    if (v.playing) return Result::InvalidCall;
    // All entries are checked before the old list is replaced, so one bad entry leaves it intact.
    // An empty list removes the notifications.
    for (auto& p : positions)
        if (!p.event || (p.offset != NOTIFY_STOP && p.offset >= v.bytes)) return Result::InvalidParam;
    v.notify = positions;
    std::sort(v.notify.begin(), v.notify.end(),
              [](const NotifyPosition& a, const NotifyPosition& b) { return a.offset < b.offset; });
    return Result::Ok;
}

Result Buffer::query3DListener() const { return Result::Unsupported; }
Result Buffer::queryPropertySet() const { return Result::Unsupported; }

// ---- Device ----

Device::Device(uint32_t outputRate, const DeviceCaps& caps, const SpeakerConfig& speakers)
    : core_(std::make_shared<MixerCore>(outputRate, caps)), caps_(caps), speakers_(speakers) {}

Device::~Device() = default;

Result Device::setCooperativeLevel(void*, CooperativeLevel level) {
    std::lock_guard<std::mutex> lk(core_->m);
    core_->level = level;
    return Result::Ok;
}

CooperativeLevel Device::cooperativeLevel() const {
    std::lock_guard<std::mutex> lk(core_->m);
    return core_->level;
}

Result Device::createBuffer(const BufferDesc& desc, std::unique_ptr<Buffer>& out) {
    // Emptied first, so out is null after a failure. It must also happen before the mutex is
    // taken: the old buffer's destructor locks the mutex of its own core, which may be this one.
    out.reset();
    auto v = std::make_unique<Voice>();
    v->flags = desc.flags;
    if (desc.flags & BUF_PRIMARY) {
        if (desc.bytes != 0 || desc.format) return Result::InvalidParam;
        if (desc.flags & (BUF_CTRL_POSITION_NOTIFY | BUF_CTRL_FREQUENCY)) return Result::InvalidParam;
        v->primary = true;
        out.reset(new Buffer(core_, std::move(v)));
        return Result::Ok;
    }
    if (!desc.format) return Result::InvalidParam;
    if (desc.flags & BUF_LOC_HARDWARE) return Result::Unsupported; // every voice here is mixed in software
    const WaveFormat& f = *desc.format;
    // The rate range is fixed when the device is made, so it is read without the mutex.
    if (!validPcm(f, core_->minRate, core_->maxRate)) return Result::BadFormat;
    // At least one whole frame is required, because cursor arithmetic divides by the frame count.
    if (desc.bytes < f.blockAlign || desc.bytes > MAX_BUFFER_BYTES) return Result::InvalidParam;
    if ((desc.flags & BUF_CTRL_3D) && f.channels != 1) return Result::InvalidParam;
    v->format = pcmFormat(f.channels, f.bitsPerSample, f.samplesPerSec);
    v->bytes = desc.bytes;
    v->frames = desc.bytes / f.blockAlign;
    // Allocated outside the mutex: a large buffer must not hold up the block being mixed.
    try {
        // Filled with silence, which is 128 for unsigned 8-bit samples and 0 for 16-bit ones.
        v->data = std::make_shared<std::vector<uint8_t>>(desc.bytes, uint8_t(f.bitsPerSample == 8 ? 128 : 0));
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
    // updateStep() uses the filter tables that the core's voices share, so it needs the mutex.
    std::lock_guard<std::mutex> lk(core_->m);
    core_->updateStep(*v);
    out.reset(new Buffer(core_, std::move(v)));
    // The buffer mixes, but without virtualisation: there is no 3D rendering here.
    const bool hrtf = desc.algorithm == Algorithm3D::HrtfFull || desc.algorithm == Algorithm3D::HrtfLight;
    return (desc.flags & BUF_CTRL_3D) && hrtf ? Result::NoVirtualization : Result::Ok;
}

Result Device::duplicateBuffer(const Buffer& original, std::unique_ptr<Buffer>& out) {
    out.reset();
    // Another device's buffer is guarded by another mutex, so reading its voice under this one
    // would be a race.
    if (original.core_ != core_) return Result::InvalidParam;
    std::lock_guard<std::mutex> lk(core_->m);
    const Voice& o = *original.voice_;
    if (o.primary) return Result::InvalidCall;
    auto v = std::make_unique<Voice>();
    v->flags = o.flags;
    v->format = o.format;
    // Shared, not copied: bytes unlocked through either buffer are heard in both, and the data
    // lives until the last of them is gone. The cursor, playing state and notifications are not
    // carried over.
    v->data = o.data;
    v->bytes = o.bytes;
    v->frames = o.frames;
    v->volume = o.volume;
    v->volumeGain = o.volumeGain;
    v->pan = o.pan;
    v->panLeft = o.panLeft;
    v->panRight = o.panRight;
    v->frequency = o.frequency;
    core_->updateStep(*v);
    out.reset(new Buffer(core_, std::move(v)));
    return Result::Ok;
}

Result Device::getCaps(DeviceCaps& out) const {
    out = caps_;
    return Result::Ok;
}

Result Device::getSpeakerConfig(SpeakerConfig& out) const {
    out = speakers_;
    return Result::Ok;
}

uint32_t Device::outputRate() const { return core_->rate; }

// Counts voices on the active list, including those playing at zero volume.
uint32_t Device::playingBuffers() const {
    std::lock_guard<std::mutex> lk(core_->m);
    return static_cast<uint32_t>(core_->active.size());
}

PullDevice::PullDevice(const PullConfig& config) : Device(config.rate, config.caps, config.speakers) {}

// The caller is the clock: play cursors move by exactly the frames requested here, and out must
// hold two samples for each.
void PullDevice::render(int16_t* out, uint32_t frames) { core_->render(out, frames); }

} // namespace audio
