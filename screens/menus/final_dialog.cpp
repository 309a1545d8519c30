/*
 * Works out the rating of a game, keeps the best results in an ini file and shows both on one
 * dialog. The dialog's constructor makes the score table ready, setOutcome builds the page, and a
 * name entered in the field goes with the current rating to the table, which saves itself at once.
 * The rows hold only a position and look their entry up in the table, so the table has to outlive
 * them; the destructor takes the children down first for that reason. Closing the dialog sets the
 * main menu mode.
 */
#include "screens/menus/final_dialog.h"

#include <cmath>
#include <limits>

#include "app/application.h"
#include "app/mode_manager.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "app/shell_services.h"
#include "app/string_utils.h"
#include "screens/menus/result_file.h"
#include "sys/files.h"
#include "sys/profile.h"
#include "world/deal_operations.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/leopard_counter.h"
#include "world/scenario_rules.h"

namespace {

// Load, save, insert and the rows of the list all use this count; the file's sections run from
// pos01 to pos05.
constexpr int kScorePositions = 5;

// File names are appended to the result directly, so it has to end with a separator. Without an
// application it is empty, and the score file's path becomes the relative "save/score.ini".
std::string programFolder() {
    Application* app = Application::current();
    return app ? app->programFolder() : std::string();
}

// The size of a text is known only after the font and the caption are set, so the view starts one
// pixel large and is resized at the end. With a null key it stays without a caption, and the
// caller must measure it again after setting one.
TextView* textAt(Widget* parent, int x, int y, const char* key) {
    auto* view = parent->make<TextView>(Rect{x, y, x + 1, y + 1}, nullptr);
    view->setTextStyle(ResourceManager::get().getFont(1));
    view->setTextColour(0);
    if (key) view->setCaption(ResourceManager::get().getText(key));
    view->resize(std::max(1, view->textWidth(view->caption())), std::max(1, view->fontHeight()));
    return view;
}

} // namespace

// ---- Rating ----

int32_t finalRating(int32_t level, int32_t days, float areaLeopards, float counterValue, float kRate) {
    const double levelFactor = level == 0 ? 1.0 : level == 1 ? 2.0 : level == 2 ? 3.0 : 0.0;
    // A game that has not begun (or a clock that says less) has nothing to rate.
    if (days <= 0) return 0;
    const float quarter = 0.25f * counterValue;
    const float sum = areaLeopards + quarter;
    // Example: level 1, 100 days, 40 leopards, a counter of 20 and a factor of 1000 give 2 / 100 *
    // (40 + 5) * 1000 = 900.
    const double rating = levelFactor / double(days) * double(sum) * double(kRate);
    // Has to come before the clamp: fmax returns its other argument for a NaN, which would turn it
    // into the lowest possible rating.
    if (std::isnan(rating)) return 0;
    const double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return int32_t(std::lrint(std::fmin(std::fmax(rating, low), high)));
}

// A service that does not exist gives a neutral input; without a clock the days are 0, and so is
// the rating. The value is worked out afresh at each call, not remembered.
int32_t computeFinalRating() {
    const GameSession* session = GameSession::instance();
    const GameClock* clock = GameClock::instance();
    const LeopardCounter* counter = LeopardCounter::instance();
    return finalRating(session ? session->level() : kLevelNone, clock ? clock->totalDays() : 0, areaLeopards(),
                       counter ? counter->value() : 0.0f, scenarioMisc().kRate);
}

// ---- ScoreTable ----

ScoreTable::ScoreTable() : path_(programFolder() + "save/score.ini") {}

// The entries must exist before load, which fills them by position and creates none.
void ScoreTable::init() {
    entries_.clear();
    for (int i = 0; i < kScorePositions; ++i) entries_.push_back(std::make_unique<ScoreEntry>());
    load();
}

