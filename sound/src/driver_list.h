// The list of sound devices, rebuilt on every enumeration.
#pragma once
#include <string>
#include <vector>

#include "audio/device.h"
#include "interfaces/sonik.h"

namespace sonik {

// Holds the drivers found by one enumeration and gives out their texts by index. The returned
// pointers point into the list's own strings, so they are valid only as long as the list is.
class AudioDriverList final : public IAudioDriverList {
public:
    explicit AudioDriverList(std::vector<audio::OutputDriver> drivers) : drivers_(std::move(drivers)) {}
    ~AudioDriverList() override = default;

    int GetSelf(IAudioDriverList** out) override {
        if (out) *out = this;
        return 1;
    }
    uint32_t Count() override { return uint32_t(drivers_.size()); }
    const char* Description(uint32_t i) override { return i < drivers_.size() ? drivers_[i].description.c_str() : nullptr; }
    // A driver with an empty id gives null, just like an index past the end.
    const char* DeviceId(uint32_t i) override {
        return i < drivers_.size() && !drivers_[i].id.empty() ? drivers_[i].id.c_str() : nullptr;
    }

private:
    std::vector<audio::OutputDriver> drivers_;
};

} // namespace sonik
