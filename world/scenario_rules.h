// The rule constants of scenario.cod [misc] that the map objects, the leopard counter and the
// payments use. Read once at a new game; nothing changes them while a game runs.
#pragma once
#include <cstdint>

class ProfileFile;

struct ScenarioMisc {
    int32_t eviAlive = 0; // days until a closed village comes alive again
    int32_t reiClose = 0; // days until a raid team's work ends
    int32_t payDeals = 0; // days between the payments of running deals
    int32_t ecoWait = 0;  // days until a deer park starts working
    int32_t bonWait = 0;  // days between two drops of the leopard counter's bonus
    float leoCrtcl = 0;   // below this many leopards the bonus decays
    float leoSuc = 0;     // the leopard count that wins
    float leoLos = 0;     // the leopard count that loses
    float leoUssur = 0;   // the leopards of the fixed area that win
    float kRate = 0;      // the final rating's factor
};

const ScenarioMisc& scenarioMisc();
// Reads [misc]; stored years become 365 days, months 30.
void loadScenarioMisc(const ProfileFile& table);
void setScenarioMisc(const ScenarioMisc& misc);
