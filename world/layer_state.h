// Which layers and filters the map shows, and the zoom: one word of flags. The density layers
// exclude each other, as do the deal filters of the filter group.
#pragma once
#include <cstdint>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

// The flags; the word is stored in saves, so the values stay. Each deal filter is the layer bit
// of its deal type.
enum LayerFlag : uint32_t {
    kLayerLeopards = 0x1,
    kLayerMusk = 0x2,
    kLayerRoe = 0x4,
    kLayerDeer = 0x8,
    kLayerPoaching = 0x10,
    kLayerFire = 0x20,
    kLayerAreaLabels = 0x40,
    kLayerVillageLabels = 0x80,
    kLayerPoa = 0x100,
    kLayerEdu = 0x200,
    kLayerEmp = 0x400,
    kLayerPrk = 0x800,
    kLayerFodSoy = 0x1000,
    kLayerFodSol = 0x2000,
    kLayerFodRoe = 0x4000,
    kLayerFodMus = 0x8000,
    kLayerFirTea = 0x10000,
    kLayerFirPrp = 0x20000,
    kLayerFirBrk = 0x40000,
    kLayerGen = 0x80000,
    kLayerRei = 0x100000,
    kLayerRsv = 0x200000,
    kLayerVac = 0x400000,
    kLayerEco = 0x800000,
    kLayerTargetFrame = 0x1000000, // drawn while a deal picks its target on the map
    kLayerZoomedOut = 0x2000000,
};
inline constexpr uint32_t kLayerDensityGroup = kLayerLeopards | kLayerMusk | kLayerRoe | kLayerDeer | kLayerPoaching;
inline constexpr uint32_t kLayerLabels = kLayerAreaLabels | kLayerVillageLabels;
inline constexpr uint32_t kLayerFilterGroup =
    kLayerPoa | kLayerFodSoy | kLayerFodSol | kLayerFodRoe | kLayerFodMus | kLayerFirPrp | kLayerFirBrk;
inline constexpr uint32_t kLayerInitial = kLayerLeopards | kLayerFire | kLayerLabels | kLayerEdu | kLayerEmp |
                                          kLayerPrk | kLayerFirTea | kLayerGen | kLayerRei | kLayerVac | kLayerEco |
                                          kLayerZoomedOut;
static_assert(kLayerFilterGroup == 0x6f100 && kLayerInitial == 0x2d90ee1, "the layer word is stored in saves");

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
