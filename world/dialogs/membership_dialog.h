// The dialogs of the two membership programmes (deal 32 private members, 33 corporate members):
// the members, the yearly target that runs and the number to recruit each year, with its cost in
// the accounts panel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/dialog_frame.h"
#include "app/edit_field.h"
#include "app/text_widgets.h"
#include "world/dialogs/accounts_panel.h"

struct MembershipRecord;

class MembershipDialog : public DialogFrame {
public:
    enum ChildId { kPanelId = 2, kEditId = 9 };
    explicit MembershipDialog(int32_t deal);
    ~MembershipDialog() override;

    void build() override;
    void onChildEvent(Widget* child, int code) override;

    // The number last entered, kept per programme for the whole run.
    virtual void setEntered(int32_t n) = 0;
    virtual int32_t entered() const = 0;

    int32_t deal() const { return deal_; }
    AccountsPanel* accountsPanel() const { return panel_; }
    EditField* numberField() const { return edit_; }
    TextView* membersView() const { return members_; }
    TextView* targetView() const { return target_; }
    TextView* tipView() const { return tip_; }

private:
    void refreshRows();

    int32_t deal_;
    MembershipRecord* record_;
    bool built_ = false;
    // Children of the dialog, which owns them.
    AccountsPanel* panel_ = nullptr;
    TextView *description_ = nullptr, *tip_ = nullptr;
    TextView* labels_[3] = {};
    TextView *members_ = nullptr, *target_ = nullptr;
    EditField* edit_ = nullptr;
};

class PrivateMembershipDialog : public MembershipDialog {
public:
    PrivateMembershipDialog() : MembershipDialog(32) {}
    void setEntered(int32_t n) override { value() = n; }
    int32_t entered() const override { return value(); }
    static int32_t& value();
};

class CorporateMembershipDialog : public MembershipDialog {
public:
    CorporateMembershipDialog() : MembershipDialog(33) {}
    void setEntered(int32_t n) override { value() = n; }
    int32_t entered() const override { return value(); }
    static int32_t& value();
};
