// The fixed table of the 32 deal types with the costs that deals.cod fills in, the ecotourism
// profit range, and the money rules of area costs.
#pragma once
#include <cstdint>

class ProfileFile;

enum DealId : int32_t {
    kDealIdPoa = 1,
    kDealIdEdu = 2,
    kDealIdEduLec = 3,
    kDealIdEduScr = 7,
    kDealIdEmp = 8,
    kDealIdPrk = 12,
    kDealIdPrkRst = 13,
    kDealIdPrkGrt = 14,
    kDealIdEvi = 15,
    kDealIdRcl = 16,
    kDealIdFodSoy = 18,
    kDealIdFodSol = 19,
    kDealIdFodRoe = 20,
    kDealIdFodMus = 21,
    kDealIdFirTea = 23,
    kDealIdFirPrp = 24,
    kDealIdFirBrk = 25,
    kDealIdGen = 26,
    kDealIdRei = 27,
    kDealIdRsv = 28,
    kDealIdVac = 29,
    kDealIdWin = 30,
    kDealIdEco = 31,
    kDealIdMemPrv = 32,
    kDealIdMemCrp = 33,
    kDealIdFnd = 34,
};

struct DealType {
    int32_t hasCosts;
    int32_t inDealList;
    int32_t inViewList;
    uint32_t layerBit;
    int32_t objectType; // map object type holding an area deal's cells; -1 none
    int32_t id;         // 0 in the end row
    uint32_t allowBit;
    uint32_t cellBit;
    int32_t targetKind; // 2 cells, 0 villages, 1 reserves, -1 nothing
    const char* code;
    int32_t icon;
    int32_t account;
    int32_t adviser;
    int32_t onceCost;
    int32_t yearCost;
    int32_t perUnit;
};

inline constexpr int32_t kDealTypeRows = 32;

// Row 0..32 (32 is the end row, id 0); rows outside give the end row.
DealType* dealTypeAt(int32_t row);
DealType* dealTypeById(int32_t id);
int32_t dealTypeIndex(int32_t id);

// Costs of every row with costs, then [eco] min_profit and max_profit. Costs below 0 read 0:
// a negative price would pay the fund for taking a deal.
void readDealCosts(const ProfileFile& table);
// deals.cod through the search folders.
void readDealCosts();
// Every cost back to 0 (tests).
void clearDealCosts();

int32_t ecoMinProfit();
int32_t ecoMaxProfit();
void setEcoProfitRange(int32_t minProfit, int32_t maxProfit);
// One year's ecotourism income for a random draw: min_profit + draw modulo the range; an empty
// or reversed range gives min_profit.
int32_t ecoIncome(int32_t draw);

// Area units of a number of cells: cells x 791.015625, to the nearest whole number, ties to even,
// computed exactly.
int32_t areaUnits(int64_t cells);
// The tip's area: cells x 791.015625, rounded as every shown number is.
int32_t tipAreaUnits(int64_t cells);
// units x cost / 1000, the remainder dropped, in 64 bits and clamped to the 32-bit range.
int32_t perThousandUnits(int64_t units, int64_t cost);
// A sum of money clamped to the 32-bit range.
int32_t clampMoney(int64_t value);
