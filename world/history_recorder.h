// The game's history: for every tenth day the animal totals and the accounts, the decade at which
// every game year began, and the log of the deals the player started. The statistics, the final
// rating and the result file read it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

inline constexpr int32_t kDecadeRecords = 1097;
inline constexpr int32_t kYearStarts = 33;
// A game of 30 years cannot start more deals than this; a save that claims more is damage.
inline constexpr int32_t kDealLogLimit = 100000;

struct DecadeRecord {
    float leopards = 0; // the counter the player sees
    float musk = 0, roe = 0, deer = 0;
    float accounts[7] = {}; // cells 1..7: common, anti-poaching, education, evidence, fire, fodder, members
    float corporate = 0;    // cell 8
};

struct DealLogEntry {
    uint8_t day = 0, month = 0, year = 0, dealType = 0;
    int32_t onceCost = 0;
    int32_t yearCost = 0;
    uint8_t flag = 0; // the selection's creating flag
    int32_t param1 = 0, param2 = 0;
};

class DealSelection;

class HistoryRecorder : public Service<HistoryRecorder>, public Listener, public Serializable {
public:
    // Listens to the clock from the start.
    HistoryRecorder();
    ~HistoryRecorder() override;

    // A new year marks its start; every tenth day fills its record.
    void notify(Observable* source, int code) override;
    void recordDecade();
    void markYearStart();
    // Everything cleared; year 0 starts at decade 0 with the starting values.
    void reset();

    // The deal just started, with what its payment took.
    void logDeal(int32_t dealId, int32_t once, int32_t year, const DealSelection& selection);

    const DecadeRecord& decade(int32_t i) const;
    // -1 for a year not reached (or outside 0..32).
    int32_t yearStartDecade(int32_t year) const;
    // The decades from the start of year a to the end of year b; the running year counts up to
    // the current decade plus one.
    int32_t decadesInYears(int32_t a, int32_t b) const;
    const std::vector<DealLogEntry>& dealLog() const { return log_; }

    void serialize(SaveSlot& slot) override;

private:
    std::array<DecadeRecord, kDecadeRecords> records_{};
    std::array<int32_t, kYearStarts> yearStarts_{};
    std::vector<DealLogEntry> log_;
};
