// Which layers and filters the map shows, and the zoom: one word of flags. The density layers
// (0x1f) exclude each other, as do the deal filters of the group 0x6f100.
#pragma once
#include <cstdint>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

inline constexpr uint32_t kLayerDensityGroup = 0x1f;
inline constexpr uint32_t kLayerFilterGroup = 0x6f100;
inline constexpr uint32_t kLayerZoomedOut = 0x2000000;
inline constexpr uint32_t kLayerInitial = 0x2d90ee1;

class LayerState : public Service<LayerState>, public Observable, public Serializable {
public:
    LayerState() = default;
    ~LayerState() override = default;

    // On: the other bits of each exclusive group that mask touches go, then mask is set. Off:
    // mask is cleared. Listeners get kObservableChanged when the word changed.
    void setFlags(uint32_t mask, bool on);
    // Clears mask when any of its bits is set, else sets it by the group rule.
    void toggle(uint32_t mask);
    uint32_t flags() const { return flags_; }
    bool has(uint32_t mask) const { return flags_ & mask; }
    bool zoomedOut() const { return flags_ & kLayerZoomedOut; }
    int32_t tileSize() const { return zoomedOut() ? 12 : 36; }

    void serialize(SaveSlot& slot) override;

private:
    void store(uint32_t flags);
    uint32_t flags_ = kLayerInitial;
};
