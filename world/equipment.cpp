/*
 * Keeps the equipment kind table and computes what a team's units are worth, cost each year and
 * add in efficiency. loadEquipment() must fill the table before costs, life times or defaults mean
 * anything, since unit state is derived from it and the given day. EquipmentSet caches three
 * totals that go stale when units or the day change, so its bulk edits end in recompute().
 * EquipmentEditor works on a copy: edit() takes it, prepare() fixes a slot range and an action,
 * perform() carries it out and books the pending money, and apply() writes the copy back to the
 * team.
 */
#include "world/equipment.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/profile_file.h"
#include "world/anti_poaching_team.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/map_object.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"

namespace {

// kind, code, max, default, once, year, life, eff, sellable, in dialog, picture, name,
// description, slot row, grade.
EquipmentKind g_kinds[kEquipmentKinds + 1] = {
    {0, "track", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0},  {1, "jeep1", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 1},
    {2, "jeep2", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 1, 3},  {3, "snowm", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0},
    {4, "cross", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0},  {5, "helic", 0, 0, 0, 0, 0, 0, 0, 1, {}, {}, {}, 0, 0},
    {6, "hedge", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0},  {7, "pistl", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0},
    {8, "rifle", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 1},  {9, "carab", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 8, 2},
    {10, "autog", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 8, 3}, {11, "rdio1", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 1},
    {12, "rdio2", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 11, 3}, {13, "fmbas", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0},
    {14, "ntvis", 0, 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, 0, 0}, {15, "suits", 0, 0, 0, 0, 0, 0, 0, 1, {}, {}, {}, 0, 0},
    {16, "study", 0, 0, 0, 0, 0, 0, 0, 1, {}, {}, {}, 0, 0}, {17, "persn", 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0, 0},
    {-1, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0, 0},
};

// The single-precision 0.2, which lies slightly above one fifth.
constexpr double kWornShare = double(0.2f);

// Bounding table values to 0..10 here keeps later loops over max or defaultCount inside a row of
// slots.
int32_t clampCount(long v) { return int32_t(std::clamp<long>(v, 0, kEquipmentSlots)); }
int32_t nonNegative(long v) { return v <= 0 ? 0 : int32_t(std::min<long>(v, INT32_MAX)); }

} // namespace

EquipmentKind& equipmentKind(int32_t kind) { return g_kinds[kind >= 0 && kind < kEquipmentKinds ? kind : kEquipmentKinds]; }

// A slotRow of 0 means the kind uses its own row. Kind 10 goes to row 8, while kind 1 stays in row
// 1. A kind outside the table comes back unchanged.
int32_t equipmentSlotRow(int32_t kind) {
    const EquipmentKind& k = equipmentKind(kind);
    return k.code && k.slotRow ? k.slotRow : kind;
}

void loadEquipment(const ProfileFile& file, int32_t level) {
    // Decoding is switched on in a copy because the caller's file is const.
    ProfileFile f = file;
    f.setDecoding(true);
    for (int32_t i = 0; i < kEquipmentKinds; ++i) {
        EquipmentKind& k = g_kinds[i];
        const float eff = f.readFloat(k.code, "eff");
        // NaN, infinite or out-of-range values become 0, so one bad entry cannot spoil every
        // efficiency sum.
        k.eff = std::isfinite(eff) && eff >= 0.0f && eff <= 10.0f ? eff : 0.0f;
        k.max = clampCount(f.readInt(k.code, "max"));
        k.onceCost = nonNegative(f.readInt(k.code, "once_cost"));
        k.yearCost = nonNegative(f.readInt(k.code, "year_cost"));
        k.lifeTime = int32_t(std::clamp<long>(f.readInt(k.code, "life_time"), 0, 100));
        const ProfileFile::IntTriple d = f.readIntTriple(k.code, "default");
        k.defaults[0] = clampCount(d.a);
        k.defaults[1] = clampCount(d.b);
        k.defaults[2] = clampCount(d.c);
        if (k.inDialog) {
            k.picture = std::string("e_") + k.code + ".qib";
            const std::string text = worldText(std::string("equip_") + k.code);
            // The text holds name and description split at the first bar. Without a bar the whole
            // text is the name and the description stays empty.
            const size_t bar = text.find('|');
            k.name = text.substr(0, bar);
            k.description = bar == std::string::npos ? std::string() : text.substr(bar + 1);
        }
    }
    selectEquipmentLevel(level);
}

