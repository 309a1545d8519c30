/*
 * Collects the player's form entries and the state of the game into one XML text and writes it,
 * scrambled, to a file. The form stores each finished field in the shared PlayerInfo, which
 * resultXml reads back together with the session, the rating and the history recorder. Pressing OK
 * runs send, which goes through writeResultXml to ResultFile and opens the mail only after a
 * successful commit. The table of form fields drives the layout, the Enter order and the element
 * names alike, so the screen and the file follow the same rows.
 */
#include "screens/menus/result_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/application.h"
#include "app/cursor_manager.h"
#include "app/resource_manager.h"
#include "app/shell_services.h"
#include "app/string_utils.h"
#include "screens/menus/final_dialog.h"
#include "sys/files.h"
#include "sys/shell.h"
#include "sys/text1252.h"
#include "world/deal_types.h"
#include "world/funds.h"
#include "world/game_session.h"
#include "world/history_recorder.h"

// Row order matters: next holds row indexes and kSexRow points at row 3, so inserting a row means
// renumbering both. Enter in name3 (row 2) jumps to 4, past the check boxes, which have no edit
// field.
const FormField kFormFields[kFormRows] = {
    {"name1", 40, false, 1, false, false, true, "NAME1"},
    {"name2", 40, false, 2, false, false, true, "NAME2"},
    {"name3", 40, false, 4, false, false, true, "NAME3"},
    {"sex", 0, false, -1, false, false, false, "SEX"},
    {"birthyear", 4, true, 5, true, true, true, "BIRTHYEAR"},
    {"country", 20, false, 6, true, false, false, "COUNTRY"},
    {"index", 20, true, 7, true, true, true, "ZIP_CODE"},
    {"region", 40, false, 8, false, false, true, "REGION"},
    {"city", 40, false, 9, false, false, true, "CITY"},
    {"address", 40, false, 10, false, false, true, "ADDRESS"},
    {"phone", 30, false, 11, true, false, false, "PHONE"},
    {"email", 30, false, -1, true, true, false, "EMAIL"},
};

// ---- PlayerInfo ----

void PlayerInfo::clear() {
    values_.clear();
    for (const FormField& f : kFormFields) values_[f.key] = std::string();
}

bool PlayerInfo::has(const std::string& key) const {
    auto it = values_.find(key);
    // A key with empty text counts as absent, which is why resultXml leaves out the elements of
    // unfilled fields.
    return it != values_.end() && !it->second.empty();
}

std::string PlayerInfo::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void PlayerInfo::set(const std::string& key, const std::string& value) { values_[key] = value; }

// ---- ResultFile ----

ResultFile::ResultFile(const std::string& path) : file_(path) {}

ResultFile::~ResultFile() = default;

// The counter runs on across calls, so a text written in pieces gives the same bytes as one
// written whole. With the constant 0x5A, a leading '<' (0x3C) at count 0 becomes 0x66 and a
// following '?' (0x3F) at count 1 becomes 0x64.
void ResultFile::write(const char* data, size_t size) {
    if (!isOpen()) return;
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) out[i] = char(scrambleByte(uint8_t(data[i]), count_++));
    // After one failed write isOpen turns false, so later writes do nothing and commit refuses to
    // put the file in place.
    if (!file_.write(out.data(), out.size())) failed_ = true;
}

bool ResultFile::commit() {
    if (!isOpen()) return false;
    return file_.commit();
}

// ---- The XML ----

std::string xmlTextValue(const std::string& text) {
    // Working character by character keeps the '&' of an inserted entity from being blanked in
    // turn: "A&B<C" becomes "A B&lt;C".
    std::string escaped;
    for (char c : text) {
        if (c == '&') escaped += ' ';
        else if (c == '<') escaped += "&lt;";
        else escaped += c;
    }
    // The conversion buffers hold 512 UTF-16 units and 256 bytes, each with its terminating zero.
    if (escaped.size() > 511) return std::string();
    // The byte length can grow here: 127 letters such as é take 254 bytes and pass, while 128 take
    // 256 and the whole text is dropped, not cut. The caller still writes the element, with
    // nothing in it.
    std::string utf8 = sys::cp1252ToUtf8(escaped);
    if (utf8.size() > 255) return std::string();
    return utf8;
}

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string element(const char* name, const std::string& content) {
    return std::string("<") + name + ">" + content + "</" + name + ">" + kLineEnd;
}

// The nearest whole number, halves to the even one; values no integer holds give the nearest end.
long roundedValue(float v) {
    // NaN has to be caught first, because clamp would let it through and lrint has no defined
    // result for it. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(v)) return 0;
    const double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return std::lrint(std::clamp(double(v), low, high));
}

