/*
 * Fills two modal dialogs with figures read from the map model: one for the selected cells, one
 * for a village. Each constructor records its dialog in a file-level pointer that makes a second
 * open() do nothing; close() and the destructor clear it. build() creates the child widgets and
 * then writes the values, through showValues() for the terrain and directly for the village.
 * Levels are fractions of 1, and showLevel() turns them into a bar and a percentage.
 */
#include "screens/info/info_dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/text_utils.h"
#include "world/deal_operations.h"
#include "world/map_grid.h"
#include "world/map_object.h"
#include "world/village.h"

namespace {

TerrainInfoDialog* g_terrain = nullptr;
VillageInfoDialog* g_village = nullptr;

constexpr uint32_t kInfoFlags = DialogFrame::kCancel | DialogFrame::kCentreOnMap | DialogFrame::kHelp;
constexpr uint32_t kGaugeBackground = 0xEFB77F;
constexpr uint32_t kGaugeBar = 0xE1DAA1;
constexpr uint16_t kValueText = 0x4208;

// The row number picks the widgets, while species indexes the arrays of SelectionStats; the two
// need not agree.
struct SpeciesRow {
    const char* key;
    int picture;
    Species species;
};
constexpr SpeciesRow kSpeciesRows[4] = {
    {"desc_anm_leo", 59, kLeopard}, {"desc_anm_mus", 60, kMusk}, {"desc_anm_roe", 61, kRoe}, {"desc_anm_der", 62, kDeer}};
// Same order as levels[] in showValues(): label i names gauge i, so both must be changed together.
constexpr const char* kLevelKeys[5] = {"txt_ter_fod", "txt_ter_prd", "txt_ter_poa", "txt_ter_apo", "txt_ter_fir"};

constexpr float kThird = 0.33333334f;

// A one-line text in font 1 at (x, y), as wide as its text.
TextView* textAt(Widget* parent, int x, int y, const std::string& text) {
    OgTextStyle* font = ResourceManager::get().getFont(1);
    // The 1x1 rectangle is a placeholder: the width can be measured only once the font is set. An
    // empty text still gets a rectangle of at least one pixel each way.
    auto* view = parent->make<TextView>(Rect{x, y, x + 1, y + 1}, nullptr);
    view->setTextStyle(font);
    view->setTextColour(0x0000);
    view->setCaption(text);
    const int w = std::max(1, view->textWidth(text) + 2);
    view->setRect(Rect{x, y, x + w, y + std::max(1, view->fontHeight())});
    return view;
}

BarGauge* gaugeAt(Widget* parent, int x, int y, int w) {
    auto* gauge = parent->make<BarGauge>(Rect{x, y, x + w, y + 21});
    gauge->setTextStyle(ResourceManager::get().getFont(1));
    gauge->setColors(kGaugeBackground, kGaugeBar, 0x000000);
    gauge->setRange(0.0f, 1.0f);
    return gauge;
}

// The gauge gets the level as it is and just the caption is capped: 1.2 is passed on as 1.2 but
// captioned 100.
void showLevel(BarGauge* gauge, float level) {
    gauge->setValue(level);
    gauge->setCaption(std::to_string(levelPercent(level)));
}

const std::string& text(const char* key) { return ResourceManager::get().getText(key); }

// The species' texts are also the toolbar's tooltips ("Musk deer: show their density ..."): a
// label shows the name before the colon.
std::string speciesName(const char* key) { return speciesLabel(text(key)); }

} // namespace

std::string speciesLabel(const std::string& text) {
    const size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(0, colon);
}

int levelPercent(float level) {
    return std::min(100, roundShown(double(level) * 100.0));
}

// Counts the education bits that are set: three of them give 0.6, captioned 60.
float villageEducationLevel(uint32_t flags) {
    int n = 0;
    for (uint32_t f : kVilEducationBits) n += (flags & f) ? 1 : 0;
    return 0.2f * float(n);
}

