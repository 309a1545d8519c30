/*
 * setFlags and toggle end in store, which notifies only on a change; a load notifies even when the
 * word is the same.
 */
#include "world/layer_state.h"

#include "world/save_slot.h"

void LayerState::store(uint32_t flags) {
    if (flags == flags_) return;
    flags_ = flags;
    notify(kObservableChanged);
}

void LayerState::setFlags(uint32_t mask, bool on) {
    uint32_t f = flags_;
    if (on) {
        // With leopards shown, turning on musk clears 0x1, then sets 0x2.
        for (uint32_t group : {kLayerDensityGroup, kLayerFilterGroup})
            if (mask & group) f &= ~group;
        f |= mask;
    } else {
        f &= ~mask;
    }
    store(f);
}

void LayerState::toggle(uint32_t mask) {
    if (flags_ & mask) setFlags(mask, false);
    else setFlags(mask, true);
}

void LayerState::serialize(SaveSlot& slot) {
    uint32_t f = flags_;
    slot.io(f);
    if (!slot.storing() || slot.failed()) return;
    flags_ = f;
    notify(kObservableChanged);
}
