// The player's form and the result file: the form's personal data, the level, the rating, the
// history of every game year and the log of every deal, written as XML to the desktop with every
// byte scrambled, and then a mail to the fund opened with the system's mail program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/edit_field.h"
#include "app/service.h"
#include "app/system_utils.h"
#include "sys/files.h"
#include "app/text_widgets.h"

// Whoever reads the result files undoes the scrambling with the same constant.
inline constexpr uint8_t kResultScramble = 0x5A;

// The byte that goes to the file for the count-th byte of the text (counted from 0).
inline uint8_t scrambleByte(uint8_t byte, uint32_t count) { return uint8_t(byte ^ uint8_t(count) ^ kResultScramble); }

// The form's data, in memory only while the form is open.
class PlayerInfo : public Service<PlayerInfo> {
public:
    PlayerInfo() { clear(); }
    virtual ~PlayerInfo() = default;
    // Every one of the twelve keys set to the empty text.
    void clear();
    bool has(const std::string& key) const;
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

private:
    std::map<std::string, std::string> values_;
};

struct FormField {
    const char* key;
    int maxChars;     // 0 for the pair of check boxes
    bool digitsOnly;
    int next;         // the row that starts editing on Enter; -1 none
    bool half;        // half width
    bool rightColumn;
    bool newLine;     // the next row goes below
    const char* element;
};
inline constexpr int kFormRows = 12;
inline constexpr int kSexRow = 3;
extern const FormField kFormFields[kFormRows];

// The result file on its way to the disk. It is written under a temporary name and takes its own
// name only when commit is called, so a failed or interrupted writing never leaves a broken file
// in the place of a good one.
class ResultFile {
public:
    explicit ResultFile(const std::string& path);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    bool isOpen() const { return file_.isOpen() && !failed_; }
    void write(const std::string& text) { write(text.data(), text.size()); }
    void write(const char* data, size_t size);
    // Closes the file and gives it its name; false when anything failed.
    bool commit();
    uint32_t count() const { return count_; }

private:
    sys::ReplacingFile file_;
    uint32_t count_ = 0;
    bool failed_ = false;
};

// A form value or deal title as the file holds it: each '&' a blank, each '<' the entity, then
// UTF-8; empty when the UTF-8 form needs more than 255 bytes (or the text more than 511 characters).
std::string xmlTextValue(const std::string& text1252);
// The whole file before scrambling, from the game as it stands and the player's data.
std::string resultXml();
// The desktop folder with '/' appended, or the program folder when the system names no desktop.
bool resultFolder(std::string& out);
// The file named by [urls] dat_file in the result folder; false when nothing was written.
bool writeResultXml();
// The same into a given file (tests and tools).
bool writeResultXmlTo(const std::string& path);

class UserFormDialog : public DialogFrame, public Service<UserFormDialog> {
public:
    UserFormDialog();
    ~UserFormDialog() override;

    void build() override;
    void buildRow(int row, int y);
    void onChildEvent(Widget* child, int code) override;
    void onFieldDone(int row, bool confirmed);
    // Writes the file and, when that worked, opens the mail; the form stays open.
    void send();
    void ok() override { send(); }

    EditField* field(int row) const { return row >= 0 && row < kFormRows ? fields_[row] : nullptr; }
    CheckBox* sexBox(int i) const { return i == 0 ? male_ : female_; }

private:
    // Children of the form, which owns them.
    TextView* labels_[kFormRows] = {};
    EditField* fields_[kFormRows] = {};
    CheckBox *male_ = nullptr, *female_ = nullptr;
};

void showUserForm();
