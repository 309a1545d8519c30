// The equipment dialog of an anti-poaching team: the kinds of equipment with the team's units, the
// ten slots of the chosen kind where units are bought and sold, the team's efficiency and the
// accounts panel with the difference that the changes make. It works on the equipment editor's
// copy; accept hands the copy to the team.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/lists.h"
#include "app/popup_menu.h"
#include "app/scroll_bar.h"
#include "app/text_widgets.h"
#include "world/dialogs/accounts_panel.h"

class EquipmentKindRow : public Widget {
public:
    EquipmentKindRow(Widget* list, int32_t kind);
    int32_t kind() const { return kind_; }
    void draw() override;
    // The row's markers in order, one per usable slot of its slot row that holds a unit (of any
    // kind of that row): true for a unit that is used up.
    std::vector<bool> markers() const;

private:
    int32_t kind_;
    PictureRef icons_;
};

// One of the ten slots of the chosen kind's row.
class ShopWindow : public ColorButton {
public:
    ShopWindow(Widget* parent, const Rect& rect, int slot);
    void setSlot(int32_t kind);
    int slot() const { return slot_; }
    void drawFace(int x1, int y1, int x2, int y2) override;

private:
    int slot_;
    int32_t kind_ = -1;
};

class EquipmentDialog;

// The choice of what to buy (or the sale) for the prepared slots.
class ShopChoicePopup : public PopupMenu {
public:
    ShopChoicePopup(EquipmentDialog* dialog, const std::vector<int32_t>& choices, bool selling);
    ~ShopChoicePopup() override;
    void onChoice(int row) override;
    void close() override;
    static ShopChoicePopup* current();

private:
    EquipmentDialog* dialog_;
};

class EquipmentDialog : public DialogFrame {
public:
    enum ChildId { kKindListId = 2, kScrollId = 3, kPanelId = 4, kSlotId = 5, kAllId = 6 };
    EquipmentDialog();
    ~EquipmentDialog() override;

    static EquipmentDialog* current();

    void build() override;
    void onChildEvent(Widget* child, int code) override;
    void draw() override;
    // The figure of the efficiency panel: the efficiency in whole percent, and the change made
    // since the dialog opened (or the last accept) in brackets when there is one.
    static std::string efficiencyFigure(float efficiency, float gain);

    // After a purchase or sale: the slots, the rows and the figures show the working set.
    void refresh();
    void showKind(int32_t kind);
    int32_t kind() const { return kind_; }
    AccountsPanel* accountsPanel() const { return panel_; }
    ListBox* kindList() const { return list_; }
    ShopWindow* slotButton(int slot) const;
    ColorButton* allButton() const { return all_; }

private:
    void openChoice(int slot);

    int32_t kind_ = 0;
    // Children of the dialog (the rows of its list), which own them.
    ListBox* list_ = nullptr;
    std::vector<EquipmentKindRow*> rows_;
    ScrollBar* scroll_ = nullptr;
    AccountsPanel* panel_ = nullptr;
    std::vector<ShopWindow*> slots_;
    ColorButton* all_ = nullptr;
    PictureView* picture_ = nullptr;
    TextView *title_ = nullptr, *info_ = nullptr, *name_ = nullptr, *description_ = nullptr;
    std::string effLabel_, costLabel_;
};

// Builds the dialog for the editor's team when none is open.
void openEquipmentDialog();
