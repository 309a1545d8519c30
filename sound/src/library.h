// The library's process-wide state, and the seams that tests use to put their own devices in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "audio/cd.h"
#include "audio/device.h"

namespace sonik {

using DeviceFactory = std::function<std::unique_ptr<audio::Device>()>;
using CdDeviceFactory = std::function<std::unique_ptr<audio::CdDevice>()>;
using Clock = std::function<uint32_t()>;

// The sound device of new managers and capability queries (default: SDL's output); null restores it.
void SetDeviceFactory(DeviceFactory f);
std::unique_ptr<audio::Device> MakeDevice();
// The CD drive of a new CD manager (default: a drive without media) and its clock in milliseconds.
void SetCdDeviceFactory(CdDeviceFactory f, Clock clock);

// The lowest and highest rates a sound may be set to, kept from the last manager's device.
struct RateRange {
    uint32_t min = 100;
    uint32_t max = 100000;
};
RateRange& SecondaryRates();

// What unloading the library does (also at the process's exit): a sound manager still live is
// released until it is gone, which stops and joins the feeder threads of its streams; then the CD
// manager and the system mixer are released (the mixer puts back the volumes it found) and the
// driver list freed. A program that released its manager before finds nothing left to release.
void UnloadLibrary();

} // namespace sonik