// An unknown deal type yields an empty title. A fund deal adds ": " and the fund's name, or just
// the ": " when param1 matches no fund.
std::string dealTitle(const DealLogEntry& e) {
    const DealType* type = dealTypeById(e.dealType);
    std::string title;
    if (type && type->id != 0 && type->code) title = ResourceManager::get().getText(std::string("desc_") + type->code);
    if (e.dealType == kDealIdFnd) {
        title += ": ";
        if (const FundRecord* fund = fundRecord(e.param1)) title += fund->name;
    }
    return title;
}

} // namespace

std::string resultXml() {
    std::string x = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + kLineEnd;
    x += std::string("<DATA>") + kLineEnd + "<PLAYERINFO>" + kLineEnd;
    // Only an existing PlayerInfo is read, none is created: without the form the block is written
    // empty.
    if (const PlayerInfo* info = PlayerInfo::instance()) {
        for (const FormField& f : kFormFields)
            if (info->has(f.key)) x += element(f.element, xmlTextValue(info->get(f.key)));
    }
    x += std::string("</PLAYERINFO>") + kLineEnd + "<GAMEINFO>" + kLineEnd;
    const GameSession* session = GameSession::instance();
    // Levels count from 0 in the game and from 1 in the file; without a session the hard level is
    // reported.
    x += element("LEVEL", formatString("%d", (session ? session->level() : kLevelHard) + 1));
    x += element("RATE", formatString("%d", computeFinalRating()));

    const HistoryRecorder* history = HistoryRecorder::instance();
    x += std::string("<YEAR_HISTORY>") + kLineEnd;
    for (int32_t year = 0; history && year < kYearStarts; ++year) {
        const int32_t start = history->yearStartDecade(year);
        // The first year without a recorded start ends the list, so later years are not looked at.
        if (start < 0) break;
        const DecadeRecord& r = history->decade(start);
        const float values[12] = {r.leopards,    r.musk,        r.roe,         r.deer,        r.accounts[0], r.accounts[1],
                                  r.accounts[2], r.accounts[3], r.accounts[4], r.accounts[5], r.accounts[6], r.corporate};
        // Names and values are paired by position, so the two lists must change together.
        static const char* const kNames[12] = {"LEO", "MUSK", "ROE", "DEER", "COM", "POA",
                                               "EDU", "EVI",  "FIR", "FOD",  "MEM", "CRP"};
        x += formatString("<ROW YEAR=\"%d\">", year + 1) + kLineEnd;
        for (int i = 0; i < 12; ++i) x += element(kNames[i], formatString("%ld", roundedValue(values[i])));
        x += std::string("</ROW>") + kLineEnd;
    }
    x += std::string("</YEAR_HISTORY>") + kLineEnd;

    x += std::string("<DEAL_HISTORY>") + kLineEnd;
    if (history) {
        for (const DealLogEntry& e : history->dealLog()) {
            // The widths are minimums: day 5 of month 3 prints as 05.03, and a year of four digits
            // is printed in full.
            x += formatString("<ROW DATE=\"%02d.%02d.%02d\">", e.day, e.month, e.year) + kLineEnd;
            x += element("TITLE", xmlTextValue(dealTitle(e)));
            x += element("ONCE_COST", formatString("%d", e.onceCost));
            x += element("YEAR_COST", formatString("%d", e.yearCost));
            x += std::string("</ROW>") + kLineEnd;
        }
    }
    x += std::string("</DEAL_HISTORY>") + kLineEnd + "</GAMEINFO>" + kLineEnd + "</DATA>" + kLineEnd;
    return x;
}

bool resultFolder(std::string& out) {
    const std::string desktop = sys::desktopFolder();
    if (!desktop.empty()) {
        out = desktop + "/";
        return true;
    }
    Application* app = Application::current();
    out = app ? app->programFolder() : std::string();
    return !out.empty();
}

bool writeResultXmlTo(const std::string& path) {
    ResultFile file(path);
    if (!file.isOpen()) return false;
    file.write(resultXml());
    return file.commit();
}

