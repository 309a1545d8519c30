// The one deal that the player is preparing (its options and parameters, and whether its targets
// are being picked on the map), and the eight operations that dispatch by deal identifier: open
// the deal's dialog, its tip, its pending costs, whether targets can be picked, whether it can be
// accepted, whether it runs, its start and its stop.
#pragma once
#include <cstdint>
#include <string>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

inline constexpr uint32_t kAllVillageOptions = 0x0ff00000;

class DealSelection : public Service<DealSelection>, public Observable, public Serializable {
public:
    DealSelection() = default;
    ~DealSelection() override = default;

    void select(int32_t id);
    void clear();
    void reset();
    void serialize(SaveSlot& slot) override;

    bool mapTarget = false;
    int32_t dealId = -1;
    uint32_t options = kAllVillageOptions;
    bool creating = false;
    int32_t param1 = 0, param2 = 0, param3 = 0, param4 = 0;

    void changed() { Observable::notify(kObservableChanged); }
};

// The parts of later rooms that the dispatch reaches: the deal dialogs, the membership programmes,
// the funds and the deal log. Each is filled in when its part starts; until then the call does
// nothing (or answers 0 and false).
struct DealTargets {
    // Builds and shows the dialog of a deal; false when there is none.
    bool (*openDialog)(int32_t id) = nullptr;
    // The once cost of a membership programme (32, 33) or of a fund application (34).
    int32_t (*externalOnceCost)(int32_t id, const DealSelection& selection) = nullptr;
    // Membership programmes (32, 33) and fund applications (34).
    void (*startExternal)(int32_t id, const DealSelection& selection) = nullptr;
    void (*stopExternal)(int32_t id, const DealSelection& selection) = nullptr;
    bool (*externalRunning)(int32_t id) = nullptr;
    // The deal log: the deal just started with the amounts its payment took.
    void (*logDeal)(int32_t id, int32_t once, int32_t year, const DealSelection& selection) = nullptr;
};
DealTargets& dealTargets();

bool openDealDialog(int32_t id);
// The tip's key and its number; the text with the number filled in.
struct DealTip {
    const char* key = nullptr;
    int32_t n = 0;
};
DealTip dealTip(int32_t id);
std::string dealTipText(int32_t id);
void computeDealCosts(int32_t id);
bool canPickTargets(int32_t id);
bool canAcceptDeal(int32_t id);
bool isDealRunning(int32_t id);
void startDeal(int32_t id);
void stopDeal(int32_t id);
