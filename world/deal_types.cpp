/*
 * Keeps the table of deal types, fills its costs from the rule file and does the arithmetic that
 * turns cells and rates into amounts. Lookups hand out pointers into the one table, so a change
 * made through them, or by a later readDealCosts, is seen by every holder. Costs are 0 until
 * readDealCosts has run, and clearDealCosts returns them to 0. Integer products and sums are
 * formed in 64 bits and then clamped to int32_t.
 */
#include "world/deal_types.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "app/profile_file.h"
#include "app/string_utils.h"
#include "world/layer_state.h"
#include "world/map_cell.h"
#include "world/village.h"
#include "world/rule_tables.h"

namespace {

// hasCosts, inDealList, inViewList, layerBit, objectType, id, allowBit, cellBit, targetKind, code,
// icon, account, adviser; the three costs come from deals.cod.
DealType g_table[kDealTypeRows + 1] = {
    {0, 1, 1, kLayerPoa, -1, 1, kCellPoaAllowed, kCellPoa, 2, "poa", 71, 2, 0, 0, 0, 0},
    {0, 1, 1, kLayerEdu, -1, 2, 0, 0, 0, "edu", 73, 3, 0, 0, 0, 0},
    {1, 0, 0, 0, -1, 3, kVilEduLec, 0, -1, "edu_lec", 0, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 4, kVilEduSch, 0, -1, "edu_sch", 0, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 5, kVilEduSmi, 0, -1, "edu_smi", 0, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 6, kVilEduSep, 0, -1, "edu_sep", 0, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 7, kVilEduScr, 0, -1, "edu_scr", 0, 0, -1, 0, 0, 0},
    {0, 1, 1, kLayerEmp, -1, 8, 0, 0, 0, "emp", 75, 3, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 9, kVilEmpAgr, 0, -1, "emp_agr", 0, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 10, kVilEmpFrs, 0, -1, "emp_frs", 0, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 11, kVilEmpEco, 0, -1, "emp_eco", 0, 0, -1, 0, 0, 0},
    {0, 0, 1, kLayerPrk, -1, 12, 0, 0, -1, "prk", 93, 0, -1, 0, 0, 0},
    {1, 1, 0, 0, -1, 13, 0, 0, -1, "prk_rst", 0, 3, -1, 0, 0, 0},
    {1, 1, 0, kLayerPrk, -1, 14, 0, 0, 0, "prk_grt", 0, 3, 0, 0, 0, 0},
    {1, 1, 0, 0, -1, 15, 0, 0, 0, "evi", 0, 4, -1, 0, 0, 0},
    {1, 1, 0, 0, -1, 16, 0, 0, 0, "rcl", 0, 4, -1, 0, 0, 0},
    {1, 1, 1, kLayerFodSoy, 9, 18, kCellFodSoyAllowed, kCellFodSoy, 2, "fod_soy", 83, 6, 2, 0, 0, 0},
    {1, 1, 1, kLayerFodSol, 10, 19, kCellFodSolAllowed, kCellFodSol, 2, "fod_sol", 81, 6, 2, 0, 0, 0},
    {1, 1, 1, kLayerFodRoe, 12, 20, kCellFodRoeAllowed, kCellFodRoe, 2, "fod_roe", 77, 6, 2, 0, 0, 0},
    {1, 1, 1, kLayerFodMus, 11, 21, kCellFodMusAllowed, kCellFodMus, 2, "fod_mus", 79, 6, 2, 0, 0, 0},
    {1, 1, 1, kLayerFirTea, -1, 23, 0, 0, -1, "fir_tea", 97, 5, 3, 0, 0, 0},
    {1, 1, 1, kLayerFirPrp, 5, 24, kCellFirPrpAllowed, kCellFirPrp, 2, "fir_prp", 87, 5, 3, 0, 0, 0},
    {1, 1, 1, kLayerFirBrk, 6, 25, kCellFirBrkAllowed, kCellFirBrk, 2, "fir_brk", 89, 5, 3, 0, 0, 0},
    {1, 1, 1, kLayerGen, -1, 26, 0, 0, -1, "gen", 91, 6, -1, 0, 0, 0},
    {1, 1, 1, kLayerRei, -1, 27, kCellReiAllowed, kCellRei, 2, "rei", 99, 6, 1, 0, 0, 0},
    {0, 1, 1, kLayerRsv, -1, 28, 0, 0, 1, "rsv", 103, 2, -1, 0, 0, 0},
    {1, 0, 1, kLayerVac, -1, 29, 0, 0, -1, "vac", 101, 0, -1, 0, 0, 0},
    {1, 0, 0, 0, -1, 30, 0, 0, -1, "win", 0, 0, -1, 0, 0, 0},
    {1, 0, 1, kLayerEco, -1, 31, 0, 0, 0, "eco", 0, 1, -1, 0, 0, 0},
    {0, 0, 0, 0, -1, 32, 0, 0, -1, "mem_prv", 0, 1, -1, 0, 0, 0},
    {0, 0, 0, 0, -1, 33, 0, 0, -1, "mem_crp", 0, 1, -1, 0, 0, 0},
    {0, 0, 0, 0, -1, 34, 0, 0, -1, "fnd", 0, 1, -1, 0, 0, 0},
    {0, 0, 0, 0, -1, 0, 0, 0, -1, nullptr, 0, 0, -1, 0, 0, 0},
};

int32_t g_minProfit = 0;
int32_t g_maxProfit = 0;

// A negative amount counts as 0 and one above INT32_MAX is cut to it, so a cost read here is never
// below zero.
int32_t readCost(const ProfileFile& f, const char* section, const char* key) {
    const long v = f.readInt(section, key);
    return v <= 0 ? 0 : int32_t(std::min<long>(v, INT32_MAX));
}

} // namespace

