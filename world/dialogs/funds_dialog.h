// The funds dialog (deal 34): the 23 donors grouped by kind, the purpose the money is asked for,
// the amount, the chance that it is granted and the application's fee in the accounts panel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/edit_field.h"
#include "app/lists.h"
#include "app/scroll_bar.h"
#include "app/text_widgets.h"
#include "world/dialogs/accounts_panel.h"

class FundRow : public Widget {
public:
    // fund -1: the disabled head row of a kind of donors.
    FundRow(Widget* list, int32_t fund, const std::string& heading);
    int32_t fund() const { return fund_; }
    void draw() override;

private:
    int32_t fund_;
    std::string heading_;
    PictureRef states_;
};

// One tab of the purposes: the account's small picture, its description as the tooltip.
class PurposeTab : public PictureButton {
public:
    PurposeTab(Widget* parent, const Rect& rect, int32_t account);
    void setSelected(bool on) {
        selected_ = on;
        markDirty();
    }
    bool selected() const { return selected_; }
    int visualState() const override;
    void draw() override;

private:
    int32_t account_;
    bool selected_ = false;
};

class FundTypeTabs : public Widget {
public:
    FundTypeTabs(Widget* dialog, const Rect& rect);
    ~FundTypeTabs() override;
    void select(int index);
    int selected() const { return selected_; }
    PurposeTab* tab(int i) const { return i >= 0 && i < int(tabs_.size()) ? tabs_[size_t(i)] : nullptr; }
    void onChildEvent(Widget* child, int code) override;

private:
    std::vector<PurposeTab*> tabs_; // children of the tabs widget, which owns them
    int selected_ = -1;
};

class FundsDialog : public DialogFrame {
public:
    enum ChildId { kListId = 2, kScrollId = 3, kPanelId = 4, kTabsId = 5, kEditId = 11 };
    FundsDialog();
    ~FundsDialog() override;

    void build() override;
    // The ambient sounds come back as with the other dialogs that silence them.
    void close() override;
    void onChildEvent(Widget* child, int code) override;
    void draw() override;

    // Remembered between openings for the whole run.
    static int32_t& rememberedPurpose();
    static int32_t& rememberedFund();
    static int32_t& rememberedAmount();

    int32_t selectedFund() const;
    ListBox* fundList() const { return list_; }
    AccountsPanel* accountsPanel() const { return panel_; }
    FundTypeTabs* tabs() const { return tabs_; }
    EditField* amountField() const { return edit_; }
    const std::string& chanceText() const { return chance_; }
    int rowOf(int32_t fund) const;

private:
    void showFund();
    void refreshChance();

    bool built_ = false;
    bool ambiencePaused_ = false;
    // Children of the dialog (the rows of its list), which own them.
    ListBox* list_ = nullptr;
    std::vector<FundRow*> rows_;
    ScrollBar* scroll_ = nullptr;
    AccountsPanel* panel_ = nullptr;
    FundTypeTabs* tabs_ = nullptr;
    TextView *infoHead_ = nullptr, *info_ = nullptr, *name_ = nullptr, *description_ = nullptr,
             *editLabel_ = nullptr, *chanceLabel_ = nullptr;
    EditField* edit_ = nullptr;
    std::string chance_;
};
