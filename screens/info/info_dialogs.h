// The terrain information (what lives on the selected cells and five levels of their condition)
// and the village information (homes, education and employment). Each opening builds the dialog
// anew from the model; closing deletes it.
#pragma once
#include <string>
#include <vector>

#include "app/bar_gauge.h"
#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/text_widgets.h"

class MapObject;
struct SelectionStats;

// The part of a species text before its colon: the name, without the toolbar's explanation.
std::string speciesLabel(const std::string& text);
// The percentage a gauge's caption shows for a level: level x 100 rounded, at most 100.
int levelPercent(float level);
// The village's levels: 0.2 for each education programme; a third for each employment programme,
// or all three thirds with a deer park.
float villageEducationLevel(uint32_t flags);
float villageEmploymentLevel(uint32_t flags);

class TerrainInfoDialog : public DialogFrame {
public:
    TerrainInfoDialog();
    ~TerrainInfoDialog() override;
    static TerrainInfoDialog* current();
    // The dialog, made when absent, built and shown.
    static void open();

    void build() override;
    void close() override;
    // The values of the statistics (split off for the tests).
    void showValues(const SelectionStats& stats);

    TextView* areaLine() const { return areaLine_; }
    TextView* valueBox(int species) const { return values_[size_t(species)]; }
    BarGauge* levelGauge(int row) const { return gauges_[size_t(row)]; }

private:
    // Children of the dialog, which owns them.
    TextView *areaLine_ = nullptr, *quantityHeading_ = nullptr, *levelHeading_ = nullptr;
    TextView* speciesLabels_[4] = {};
    ToggleButton* pictures_[4] = {};
    TextView* values_[4] = {};
    TextView* levelLabels_[5] = {};
    BarGauge* gauges_[5] = {};
};

class VillageInfoDialog : public DialogFrame {
public:
    VillageInfoDialog();
    ~VillageInfoDialog() override;
    static VillageInfoDialog* current();
    static void open(MapObject* village);

    void showFor(MapObject* village);
    void build() override;
    void close() override;

    BarGauge* educationGauge() const { return education_; }
    BarGauge* employmentGauge() const { return employment_; }
    TextView* homesLine() const { return homes_; }

private:
    // Children of the dialog, which owns them.
    TextView *homes_ = nullptr, *educationLabel_ = nullptr, *employmentLabel_ = nullptr;
    BarGauge *education_ = nullptr, *employment_ = nullptr;
    MapObject* village_ = nullptr;
};