// Takes the positions in the order of the file without sorting them. One that is not busy is
// skipped and keeps what it held, which is why init puts fresh entries in first.
void ScoreTable::load() {
    const ProfileFile file(path_);
    for (int p = 0; p < kScorePositions && p < int(entries_.size()); ++p) {
        const std::string section = formatString("pos%02d", p + 1);
        if (file.readInt(section.c_str(), "busy") == 0) continue;
        ScoreEntry& e = *entries_[size_t(p)];
        e.busy = true;
        e.name = file.getString(section.c_str(), "name");
        e.rate = int32_t(file.readInt(section.c_str(), "rate"));
    }
}

// A position without an entry is written as an empty one, so the file gets its five sections even
// before init.
bool ScoreTable::save() {
    std::string text;
    for (int p = 0; p < kScorePositions; ++p) {
        const ScoreEntry* e = entry(p);
        text += formatString("[pos%02d]\r\n", p + 1);
        if (e && e->busy) {
            // Quoted, so that blanks at either end of a name survive the reader's trimming.
            text += "busy=1\r\nname=\"" + e->name + "\"\r\nrate=" + formatString("%d", e->rate) + "\r\n";
        } else {
            text += "busy=0\r\nname=\r\nrate=0\r\n";
        }
    }
    const size_t slash = path_.find_last_of("/\\");
    if (slash != std::string::npos) sys::createFolder(path_.substr(0, slash));
    const bool ok = sys::writeWholeFile(path_, text.data(), text.size());
    // The next load must read the new file and not what the profile cache still holds for this
    // path.
    sys::flushProfileCache(path_);
    return ok;
}

// Relies on entries in falling order of rate. With 900, 500, 300, 0, 0 a new 500 goes to index 1,
// ahead of the older 500, and the last 0 drops out. A rate below all five changes no entry.
void ScoreTable::insert(const std::string& typed, int32_t rate) {
    // One line of score.ini holds the name: a line break or another control character would cut
    // it or add a key of its own.
    std::string name = typed;
    // The cast matters where char is signed: letters from 0x80 up would be negative there and be
    // removed as control characters.
    std::erase_if(name, [](char c) { return uint8_t(c) < 0x20 || uint8_t(c) == 0x7F; });
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->rate > rate) continue;
        // The last entry's object takes the place; the others slide one down.
        std::unique_ptr<ScoreEntry> moved = std::move(entries_.back());
        entries_.pop_back();
        moved->busy = true;
        moved->name = name;
        moved->rate = rate;
        // The index still fits after the removal: for the last place it equals the new size, which
        // inserts at the end.
        entries_.insert(entries_.begin() + long(i), std::move(moved));
        break;
    }
    while (entries_.size() > size_t(kScorePositions)) entries_.pop_back();
    while (entries_.size() < size_t(kScorePositions)) entries_.push_back(std::make_unique<ScoreEntry>());
    save();
}

const ScoreEntry* ScoreTable::entry(int index) const {
    return index >= 0 && index < int(entries_.size()) ? entries_[size_t(index)].get() : nullptr;
}

// ---- ScoreRow ----

ScoreRow::ScoreRow(Widget* list, int index) : Label(list, nullptr), index_(index) {
    textStyle_ = ResourceManager::get().getFont(1);
}

void ScoreRow::draw() {
    const ScoreEntry* e = ScoreTable::get().entry(index_);
    const bool busy = e && e->busy;
    const std::string name = busy ? e->name : ResourceManager::get().getText("txt_score_empty");
    const int h = textStyle_ ? textStyle_->height : 0;
    // Centres the text in the row, two pixels low: in a row 30 high, a font 16 high starts 9 below
    // the top.
    const int y = (top() + bottom() - h) / 2 + 2;
    ui::text(textStyle_, 0, name, left() + 8, y);
    if (busy && textStyle_) {
        const std::string rate = formatIntGrouped(e->rate);
        const int x = right() - textWidth(rate) - 8;
        const int offset = textStyle_->shadowOffset;
        // The offset copy goes first, so that the figure itself lies over it.
        ui::text(textStyle_, 0xFF17, rate, x + offset, y + 1 + offset);
        ui::text(textStyle_, 0x4208, rate, x, y + 1);
    }
    Widget::draw();
}

// ---- FinalDialog ----

