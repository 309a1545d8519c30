#include "world/history_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/leopard_counter.h"
#include "world/map_grid.h"
#include "world/save_slot.h"

namespace {

constexpr size_t kDealLogEntryBytes = 24;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

float* recordFields(DecadeRecord& r, float* out[12]) {
    out[0] = &r.leopards;
    out[1] = &r.musk;
    out[2] = &r.roe;
    out[3] = &r.deer;
    for (int i = 0; i < 7; ++i) out[4 + i] = &r.accounts[i];
    out[11] = &r.corporate;
    return out[0];
}

} // namespace

HistoryRecorder::HistoryRecorder() {
    yearStarts_.fill(-1);
    listenTo(&GameClock::get());
}

HistoryRecorder::~HistoryRecorder() = default;

void HistoryRecorder::notify(Observable* source, int code) {
    // A reset or a load is no new year nor tenth day: reset() and the save set the records then.
    if (source != GameClock::instance() || isClockResetOrLoad(code)) return;
    if (code & kClockNewYear) markYearStart();
    if (code & kClockTenthDay) recordDecade();
}

void HistoryRecorder::recordDecade() {
    const GameClock* clock = GameClock::instance();
    if (!clock) return;
    const int32_t i = clock->decadeCount();
    if (i < 0 || i >= kDecadeRecords) return;
    DecadeRecord& r = records_[size_t(i)];
    const LeopardCounter* counter = LeopardCounter::instance();
    const MapGrid* grid = MapGrid::instance();
    const FinanceModel* finance = FinanceModel::instance();
    r.leopards = counter ? counter->value() : 0.0f;
    r.musk = grid ? grid->total(kMusk) : 0.0f;
    r.roe = grid ? grid->total(kRoe) : 0.0f;
    r.deer = grid ? grid->total(kDeer) : 0.0f;
    for (int a = 0; a < 7; ++a) r.accounts[a] = finance ? float(finance->value(a + 1)) : 0.0f;
    r.corporate = finance ? float(finance->value(kCellCorporateMembers)) : 0.0f;
}

void HistoryRecorder::markYearStart() {
    const GameClock* clock = GameClock::instance();
    if (!clock) return;
    const int32_t year = clock->year();
    if (year >= 0 && year < kYearStarts) yearStarts_[size_t(year)] = clock->decadeCount();
}

void HistoryRecorder::reset() {
    // A clock made again since (tests, a new program state) is listened to as well.
    listenTo(&GameClock::get());
    records_.fill(DecadeRecord{});
    yearStarts_.fill(-1);
    log_.clear();
    markYearStart();
    recordDecade();
}

void HistoryRecorder::logDeal(int32_t dealId, int32_t once, int32_t year, const DealSelection& selection) {
    const GameClock* clock = GameClock::instance();
    DealLogEntry e;
    if (clock) {
        e.day = uint8_t(clock->day());
        e.month = uint8_t(clock->month());
        e.year = uint8_t(clock->year());
    }
    e.dealType = uint8_t(std::clamp(dealId, 0, 255));
    e.onceCost = once;
    e.yearCost = year;
    e.flag = selection.creating ? 1 : 0;
    e.param1 = selection.param1;
    e.param2 = selection.param2;
    if (log_.size() < size_t(kDealLogLimit)) log_.push_back(e);
}

const DecadeRecord& HistoryRecorder::decade(int32_t i) const {
    static const DecadeRecord none;
    return i >= 0 && i < kDecadeRecords ? records_[size_t(i)] : none;
}

int32_t HistoryRecorder::yearStartDecade(int32_t year) const {
    return year >= 0 && year < kYearStarts ? yearStarts_[size_t(year)] : -1;
}

int32_t HistoryRecorder::decadesInYears(int32_t a, int32_t b) const {
    if (b < a) return 0;
    const GameClock* clock = GameClock::instance();
    const int32_t now = clock ? clock->decadeCount() : 0;
    int32_t n = 0;
    for (int32_t y = std::max(a, 0); y <= b && y < kYearStarts; ++y) {
        const int32_t start = yearStartDecade(y);
        if (start < 0) break;
        const int32_t next = yearStartDecade(y + 1);
        n += next >= 0 ? next - start : now + 1 - start;
    }
    return n;
}

void HistoryRecorder::serialize(SaveSlot& slot) {
    // The records move as one block of floats; a load reads them where they lie in the file and
    // takes them over only at the end, when the whole part has passed.
    constexpr size_t kRecordBytes = size_t(kDecadeRecords) * 12 * 4;
    const uint8_t* loaded = nullptr;
    if (slot.saving()) {
        uint8_t* out = slot.grow(kRecordBytes);
        for (DecadeRecord& r : records_) {
            float* fields[12];
            recordFields(r, fields);
            for (const float* f : fields) {
                uint32_t w;
                std::memcpy(&w, f, 4);
                for (int b = 0; b < 4; ++b) *out++ = uint8_t(w >> (8 * b));
            }
        }
    } else if (slot.loading()) {
        loaded = slot.take(kRecordBytes);
        if (!loaded) return;
        // Finite and below 1e12 in size: the bits without the sign lie below those of 1e12.
        // Adding 2^31 less the bits of 1e12 carries into the top bit exactly when they do not, so
        // one OR of the sums tells. A load that a check pass has just read from end to end is not
        // checked again.
        constexpr uint32_t kBias = 0x80000000u - 0x5368D4A5u;
        uint32_t bad = 0;
        if (!slot.verified())
            for (size_t i = 0; i < kRecordBytes; i += 4) bad |= (le32(loaded + i) & 0x7fffffffu) + kBias;
        if (bad & 0x80000000u) slot.fail();
    }
    std::array<int32_t, kYearStarts> starts = yearStarts_;
    for (int32_t& s : starts) {
        slot.io(s);
        if (slot.loading() && (s < -1 || s >= kDecadeRecords)) slot.fail();
    }
    int32_t count = int32_t(log_.size());
    slot.io(count);
    if (slot.loading() && (count < 0 || count > kDealLogLimit || size_t(count) * kDealLogEntryBytes > slot.remaining()))
        slot.fail();
    if (slot.failed()) return;
    std::vector<DealLogEntry> log;
    if (slot.loading()) log.resize(size_t(count));
    for (int32_t i = 0; i < count && !slot.failed(); ++i) {
        DealLogEntry& e = slot.loading() ? log[size_t(i)] : log_[size_t(i)];
        uint32_t flag = e.flag; // one byte and three of padding
        slot.io(e.day);
        slot.io(e.month);
        slot.io(e.year);
        slot.io(e.dealType);
        slot.io(e.onceCost);
        slot.io(e.yearCost);
        slot.io(flag);
        slot.io(e.param1);
        slot.io(e.param2);
        if (!slot.loading()) continue;
        e.flag = uint8_t(flag);
        if (e.day > 30 || e.month > 11 || e.year > 30 || !dealTypeById(e.dealType) || flag > 1) slot.fail();
    }
    if (!slot.storing() || slot.failed()) return;
    for (DecadeRecord& r : records_) {
        float* fields[12];
        recordFields(r, fields);
        for (float* f : fields) {
            const uint32_t w = le32(loaded);
            std::memcpy(f, &w, 4);
            loaded += 4;
        }
    }
    yearStarts_ = starts;
    log_ = std::move(log);
}