// A row outside the table gives the closing empty row, so the result is never null; dealTypeById
// does give null for an id it cannot find.
DealType* dealTypeAt(int32_t row) { return &g_table[row >= 0 && row < kDealTypeRows ? row : kDealTypeRows]; }

DealType* dealTypeById(int32_t id) {
    const int32_t i = dealTypeIndex(id);
    return i < 0 ? nullptr : &g_table[i];
}

int32_t dealTypeIndex(int32_t id) {
    // 0 is the id of the closing empty row, which stands for no deal.
    if (id == 0) return -1;
    for (int32_t i = 0; i < kDealTypeRows; ++i)
        if (g_table[i].id == id) return i;
    return -1;
}

void readDealCosts(const ProfileFile& file) {
    ProfileFile f = file;
    // The parameter is const, so decoding is switched on in a copy.
    f.setDecoding(true);
    for (int32_t i = 0; i < kDealTypeRows; ++i) {
        DealType& t = g_table[i];
        // Rows without costs keep the values they have; their sections are not read.
        if (!t.hasCosts) continue;
        t.onceCost = readCost(f, t.code, "once_cost");
        t.yearCost = readCost(f, t.code, "year_cost");
        t.perUnit = f.readInt(t.code, "per_unit") != 0;
    }
    setEcoProfitRange(readCost(f, "eco", "min_profit"), readCost(f, "eco", "max_profit"));
}

void readDealCosts() { readDealCosts(openRuleTable("deals.cod")); }

void clearDealCosts() {
    for (DealType& t : g_table) t.onceCost = t.yearCost = t.perUnit = 0;
    g_minProfit = g_maxProfit = 0;
}

int32_t ecoMinProfit() { return g_minProfit; }
int32_t ecoMaxProfit() { return g_maxProfit; }

void setEcoProfitRange(int32_t minProfit, int32_t maxProfit) {
    g_minProfit = minProfit;
    g_maxProfit = maxProfit;
}

// Maps a draw of either sign into the range from the minimum up to, but not including, the
// maximum: with 100 and 150, a draw of -120 gives 100 + 120 % 50 = 120. When the maximum is not
// above the minimum, the minimum is returned, which also avoids a remainder by zero.
int32_t ecoIncome(int32_t draw) {
    const int64_t range = int64_t(g_maxProfit) - g_minProfit;
    if (range <= 0) return g_minProfit;
    return clampMoney(g_minProfit + (int64_t(draw < 0 ? -int64_t(draw) : draw) % range));
}

int32_t areaUnits(int64_t cells) {
    // 791.015625 = 50625 / 64, so the product is exact in integers.
    if (cells <= 0) return 0;
    // The cap of 1 << 20 cells keeps the result at 829440000 or less, within int32_t.
    const int64_t p = std::min<int64_t>(cells, 1 << 20) * 50625;
    int64_t q = p / 64;
    const int64_t r = p % 64;
    // Rounds to the nearest number, an exact half going to the even one: 32 cells make 25312.5 and
    // give 25312, 96 cells make 75937.5 and give 75938.
    if (r > 32 || (r == 32 && (q & 1))) ++q;
    return clampMoney(q);
}

int32_t tipAreaUnits(int64_t cells) {
    if (cells <= 0) return 0;
    // Same factor and cap as in areaUnits, but the rounding is left to roundShown.
    return roundShown(double(std::min<int64_t>(cells, 1 << 20)) * 791.015625);
}

int32_t perThousandUnits(int64_t units, int64_t cost) {
    // Both factors fit 32 bits, so the product fits 64 bits.
    units = std::clamp<int64_t>(units, INT32_MIN, INT32_MAX);
    cost = std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX);
    // The division drops the fraction: 791 units at a cost of 500 give 395, not 396.
    return clampMoney(units * cost / 1000);
}

int32_t clampMoney(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }
