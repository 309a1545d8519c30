// The leopard number that the player sees: the grid's total plus a bonus that decays, one leopard
// at a time, while the population is critical.
#pragma once
#include <cstdint>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

class LeopardCounter : public Service<LeopardCounter>, public Observable, public Listener, public Serializable {
public:
    LeopardCounter();
    ~LeopardCounter() override = default;

    float value() const { return base_ + bonus_; }
    float bonus() const { return bonus_; }
    float base() const { return base_; }
    int32_t lastDropDay() const { return lastDropDay_; }

    void addBonus(float n);
    void onGridChanged();
    void reset();
    // The last step of every session tick.
    void decayBonus();
    // The leopards of a block of cells (inclusive corners) with the block's share of the bonus.
    float areaLeopards(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    void notify(Observable* source, int code) override;
    using Observable::notify;
    void serialize(SaveSlot& slot) override;

private:
    float bonus_ = 4.0f;
    float base_ = 0.0f;
    int32_t lastDropDay_ = 0;
};
