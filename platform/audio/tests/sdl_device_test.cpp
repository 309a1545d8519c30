// The SDL back end with SDL's dummy driver (which plays in real time into nothing), and without any
// driver at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "audio/device.h"

using namespace audio;

namespace {

struct DriverEnv {
    explicit DriverEnv(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~DriverEnv() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace

TEST(SdlDevice, WithoutADriverThereIsNoDeviceAndNoDriverList) {
    DriverEnv env("no-such-driver");
    EXPECT_EQ(openSdlDevice(), nullptr);
    EXPECT_TRUE(enumerateOutputDrivers().empty());
}

TEST(SdlDevice, DummyDriverPlaysABufferToItsEndInRealTime) {
    DriverEnv env("dummy");
    auto dev = openSdlDevice();
    ASSERT_NE(dev, nullptr);
    EXPECT_GE(dev->outputRate(), 8000u);
    const WaveFormat f = pcmFormat(1, 16, 22050);
    BufferDesc d;
    d.flags = BUF_CTRL_POSITION_NOTIFY;
    d.bytes = 22050 / 10 * 2; // 0.1 s
    d.format = &f;
    std::unique_ptr<Buffer> b;
    ASSERT_EQ(dev->createBuffer(d, b), Result::Ok);
    auto done = std::make_shared<Event>();
    ASSERT_EQ(b->setNotificationPositions({{NOTIFY_STOP, done}}), Result::Ok);
    ASSERT_EQ(b->play(0), Result::Ok);
    EXPECT_TRUE(done->wait(5000));
    EXPECT_EQ(dev->playingBuffers(), 0u);
    // A second device can be opened after the first has gone.
    b.reset();
    dev.reset();
    EXPECT_NE(openSdlDevice(), nullptr);
}

TEST(SdlDevice, DriverListStartsWithTheDefaultDevice) {
    DriverEnv env("dummy");
    auto list = enumerateOutputDrivers();
    ASSERT_GE(list.size(), 2u);
    EXPECT_TRUE(list[0].id.empty());
    EXPECT_FALSE(list[0].description.empty());
    EXPECT_FALSE(list[1].id.empty());
}
