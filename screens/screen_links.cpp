/*
 * Holds the two tables of callbacks as function-local statics, built with null entries at first
 * use, so the parts can fill them in whatever order they start. An open function takes a copy of
 * its entry and calls it if it is set; otherwise it returns without a sign to the caller.
 */
#include "screens/screen_links.h"

ScreenDialogs& screenDialogs() {
    static ScreenDialogs dialogs;
    return dialogs;
}

YearChartSource& yearChartSource() {
    static YearChartSource source;
    return source;
}

void openPauseDialog() {
    if (auto f = screenDialogs().pause) f();
}
void openMainMenu() {
    if (auto f = screenDialogs().mainMenu) f();
}
void openOptions() {
    if (auto f = screenDialogs().options) f();
}
void openBook(const std::string& chapter) {
    if (auto f = screenDialogs().book) f(chapter);
}
void openSaveDialog() {
    if (auto f = screenDialogs().save) f();
}
void openLoadDialog() {
    if (auto f = screenDialogs().load) f();
}
void openStats() {
    if (auto f = screenDialogs().stats) f();
}
void openTerrainInfo() {
    if (auto f = screenDialogs().terrainInfo) f();
}
void openVillageInfo(MapObject* village) {
    // The pointer goes on as it came, null included.
    if (auto f = screenDialogs().villageInfo) f(village);
}
void openViewDeals(Widget* anchor) {
    if (auto f = screenDialogs().viewDeals) f(anchor);
}
void openMemberType(Widget* anchor) {
    if (auto f = screenDialogs().memberType) f(anchor);
}
void openDealList(Widget* anchor) {
    if (auto f = screenDialogs().dealList) f(anchor);
}
