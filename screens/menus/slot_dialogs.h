// The load and save dialogs: a list of the six save slots with each used slot's leopard count and
// game date; the load dialog continues the game from the chosen slot, the save dialog writes the
// running game into it.
#pragma once
#include <cstdint>

#include "app/dialog_frame.h"
#include "app/lists.h"
#include "app/service.h"
#include "app/text_widgets.h"
#include "app/ui_draw.h"

class SaveSlot;

// One row of the list.
class SlotItem : public Label {
public:
    SlotItem(Widget* list, SaveSlot* slot, int32_t index);
    void draw() override;
    SaveSlot* slot() const { return slot_; }
    int32_t index() const { return index_; }

private:
    SaveSlot* slot_;
    int32_t index_;
    PictureRef picture_;
};

class SlotDialog : public DialogFrame {
public:
    explicit SlotDialog(const char* captionKey);
    ~SlotDialog() override;
    void build() override;
    void onChildEvent(Widget* child, int code) override;
    virtual void slotChosen(int index) = 0;
    // OK: the save or the load; when it did not happen the dialog stays open and says why.
    void ok() override;

    ListBox* list() const { return list_; }
    PictureView* picture() const { return picture_; }
    // The reason shown under the list after a save or load that did not happen (no lines before).
    TextView* reason() const { return reason_; }

protected:
    // Called by onOk when the session refused: the reason goes up in the dialog.
    void refused();

    // Children of the dialog (the rows of its list), which own them.
    ListBox* list_ = nullptr;
    PictureView* picture_ = nullptr;
    TextView* reason_ = nullptr;
    bool refused_ = false;
};

class LoadDialog : public SlotDialog, public Service<LoadDialog> {
public:
    LoadDialog();
    ~LoadDialog() override;
    void build() override;
    void slotChosen(int index) override;
    void onOk() override;
};

class SaveDialog : public SlotDialog, public Service<SaveDialog> {
public:
    SaveDialog();
    ~SaveDialog() override;
    void build() override;
    void slotChosen(int index) override;
    void onOk() override;
};

// Builds the save (true) or the load dialog unless one of the two is open.
void showSlotDialog(bool save);
