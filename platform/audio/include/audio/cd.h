// An audio CD drive, in the shape its controller expects: open the drive, read the track table, play
// a range of tracks, pause, stop, open the door and ask the mode. Results are 0 for success or an
// error number. The only back end here is a drive without media; tests give their own.
#pragma once
#include <cstdint>
#include <memory>

namespace audio {

enum : uint32_t {
    CD_OK = 0,
    CD_ERR_NOT_READY = 0x101,   // no media, or the drive is busy
    CD_ERR_BAD_TRACK = 0x102,   // a track outside the disc
    CD_ERR_NOT_OPEN = 0x103,
    CD_ERR_NO_DEVICE = 0x104,
};

enum class CdMode { NotReady, Stopped, Playing, Paused, Open, Seeking };

class CdDevice {
public:
    virtual ~CdDevice() = default;
    virtual uint32_t open() = 0;
    virtual void close() = 0;
    // Positions are given in tracks (with minutes, seconds and frames inside a track unused).
    virtual uint32_t setTimeFormatTracks() = 0;
    virtual bool mediaPresent() = 0;
    virtual uint32_t trackCount() = 0;
    // Minutes in the low byte, seconds in the next, frames in the third; 0 for an unknown track.
    virtual uint32_t trackLengthMsf(uint32_t track) = 0; // tracks count from 1
    virtual bool trackIsAudio(uint32_t track) = 0;
    // From track fromTrack (0: from where the drive stands) up to the start of toTrack (0: to the
    // end of the disc). Returns at once.
    virtual uint32_t play(uint32_t fromTrack, uint32_t toTrack) = 0;
    virtual uint32_t pause() = 0;
    virtual uint32_t stop() = 0;
    virtual uint32_t setDoor(bool open) = 0;
    virtual CdMode mode() = 0;
};

std::unique_ptr<CdDevice> createNoMediaCdDevice();

} // namespace audio