bool writeResultXml() {
    std::string folder;
    if (!resultFolder(folder)) return false;
    Application* app = Application::current();
    if (!app) return false;
    const std::string name = app->ini().getString("urls", "dat_file");
    // Only a plain file name: the file goes into the folder and nowhere else, and it is not one
    // that the file manager hides (nor "." or "..").
    if (name.empty() || name == kMissingValue || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        return false;
    return writeResultXmlTo(folder + name);
}

// ---- UserFormDialog ----

UserFormDialog::UserFormDialog()
    : DialogFrame(Rect{0, 0, 560, 600}, "dt_userform", kOk | kCancel | kCentreOnScreen | kHelp) {
    setHelpTopic("hlp_userform");
    // A PlayerInfo left from before is reused but emptied, so the form starts with no old entries.
    PlayerInfo* info = PlayerInfo::instance();
    if (!info) info = PlayerInfo::create();
    if (info) info->clear();
}

UserFormDialog::~UserFormDialog() {
    deleteChildren();
    PlayerInfo::instance(nullptr, true);
    Service<UserFormDialog>::forget(this);
}

void UserFormDialog::build() {
    DialogFrame::build();
    if (CaptionButton* ok = okButton()) {
        ok->setPicture(134, 26);
        ok->setTooltipText(ResourceManager::get().getText("tt_fin_save"));
    }
    // y moves down only after a row marked newLine, so sex and birthyear share one line. The step
    // of 56 is 13 for the label, 30 for the field and a gap of 13.
    int y = top() + 30;
    for (int row = 0; row < kFormRows; ++row) {
        buildRow(row, y);
        if (kFormFields[row].newLine) y += 56;
    }
}

void UserFormDialog::buildRow(int row, int y) {
    if (row < 0 || row >= kFormRows) return;
    const FormField& f = kFormFields[row];
    const int l = left(), r = right();
    int x0 = l + 30, x1 = r - 30;
    // Half rows leave 30 between the columns: in the 560 wide form, measured from its left edge,
    // the left one spans 30 to 265 and the right one 295 to 530.
    if (f.half) {
        const int m = (l + r) / 2;
        if (f.rightColumn) x0 = m + 15;
        else x1 = m - 15;
    }
    ResourceManager& resources = ResourceManager::get();
    auto* label = make<TextView>(Rect{x0, y, x1, y + 13}, nullptr);
    label->setTextStyle(resources.getFont(1));
    label->setTextColour(0);
    label->setCaption(resources.getText(std::string("txt_uf_") + f.key));
    labels_[row] = label;
    if (row == kSexRow) {
        male_ = make<CheckBox>(Rect{x0, y + 13, x0 + 13, y + 26}, nullptr, "txt_uf_sex_m");
        female_ = make<CheckBox>(Rect{x0 + 60, y + 13, x0 + 73, y + 26}, nullptr, "txt_uf_sex_f");
        female_->setChecked(false);
        // Stored at once, since a player who never touches the boxes causes no event that would
        // store the default.
        Service<PlayerInfo>::get().set("sex", "1");
        if (!male_->isChecked() && !female_->isChecked()) male_->setChecked(true);
        return;
    }
    auto* field = make<EditField>(Rect{x0, y + 13, x1, y + 43}, nullptr, nullptr);
    field->setMaxLength(f.maxChars);
    field->setDigitsOnly(f.digitsOnly);
    field->setValue(row);
    fields_[row] = field;
}

void UserFormDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    for (int row = 0; row < kFormRows; ++row)
        if (fields_[row] && child == fields_[row]) {
            onFieldDone(row, code == kEditEntered);
            return;
        }
    // The two boxes act as a pair of which exactly one is checked. Clicking the checked one would
    // clear it, so it is checked again; the stored value is "1" for male_ and "0" for female_.
    if (child == male_ || child == female_) {
        CheckBox* clicked = static_cast<CheckBox*>(child);
        CheckBox* other = clicked == male_ ? female_ : male_;
        other->setChecked(false);
        Service<PlayerInfo>::get().set("sex", clicked == male_ ? "1" : "0");
        if (!clicked->isChecked()) clicked->setChecked(true);
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

void UserFormDialog::onFieldDone(int row, bool confirmed) {
    EditField* f = field(row);
    if (!f) return;
    // The text is kept however the editing ended; only Enter moves on to the next field. Trimming
    // makes an entry of nothing but blanks count as unfilled.
    Service<PlayerInfo>::get().set(kFormFields[row].key, trimBlanks(f->caption()));
    const int next = kFormFields[row].next;
    if (confirmed && next >= 0 && fields_[next]) fields_[next]->beginEdit();
}

void UserFormDialog::send() {
    // The wait cursor is pushed here and popped at the end on both outcomes, so an early return
    // added between them would leave it showing.
    CursorManager::setKind(CursorManager::kWait, true);
    if (writeResultXml()) {
        Application* app = Application::current();
        ResourceManager& resources = ResourceManager::get();
        if (app) sendMail(app->ini().getString("urls", "log_mail"), resources.getText("email_subj"),
                          resources.getText("email_body"));
    }
    CursorManager::popKind();
}

void showUserForm() {
    if (UserFormDialog::instance()) return;
    if (UserFormDialog* form = UserFormDialog::create()) form->build();
}
