// What deals do on the map: marking and counting cells, collecting a deal's cells into the object
// that holds them, picks of villages, reserves and teams, each deal's cost, start and stop, the
// yearly cost of a running object, and the helpers of the scenario and the outcome.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/point.h"
#include "world/map_object.h"

class Image;
class AntiPoachingTeam;
class RaidTeam;
class Village;

// Cells from (x0, y0) to (x1, y1), inclusive, corners in any order.
struct CellRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// ---- Cells
void clearCellMarks();
// The area selection's release: toggles the marks of the rectangle's cells; a cell is marked only
// when it allows the deal being picked and does not carry it yet (without one: when it is active).
void markRect(const CellRect& rect);
int32_t markMatching(const CellRect& rect, uint32_t any, uint32_t none);
void clearRect(const CellRect& rect);
// Cells whose flags have all of `all` and none of `none`, in the rectangle or the whole grid.
int32_t countCells(uint32_t all, uint32_t none, const CellRect* rect = nullptr);
bool isCellSelectedAt(const Point& screen);
void collectCells(MapObject& object, uint32_t all, uint32_t none, bool append);
void setCellBits(const std::vector<CellPos>& cells, uint32_t bits);
void clearCellBits(MapObject& object, uint32_t bits);
// The cells of a 64 by 64 mask: every pixel that is not transparent and has green in it. When
// there are none the object keeps its cells. False when the picture cannot be had.
bool cellsFromMask(MapObject& object, const std::string& pictureName);
bool cellsFromMask(MapObject& object, const Image& mask);

// ---- Objects
void clearObjectPicks();
MapObject* findObject(int32_t type, uint32_t all = 0, uint32_t none = 0);
MapObject* pickableObjectAt(const Point& screen);
bool villagePickable(const Village& village);
bool togglePickAt(const Point& screen, bool multi);
int32_t pickedTeamIndex();
bool hasRecallObject();
int32_t pickedVillages();
int32_t activeVillages(); // neither evicted nor recalled
int32_t evictedVillages();
int32_t pickedReserves();
int32_t idleReserves();
bool anyVillage(uint32_t all, uint32_t none = 0);
// The leopards of the 8 by 8 target block with its share of the counter's bonus.
float areaLeopards();

// ---- Deals
struct DealCost {
    int32_t once = 0;
    int32_t year = 0;
    int32_t sale = 0;
};
// The pending costs of a deal for the current selection (the rules of each type).
DealCost dealCost(int32_t id);
// The cost of an area deal of that type for n selected cells.
DealCost areaDealCost(int32_t id, int32_t cells);

void startAreaDeal(int32_t id);
// The object's deal ends; null means the first object of the current deal's type.
void stopAreaDeal(MapObject* object);
void startPoaTeam();
void stopPoaTeam(AntiPoachingTeam* team); // null: the first picked team
void startRaid();
void stopRaid(RaidTeam* raid); // null: the first picked raid team
void addVillageOptions(int32_t id);
void removeEducation();
void startParkRules();
void startParkGrants();
void stopParkGrants();
void evictVillages();
void recallVillages();
void startFireTeam();
void stopFireTeam();
void startGenetic();
void protectReserves();
void startEcotourism();
// The yearly cost of an object after a start or stop.
void updateYearCost(MapObject& object);

// ---- Scenario
int32_t dropUnruledParks();
int32_t startEventObject(int32_t type);
int32_t winterCost();
int32_t epizooticCost();
void protectCells();
void applyEpizootic();