void loadEquipment(int32_t level) { loadEquipment(openRuleTable("equip.cod"), level); }

void selectEquipmentLevel(int32_t level) {
    // Levels outside 0..2 use the nearest one, so level 5 picks the third default.
    const int32_t l = std::clamp(level, 0, 2);
    for (int32_t i = 0; i < kEquipmentKinds; ++i) g_kinds[i].defaultCount = g_kinds[i].defaults[l];
}

void freeEquipmentTexts() {
    for (EquipmentKind& k : g_kinds) {
        k.picture.clear();
        k.picture.shrink_to_fit();
        k.name.clear();
        k.name.shrink_to_fit();
        k.description.clear();
        k.description.shrink_to_fit();
    }
}

// With a life of 5 years (1825 days), a unit bought on day 100 has 925 days left on day 1000, a
// share of about 0.51. The cap at 1 covers a start day later than today.
double EquipmentUnit::remaining(int32_t today) const {
    if (empty()) return 0.0;
    const int64_t life = int64_t(equipmentKind(kind).lifeTime) * 365;
    const int64_t r = life + startDay - today;
    if (r <= 0 || life <= 0) return 0.0;
    return std::min(1.0, double(r) / double(life));
}

bool EquipmentUnit::expired(int32_t today) const {
    if (empty()) return false;
    const int64_t life = int64_t(equipmentKind(kind).lifeTime) * 365;
    // A kind with a life time of 0 counts as expired on the very day it is bought.
    return life + startDay - today <= 0;
}

bool EquipmentUnit::worn(int32_t today) const {
    if (empty()) return false;
    // Exactly 365 of 1825 days left gives 0.2, which is below kWornShare, so that unit is already
    // worn.
    return expired(today) || remaining(today) < kWornShare;
}

void EquipmentSet::recompute(int32_t today) {
    float eff = 0.0f;
    int64_t year = 0, value = 0;
    for (const auto& row : units_)
        for (const EquipmentUnit& u : row) {
            // Efficiency and yearly cost count in full until the unit expires; only the value
            // shrinks with age.
            if (u.empty() || u.expired(today)) continue;
            const EquipmentKind& k = equipmentKind(u.kind);
            eff += k.eff;
            year += k.yearCost;
            value += std::llrint(u.remaining(today) * double(k.onceCost));
        }
    effSum_ = eff;
    yearTotal_ = clampMoney(year);
    valueTotal_ = clampMoney(value);
}

void EquipmentSet::copyFrom(const EquipmentSet& other, int32_t today) {
    for (int32_t r = 0; r < kEquipmentKinds; ++r)
        for (int32_t s = 0; s < kEquipmentSlots; ++s) units_[r][s] = other.units_[r][s];
    // Totals are rebuilt rather than copied, because the other set's may date from an earlier day.
    recompute(today);
}

bool EquipmentSet::anyWorn(int32_t today) const {
    for (const auto& row : units_)
        for (const EquipmentUnit& u : row)
            if (u.worn(today)) return true;
    return false;
}

// Charges the full purchase price per worn unit. It uses the same test as renewWorn(), so on the
// same day both cover the same units.
int32_t EquipmentSet::wornReplacementCost(int32_t today) const {
    int64_t cost = 0;
    for (const auto& row : units_)
        for (const EquipmentUnit& u : row)
            if (u.worn(today)) cost += equipmentKind(u.kind).onceCost;
    return clampMoney(cost);
}

void EquipmentSet::renewWorn(int32_t today) {
    for (auto& row : units_)
        for (EquipmentUnit& u : row)
            if (u.worn(today)) u.startDay = today;
    recompute(today);
}

void EquipmentSet::resetToDefaults(int32_t today) {
    for (auto& row : units_)
        for (EquipmentUnit& u : row) u = EquipmentUnit{};
    for (int32_t k = 0; k < kEquipmentKinds; ++k) {
        const int32_t row = equipmentSlotRow(k);
        const int32_t n = std::min(equipmentKind(k).defaultCount, kEquipmentSlots);
        // Kinds sharing a row all fill from slot 0, so later kinds replace earlier ones. With
        // defaults of 3 for kind 1 and 1 for kind 2, slot 0 holds kind 2 and slots 1 and 2 hold
        // kind 1.
        for (int32_t s = 0; s < n; ++s) units_[row][s] = EquipmentUnit{k, today};
    }
    recompute(today);
}

