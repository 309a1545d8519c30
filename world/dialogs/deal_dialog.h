// The dialogs in which the player prepares a deal: the accounts panel with accept and stop, the
// tip, and what each kind of deal adds (its short description, the village options, the teams,
// the raids or the reserves). Minimise leaves the selection in map-target mode so that the targets
// are picked on the map; any other way out ends the selection.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/lists.h"
#include "app/scroll_bar.h"
#include "app/text_widgets.h"
#include "world/dialogs/accounts_panel.h"

struct DealType;
class MapObject;

// The one open dialog of each deal identifier (1..34), or null.
DialogFrame*& dealDialogSlot(int32_t id);

class DealDialog : public DialogFrame {
public:
    enum ChildId { kPanelId = 3 };
    explicit DealDialog(int32_t id);
    ~DealDialog() override;

    void build() override;
    void onChildEvent(Widget* child, int code) override;
    void minimise() override;

    void refreshTip();
    void refreshCosts();
    virtual void refreshMinimise();

    int32_t dealId() const { return id_; }
    bool keepSelection() const { return keepSelection_; }
    AccountsPanel* accountsPanel() const { return panel_; }
    TextView* tipView() const { return tip_; }
    const DealType* dealType() const { return type_; }

protected:
    // What a derived dialog adds once the common parts stand.
    virtual void buildContent() {}
    void afterPanelEvent();

    int32_t id_;
    const DealType* type_;
    bool keepSelection_ = false;
    bool built_ = false;
    // Children of the dialog, which owns them.
    AccountsPanel* panel_ = nullptr;
    TextView* tip_ = nullptr;
};

class DealListDialog : public DealDialog {
public:
    explicit DealListDialog(int32_t id) : DealDialog(id) {}
    ~DealListDialog() override;
    TextView* descriptionView() const { return description_; }

protected:
    void buildContent() override;
    // Where the description ends (the option dialogs end it above their list).
    virtual int descriptionBottom() const { return top() + 340; }
    TextView* description_ = nullptr; // a child of the dialog, which owns it
};

// One village option: a check box whose value is the option's bit.
class OptionRow : public CheckBox {
public:
    OptionRow(Widget* list, const std::string& text, uint32_t bit);
    uint32_t bit() const { return bit_; }
    bool hitTest(const Point& p) const override;

private:
    uint32_t bit_;
};

class VillageOptionDialog : public DealListDialog {
public:
    enum { kOptionListId = 6 };
    explicit VillageOptionDialog(int32_t id);
    ~VillageOptionDialog() override;
    void onChildEvent(Widget* child, int code) override;
    void fillOptions();
    ListBase* optionList() const { return options_; }
    OptionRow* optionRow(int i) const;

protected:
    void buildContent() override;
    int descriptionBottom() const override { return top() + 256 + offset_; }

private:
    int offset_;
    ButtonList* options_ = nullptr; // a child of the dialog, which owns it
};

class RecallDialog : public DealListDialog {
public:
    RecallDialog() : DealListDialog(16) {}
    // Nobody to recall: no picking on the map.
    void refreshMinimise() override;
};

// A list whose rows draw themselves and take no input of their own.
class ObjectRow : public Widget {
public:
    ObjectRow(Widget* list, MapObject* object);
    MapObject* object() const { return object_; }

protected:
    MapObject* object_;
};

class ReserveRow : public ObjectRow {
public:
    ReserveRow(Widget* list, MapObject* reserve);
    void draw() override;

private:
    PictureRef status_;
    std::string on_, selected_, off_;
};

class ReserveDialog : public DealDialog {
public:
    ReserveDialog() : DealDialog(28) {}
    ~ReserveDialog() override;
    ListBox* reserveList() const { return list_; }

protected:
    void buildContent() override;

private:
    // A child of the dialog, which owns it; the rows belong to the list.
    ListBox* list_ = nullptr;
    std::vector<ReserveRow*> rows_;
};
