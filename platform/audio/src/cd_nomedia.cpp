/*
 * Models a CD drive with an empty tray: it can be opened and closed, but it reports no tracks and
 * refuses play, pause, stop and door commands. The open_ flag is its whole state and decides which
 * error a refused command gets.
 */
#include "audio/cd.h"

namespace audio {

namespace {

// A drive that is there but holds no disc: it opens, has no tracks and cannot play.
class NoMediaCdDevice final : public CdDevice {
public:
    uint32_t open() override {
        open_ = true;
        return CD_OK;
    }
    void close() override { open_ = false; }
    uint32_t setTimeFormatTracks() override { return open_ ? CD_OK : CD_ERR_NOT_OPEN; }
    bool mediaPresent() override { return false; }
    uint32_t trackCount() override { return 0; }
    uint32_t trackLengthMsf(uint32_t) override { return 0; }
    bool trackIsAudio(uint32_t) override { return false; }
    // Being closed takes precedence over having no disc: 0x103 before open(), 0x101 after it.
    uint32_t play(uint32_t, uint32_t) override { return open_ ? CD_ERR_NOT_READY : CD_ERR_NOT_OPEN; }
    uint32_t pause() override { return open_ ? CD_ERR_NOT_READY : CD_ERR_NOT_OPEN; }
    uint32_t stop() override { return open_ ? CD_ERR_NOT_READY : CD_ERR_NOT_OPEN; }
    uint32_t setDoor(bool) override { return open_ ? CD_ERR_NOT_READY : CD_ERR_NOT_OPEN; }
    CdMode mode() override { return CdMode::NotReady; }

private:
    bool open_ = false;
};

} // namespace

std::unique_ptr<CdDevice> createNoMediaCdDevice() { return std::make_unique<NoMediaCdDevice>(); }

} // namespace audio