// Only kind and day are stored. The totals keep their former values until recompute() runs.
void EquipmentSet::serialize(SaveSlot& slot) {
    for (auto& row : units_)
        for (EquipmentUnit& u : row) {
            int32_t kind = u.kind, day = u.startDay;
            slot.io(kind);
            slot.io(day);
            if (!slot.loading()) continue;
            // The kind indexes the equipment table: anything but -1 (empty) and 0..17 is damage.
            if (kind < -1 || kind >= kEquipmentKinds) slot.fail();
            if (slot.storing() && !slot.failed()) u = EquipmentUnit{kind, day};
        }
}

void EquipmentEditor::edit(AntiPoachingTeam* team) {
    team_ = team;
    if (team) working_.copyFrom(team->equipment, worldToday());
    row_ = -1;
    choices_.clear();
    // Pending amounts describe one editing session, so they are dropped when the team changes.
    if (FinanceModel* finance = FinanceModel::instance()) finance->clearPending();
}

// Drops the session without writing anything back; apply() has to come first if the edits are to
// be kept.
void EquipmentEditor::finish() {
    team_ = nullptr;
    row_ = -1;
    choices_.clear();
    if (FinanceModel* finance = FinanceModel::instance()) finance->clearPending();
}

void EquipmentEditor::apply() {
    if (!team_) return;
    team_->equipment.copyFrom(working_, worldToday());
    team_->changed = 1;
}

float EquipmentEditor::efficiency() const {
    if (!team_) return 0.0f;
    return team_->areaFactor() * working_.effSum() * 5.0f;
}

float EquipmentEditor::efficiencyGain() const {
    if (!team_) return 0.0f;
    // Positive when the working set is better than the set the team has now.
    return efficiency() - team_->areaFactor() * team_->equipment.effSum() * 5.0f;
}

bool EquipmentEditor::prepare(int32_t kind, int32_t slot) {
    // Clearing the row first means that after an early refusal perform() does nothing.
    row_ = -1;
    choices_.clear();
    selling_ = false;
    if (!team_ || kind < 0 || kind >= kEquipmentKinds) return false;
    const int32_t k = equipmentSlotRow(kind);
    const int32_t max = equipmentKind(k).max;
    if (slot >= 0) {
        if (slot >= kEquipmentSlots || slot >= max) return false;
        first_ = last_ = slot;
    } else {
        if (max <= 0) return false;
        first_ = 0;
        last_ = max - 1;
    }
    row_ = k;
    const int32_t today = worldToday();
    for (int32_t s = first_; s <= last_; ++s) {
        // One live unit in the range turns the whole action into a sale. Expired units count as
        // free, so a purchase may overwrite them.
        const EquipmentUnit& u = working_.unit(k, s);
        if (!u.empty() && !u.expired(today)) {
            selling_ = true;
            return equipmentKind(kind).sellable != 0;
        }
    }
    choices_.push_back(k);
    // Versions follow each other in the table up to grade 3: row 8 offers 8, 9 and 10, row 1
    // offers 1 and 2. Grade 0 offers just the kind itself.
    if (equipmentKind(k).grade != 0)
        for (int32_t next = k + 1; next < kEquipmentKinds && equipmentKind(choices_.back()).grade != 3; ++next)
            choices_.push_back(next);
    return true;
}

void EquipmentEditor::perform(int32_t choice) {
    if (!team_ || row_ < 0) return;
    if (!selling_ && (choice < 0 || size_t(choice) >= choices_.size())) return;
    const int32_t today = worldToday();
    for (int32_t s = first_; s <= last_; ++s)
        working_.unit(row_, s) = selling_ ? EquipmentUnit{} : EquipmentUnit{choices_[size_t(choice)], today};
    // Both sets are valued on the same day, so the differences below come from the units and not
    // from ageing.
    working_.recompute(today);
    team_->equipment.recompute(today);
    FinanceModel& finance = FinanceModel::get();
    // The differences are measured against the team's set, not the previous step, so earlier
    // bookings are replaced. Buying a unit for 1000 books 1000 once; selling it again the same day
    // brings that back to 0.
    finance.clearPending();
    const int64_t d = int64_t(working_.valueTotal()) - team_->equipment.valueTotal();
    if (d > 0) finance.add(kPendingOnce, d);
    else finance.add(kPendingSale, -d);
    const int64_t dy = int64_t(working_.yearTotal()) - team_->equipment.yearTotal();
    // A lower yearly cost books nothing.
    if (dy > 0) finance.add(kPendingYear, dy);
}