FinalDialog::FinalDialog()
    : DialogFrame(Rect{0, 0, 520, 390}, "dt_final", kOk | kCancel | kShadeScreen | kCentreOnScreen | kHelp) {
    setHelpTopic("hlp_final");
    // The rows fetch the table when they draw, so it must exist before the page is built. init
    // reads the file again even if the table was there already.
    ScoreTable* table = ScoreTable::instance();
    if (!table) table = ScoreTable::create();
    if (table) table->init();
}

FinalDialog::~FinalDialog() {
    // The score list and the name field go before the score table they show.
    deleteChildren();
    // This ends the table even if it existed before the dialog did.
    ScoreTable::instance(nullptr, true);
    Service<FinalDialog>::forget(this);
}

void FinalDialog::setOutcome(int32_t outcome) {
    outcome_ = outcome;
    // The page is built once; a second outcome for an open final screen changes only the number.
    if (built_) return;
    built_ = true;
    build();
}

void FinalDialog::build() {
    DialogFrame::build();
    if (CaptionButton* ok = okButton()) {
        ok->setPicture(134, 26);
        ok->setTooltipText(ResourceManager::get().getText("tt_fin_save"));
    }
    const int l = left(), t = top(), r = right();
    // The view starts empty and takes the size of its picture; without an image it stays empty.
    ratingPicture_ = make<PictureView>(Rect{l + 46, t + 30, l + 46, t + 30});
    ratingPicture_->setPictureFile("ratlog.dib", nullptr);
    if (Image* image = ratingPicture_->image()) ratingPicture_->resize(image->width(), image->height());
    memberButton_ = make<PictureButton>(Rect{l + 24, t + 146, l + 130, t + 252}, "tt_be_member", nullptr);
    memberButton_->setPicture(135, 106);
    ratingLine_ = textAt(this, l + 140, t + 35, nullptr);
    nameLabel_ = textAt(this, l + 140, t + 64, "txt_fin_name");
    nameField_ = make<EditField>(Rect{l + 140, t + 77, r - 30, t + 107}, nullptr, nullptr);
    nameField_->setMaxLength(20);
    scoreLabel_ = textAt(this, l + 140, t + 133, "txt_fin_score");
    scoreList_ = make<ButtonList>(Rect{l + 140, t + 145, r - 30, t + 305}, nullptr);
    scoreList_->setRowSize(30);
    scoreList_->setStripes(true);
    scoreList_->setFill(true);
    scoreList_->setBackground(0xFFE1BF);
    scoreList_->disable();

    // The line was made without a caption, so it is measured here a second time; otherwise it
    // would stay one pixel wide.
    ratingLine_->setCaption(ResourceManager::get().getText("txt_fin_rate") + " " + formatIntGrouped(computeFinalRating()));
    ratingLine_->resize(std::max(1, ratingLine_->textWidth(ratingLine_->caption())), std::max(1, ratingLine_->fontHeight()));
    fillScoreRows();
}

// Row i shows position i, so the list must be empty before this runs again.
void FinalDialog::fillScoreRows() {
    for (int i = 0; i < kScorePositions; ++i) scoreList_->make<ScoreRow>(i);
}

void FinalDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    if (child == memberButton_) {
        Application* app = Application::current();
        // The ini value is joined to the program folder, so it names a document relative to it.
        if (app) shellOpen(app->programFolder() + app->ini().getString("urls", "be_member"));
        return;
    }
    if (child == nameField_) {
        // The disabled field doubles as the mark that the result is already in the table.
        if (code != kEditEntered || !nameField_->isEnabled()) return;
        ScoreTable& table = ScoreTable::get();
        table.insert(nameField_->caption(), computeFinalRating());
        // One result per final screen.
        nameField_->disable();
        scoreList_->markDirty();
        scoreList_->clear();
        fillScoreRows();
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

void FinalDialog::ok() { showUserForm(); }

void FinalDialog::close() {
    // Once closing has begun, another call must not set the mode again.
    if (isClosing()) return;
    DialogFrame::close();
    ModeManager::get().setMode(kModeMainMenu, 0);
}
