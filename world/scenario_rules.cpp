/*
 * Fills one shared record from the [misc] section and hands it out by const reference. A load
 * builds a fresh record and assigns it whole, so keys from an earlier load do not linger. The
 * record holds zeros until a load or setScenarioMisc replaces it.
 */
#include "world/scenario_rules.h"

#include <cmath>

#include "app/profile_file.h"

namespace {

ScenarioMisc& stored() {
    static ScenarioMisc misc;
    return misc;
}

// A stored span of that many units, in days; a value whose days do not fit reads 0.
int32_t days(const ProfileFile& f, const char* key, int32_t unit) {
    const long v = f.readInt("misc", key);
    // 3 years give 1095 days; 3000000 years give 1095000000, past the limit of 1073741824, and
    // read 0.
    const long long d = static_cast<long long>(v) * unit;
    return d >= -(1LL << 30) && d <= (1LL << 30) ? int32_t(d) : 0;
}

} // namespace

const ScenarioMisc& scenarioMisc() { return stored(); }

void setScenarioMisc(const ScenarioMisc& misc) { stored() = misc; }

void loadScenarioMisc(const ProfileFile& file) {
    // The parameter is const, so decoding is switched on in a copy.
    ProfileFile f = file;
    f.setDecoding(true);
    ScenarioMisc m;
    m.eviAlive = days(f, "evi_alive", 365);
    m.reiClose = days(f, "rei_close", 365);
    m.payDeals = days(f, "pay_deals", 30);
    m.ecoWait = days(f, "eco_wait", 365);
    m.bonWait = days(f, "bon_wait", 1);
    auto finite = [&f](const char* key) {
        const float v = f.readFloat("misc", key);
        return std::isfinite(v) ? v : 0.0f;
    };
    m.leoCrtcl = finite("leo_crtcl");
    m.leoSuc = finite("leo_suc");
    m.leoLos = finite("leo_los");
    m.leoUssur = finite("leo_ussur");
    m.kRate = finite("k_rate");
    stored() = m;
}