float villageEmploymentLevel(uint32_t flags) {
    // A deer park counts as full employment by itself, so the other bits are not looked at.
    // Without it two programmes give 0.667, captioned 67.
    if (flags & kVilDeerPark) return 3.0f * kThird;
    int n = 0;
    for (uint32_t f : kVilEmploymentBits) n += (flags & f) ? 1 : 0;
    return float(n) * kThird;
}

// ---- TerrainInfoDialog

TerrainInfoDialog::TerrainInfoDialog() : DialogFrame(Rect{0, 0, 550, 400}, "dt_terra", kInfoFlags) {
    g_terrain = this;
    setHelpTopic("hlp_terra_info");
}

TerrainInfoDialog::~TerrainInfoDialog() {
    // The gauges, values and labels go while the dialog is still the open one.
    deleteChildren();
    // close() may have cleared the pointer already, and it may by now name a newer dialog, which
    // must stay registered.
    if (g_terrain == this) g_terrain = nullptr;
}

TerrainInfoDialog* TerrainInfoDialog::current() { return g_terrain; }

void TerrainInfoDialog::open() {
    // An open dialog is modal: nothing can ask for a second one while it is there.
    if (g_terrain) return;
    (new TerrainInfoDialog())->build();
}

void TerrainInfoDialog::build() {
    DialogFrame::build();
    // Children are placed from the frame's own corner, so it is read after the base build.
    const int L = left(), T = top();
    areaLine_ = textAt(this, L + 30, T + 30, std::string());
    quantityHeading_ = textAt(this, L + 30, T + 60, text("txt_ter_qty"));
    levelHeading_ = textAt(this, L + 245, T + 60, text("txt_ter_lev"));
    for (int i = 0; i < 4; ++i) {
        // Rows are 49 apart: the label, a gap of 4 and a box of 21 leave room for a font up to 24
        // high. Row 3 starts at T + 237.
        const int x = L + 45, y = T + 90 + 49 * i;
        speciesLabels_[i] = textAt(this, x, y, speciesName(kSpeciesRows[i].key));
        const int py = y + speciesLabels_[i]->fontHeight() + 4;
        pictures_[i] = make<ToggleButton>(Rect{x, py, x + 21, py + 21}, nullptr, nullptr);
        pictures_[i]->setPicture(kSpeciesRows[i].picture, 21);
        pictures_[i]->setChecked(true);
        values_[i] = make<TextView>(Rect{x + 25, py, x + 25 + 64, py + 21}, nullptr);
        values_[i]->setTextStyle(ResourceManager::get().getFont(1));
        values_[i]->setAlignment(TextView::kCentre);
        values_[i]->setVerticalCentre(true);
        values_[i]->setTextColour(kValueText);
        values_[i]->setBackground(kGaugeBackground);
        values_[i]->setFill(true);
    }
    for (int i = 0; i < 5; ++i) {
        const int x = L + 260, y = T + 90 + 49 * i;
        levelLabels_[i] = textAt(this, x, y, text(kLevelKeys[i]));
        gauges_[i] = gaugeAt(this, x, y + levelLabels_[i]->fontHeight() + 4, 130);
    }
    MapGrid* grid = MapGrid::instance();
    // Just the existence of a working fire base matters to the statistics. Without a grid no
    // object is looked up and default statistics are shown.
    const MapObject* fireBase = grid ? findObject(kObjFireBase, kObjWorking) : nullptr;
    showValues(grid ? grid->selectionStats(fireBase != nullptr) : SelectionStats{});
    markDirty();
}

