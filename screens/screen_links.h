// What the game screen opens that belongs to other parts of the game: the dialogs and popup
// menus of the main menu, the options, the book, the statistics, saving and loading, the terrain
// and village information and the deal popups. Each part fills its entry in when it starts; until
// then the button or key that opens it is drawn and works, and opens nothing.
#pragma once
#include <cstdint>
#include <string>

class MapObject;
class Widget;

struct ScreenDialogs {
    void (*pause)() = nullptr;
    void (*mainMenu)() = nullptr;
    void (*options)() = nullptr;
    // The book at a chapter; an empty name opens it where it was.
    void (*book)(const std::string& chapter) = nullptr;
    void (*save)() = nullptr;
    void (*load)() = nullptr;
    void (*stats)() = nullptr;
    void (*terrainInfo)() = nullptr;
    void (*villageInfo)(MapObject* village) = nullptr;
    // The popups open beside the control that was clicked.
    void (*viewDeals)(Widget* anchor) = nullptr;
    void (*memberType)(Widget* anchor) = nullptr;
    void (*dealList)(Widget* anchor) = nullptr;
};
ScreenDialogs& screenDialogs();

void openPauseDialog();
void openMainMenu();
void openOptions();
void openBook(const std::string& chapter);
void openSaveDialog();
void openLoadDialog();
void openStats();
void openTerrainInfo();
void openVillageInfo(MapObject* village);
void openViewDeals(Widget* anchor);
void openMemberType(Widget* anchor);
void openDealList(Widget* anchor);

// The leopard history that the year chart draws: the leopards of a tenth-day record, and the
// scenario's leopard goal. Without a source the chart draws no curve.
struct YearChartSource {
    float (*decadeLeopards)(int32_t decade) = nullptr;
    float (*leopardGoal)() = nullptr;
};
YearChartSource& yearChartSource();
