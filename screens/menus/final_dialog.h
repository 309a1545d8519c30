// The final screen: the player's rating, the score table of the five best results with the
// player's name, the membership document and the player's form that writes and mails the result
// file. Closing it returns to the main menu.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/edit_field.h"
#include "app/lists.h"
#include "app/service.h"
#include "app/text_widgets.h"

// The rating of the game as it stands: level factor / game days x (the leopards of the reserve's
// fixed block + a quarter of the leopard counter) x k_rate; 0 on day 0.
int32_t computeFinalRating();
// The same from its inputs: level 0..2 (others count 0), the game days, the two leopard values
// and the scenario's factor. Rounded to the nearest (ties to even); beyond the 32-bit range clamped.
int32_t finalRating(int32_t level, int32_t days, float areaLeopards, float counterValue, float kRate);

struct ScoreEntry {
    std::string name;
    int32_t rate = 0;
    bool busy = false;
};

class ScoreTable : public Service<ScoreTable> {
public:
    ScoreTable();
    virtual ~ScoreTable() = default;

    // Five empty entries, then the file.
    void init();
    void load();
    // The whole table goes to a temporary file that then replaces the old one, so an interrupted
    // write never leaves half a table. False when it could not be written.
    bool save();
    // Before the first entry rated at or below it (an empty entry rates 0); the last entry drops
    // out. The table is written in every case.
    void insert(const std::string& name, int32_t rate);
    // Position 0..4; null outside.
    const ScoreEntry* entry(int index) const;
    const std::string& path() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

private:
    std::vector<std::unique_ptr<ScoreEntry>> entries_;
    std::string path_;
};

// One row of the score list; it reads its entry at each drawing.
class ScoreRow : public Label {
public:
    ScoreRow(Widget* list, int index);
    void draw() override;

private:
    int index_;
};

class FinalDialog : public DialogFrame, public Service<FinalDialog> {
public:
    FinalDialog();
    ~FinalDialog() override;

    // Stores the outcome (9, 10 or 11; the page is the same for each) and builds the page.
    void setOutcome(int32_t outcome);
    void build() override;
    void onChildEvent(Widget* child, int code) override;
    // Opens the player's form over the final screen, which stays.
    void ok() override;
    void close() override;

    int32_t outcome() const { return outcome_; }
    EditField* nameField() const { return nameField_; }
    ButtonList* scoreList() const { return scoreList_; }
    TextView* ratingLine() const { return ratingLine_; }
    PictureButton* memberButton() const { return memberButton_; }

private:
    void fillScoreRows();

    int32_t outcome_ = 9;
    bool built_ = false;
    // Children of the dialog, which owns them.
    PictureView* ratingPicture_ = nullptr;
    PictureButton* memberButton_ = nullptr;
    TextView* ratingLine_ = nullptr;
    TextView* nameLabel_ = nullptr;
    EditField* nameField_ = nullptr;
    TextView* scoreLabel_ = nullptr;
    ButtonList* scoreList_ = nullptr;
};