// Writes into widgets that build() has made; those still null are skipped, so a call before
// build() changes nothing on screen.
void TerrainInfoDialog::showValues(const SelectionStats& st) {
    if (areaLine_) {
        areaLine_->setCaption(fillFormat(text("txt_ter_area"), {static_cast<long long>(roundShown(st.area))}));
        // build() makes this line with an empty text, so its rectangle must be widened to the new
        // caption. The left, top and bottom edges stay.
        const int w = areaLine_->textWidth(areaLine_->caption()) + 2;
        areaLine_->setRect(Rect{areaLine_->left(), areaLine_->top(), areaLine_->left() + w, areaLine_->bottom()});
    }
    for (int i = 0; i < 4; ++i) {
        if (!values_[i]) continue;
        const Species s = kSpeciesRows[i].species;
        // An absent species gets the "none" text instead of 0.00.
        values_[i]->setCaption(st.present[s] ? formatString("%.2f", double(st.sum[s])) : text("txt_ter_non"));
    }
    const bool prey = st.present[kMusk] || st.present[kRoe] || st.present[kDeer];
    const float levels[5] = {st.preyFill, st.foodRatio, st.poachingLevel, st.protectionLevel, st.fireProtection};
    for (int i = 0; i < 5; ++i) {
        if (!gauges_[i]) continue;
        showLevel(gauges_[i], levels[i]);
        // The first level needs some prey on the cells, the second a leopard as well as prey. With
        // musk deer alone the first shows its percentage and the second the "none" text. This
        // comes after showLevel(), which would overwrite the caption.
        const bool none = (i == 0 && !prey) || (i == 1 && !(st.present[kLeopard] && prey));
        if (none) gauges_[i]->setCaption(text("txt_ter_non"));
    }
}

void TerrainInfoDialog::close() {
    // Cleared before the base close, which ends the dialog's life; no member may be touched after
    // that call.
    if (g_terrain == this) g_terrain = nullptr;
    DialogFrame::close();
}

// ---- VillageInfoDialog

VillageInfoDialog::VillageInfoDialog() : DialogFrame(Rect{0, 0, 350, 260}, "dt_village", kInfoFlags) {
    g_village = this;
    setHelpTopic("hlp_vil_info");
}

VillageInfoDialog::~VillageInfoDialog() {
    // The gauges and lines go while the dialog is still the open one.
    deleteChildren();
    if (g_village == this) g_village = nullptr;
}

VillageInfoDialog* VillageInfoDialog::current() { return g_village; }

void VillageInfoDialog::open(MapObject* village) {
    if (!village) return;
    // While a dialog is open a request for another village is dropped, and the first village stays
    // on show.
    if (g_village) return;
    (new VillageInfoDialog())->showFor(village);
}

void VillageInfoDialog::showFor(MapObject* village) {
    // Must be set before build(), which reads the name, homes and flags from it.
    village_ = village;
    build();
}

void VillageInfoDialog::build() {
    DialogFrame::build();
    const int L = left(), T = top();
    // The type is checked before the cast. An object of another type still shows its name and
    // flags, with 0 homes.
    const Village* v = village_ && village_->type == kObjVillage ? static_cast<const Village*>(village_) : nullptr;
    const std::string name = village_ ? village_->name : std::string();
    const long long homes = v ? v->homes : 0;
    homes_ = textAt(this, L + 30, T + 30, fillFormat(text("txt_hom_qty"), {name, homes}));
    educationLabel_ = textAt(this, L + 30, T + 80, text("txt_lev_edu"));
    employmentLabel_ = textAt(this, L + 30, T + 130, text("txt_lev_emp"));
    education_ = gaugeAt(this, L + 30, T + 80 + educationLabel_->fontHeight() + 4, 200);
    employment_ = gaugeAt(this, L + 30, T + 130 + employmentLabel_->fontHeight() + 4, 200);
    const uint32_t flags = village_ ? village_->flags() : 0;
    // The levels are read once here; later changes to the village show at the next opening.
    showLevel(education_, villageEducationLevel(flags));
    showLevel(employment_, villageEmploymentLevel(flags));
    markDirty();
}

void VillageInfoDialog::close() {
    village_ = nullptr;
    if (g_village == this) g_village = nullptr;
    DialogFrame::close();
}
