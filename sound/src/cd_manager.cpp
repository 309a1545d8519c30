/*
 * Plays one CD track at a time and repeats it only when polled. Play reads the disc through
 * Refresh and notes in expectedEnd_ when the track should finish; Poll later compares that time
 * with the caller's and asks the drive whether it has stopped. The object counts its references,
 * and the last Release stops and closes the drive before deleting it.
 */
#include "cd_manager.h"

#include <algorithm>
#include <new>

namespace sonik {

// Each part has its own byte: 0x141E03 is 3 minutes, 30 seconds and 20 frames, so 180000 + 30000 +
// 200 = 210200 ms.
uint32_t MsfToMs(uint32_t msf) {
    return (msf & 0xFF) * 60000u + ((msf >> 8) & 0xFF) * 1000u + ((msf >> 16) & 0xFF) * 10u;
}

AudioCDManager::AudioCDManager(std::unique_ptr<audio::CdDevice> device, Clock clock)
    : device_(std::move(device)), clock_(std::move(clock)) {}

namespace {
AudioCDManager* g_cd = nullptr; // a plain pointer: still valid while static objects are destroyed
} // namespace

AudioCDManager*& CdInstance() { return g_cd; }

AudioCDManager::~AudioCDManager() {
    // The release loop at unload ends when this pointer becomes null.
    if (g_cd == this) g_cd = nullptr;
}

AudioCDManager* AudioCDManager::Create(std::unique_ptr<audio::CdDevice> device, Clock clock) {
    if (!device || !clock) return nullptr;
    if (device->open() != audio::CD_OK) return nullptr;
    device->setTimeFormatTracks();
    AudioCDManager* m = new (std::nothrow) AudioCDManager(std::move(device), std::move(clock));
    if (!m) return nullptr;
    m->Refresh();
    return m;
}

int AudioCDManager::GetSelf(IAudioCDManager** out) {
    if (out) *out = this;
    return 1;
}

int AudioCDManager::Release() {
    const int n = --count_;
    if (n > 0) return n;
    device_->stop();
    device_->close();
    delete this;
    return n;
}

int AudioCDManager::Refresh() {
    const uint32_t n = device_->mediaPresent() ? device_->trackCount() : 0;
    if (n == 0) {
        repeat_ = false;
        playing_ = false;
        trackCount_ = 0;
        return 0;
    }
    const int count = int(std::min<uint32_t>(n, CD_MAX_TRACKS));
    // Lengths are read when the count changes; an empty drive sets it to 0, so the next disc is
    // read anew.
    if (count != trackCount_)
        for (int t = 0; t < count; ++t) lengths_[t] = device_->trackLengthMsf(uint32_t(t + 1));
    trackCount_ = count;
    return trackCount_;
}

uint32_t AudioCDManager::Play(int track, uint32_t flags) {
    if (Refresh() == 0) return 0;
    if (playing_) device_->stop();
    // Flag 1 ignores the given track and takes the last one started: startTrack_ 5 becomes index
    // 4. It falls back to index 0 when none was started or the disc is now shorter.
    if (flags & 1) track = (startTrack_ != 0 && int(startTrack_) <= trackCount_) ? int(startTrack_) - 1 : 0;
    // A paused disc resumes where it stands, up to where its last play was to end.
    uint32_t from = 0;
    if (!paused_) {
        // A track outside the disc goes to the drive as it is, which refuses it.
        startTrack_ = uint32_t(track + 1);
        from = startTrack_;
        // Index 2 of 10 tracks plays from 3 to 4; the last, index 9, has no next track, so 0
        // stands for the disc's end.
        lastTo_ = track != trackCount_ - 1 ? uint32_t(track + 2) : 0;
    }
    const uint32_t to = lastTo_;
    expectedEnd_ = clock_() + TrackLengthMs(track);
    const uint32_t err = device_->play(from, to);
    repeat_ = false;
    paused_ = false;
    if (err != audio::CD_OK) return err;
    playing_ = true;
    if (flags & 2) repeat_ = true;
    return 1;
}

// Clearing repeat_ keeps Poll from starting the track again, and paused_ makes the next Play
// resume.
uint32_t AudioCDManager::Stop(int pause) {
    repeat_ = false;
    playing_ = false;
    paused_ = pause != 0;
    if (trackCount_ == 0) return 0;
    return paused_ ? device_->pause() : device_->stop();
}

uint32_t AudioCDManager::SetDoor(int open) { return device_->setDoor(open != 0); }

int AudioCDManager::GetMode() {
    switch (device_->mode()) {
    case audio::CdMode::Stopped: return 2;
    case audio::CdMode::Playing: return 3;
    case audio::CdMode::Paused: return 4;
    default: return 1;
    }
}

uint32_t AudioCDManager::TrackLengthMs(int index) {
    if (index < 0 || index >= trackCount_) return 0;
    return MsfToMs(lengths_[index]);
}

int AudioCDManager::IsAudioCD() { return device_->mediaPresent() && device_->trackIsAudio(1) ? 1 : 0; }

// Restarts when the end lies over 2000 ms back and the drive reports stopped. With expectedEnd_
// 0xFFFFFF00 and nowMs 0x900 the wrapped difference is 2560, so it is due. A failed Play leaves
// repeat_ false, which ends the polling.
uint32_t AudioCDManager::Poll(uint32_t nowMs) {
    if (!repeat_) return 0;
    // Differences in unsigned arithmetic, so the millisecond counter may wrap.
    if (int32_t(nowMs - expectedEnd_) > 2000 && GetMode() == 2) return Play(0, 1 | 2);
    return 0;
}

} // namespace sonik
