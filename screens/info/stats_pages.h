// Pages 2 to 4 of the statistics dialog: the summary with the table of the six budget accounts,
// the running deals and the fund applications.
#pragma once
#include <string>
#include <vector>

#include "app/lists.h"
#include "app/scroll_bar.h"
#include "app/text_widgets.h"
#include "screens/info/stats_dialog.h"

class MapObject;

// The forecast of an account for the year: what comes in and what its running deals cost.
struct AccountForecast {
    int32_t income = 0;
    int32_t costs = 0;
};
AccountForecast accountForecast(int32_t account);

// A list row: its caption at the row's left + 10, column k at the list's column offset k + 10.
class ColumnRow : public Label {
public:
    ColumnRow(Widget* list, const std::string& caption, std::vector<std::string> columns);
    void draw() override;
    const std::vector<std::string>& columns() const { return columns_; }

protected:
    std::vector<std::string> columns_;
    // The colour of column k (5-6-5).
    std::vector<uint16_t> colours_;
};

class AccountRow : public ColumnRow {
public:
    AccountRow(Widget* list, int32_t account);
    int32_t account() const { return account_; }
    int32_t income() const { return income_; }
    int32_t costs() const { return costs_; }

private:
    int32_t account_, income_, costs_;
};

class TwoColumnRow : public ColumnRow {
public:
    TwoColumnRow(Widget* list, const MapObject* object, int32_t dealId, int32_t cost);
};

class FundStateRow : public ColumnRow {
public:
    FundStateRow(Widget* list, int32_t fund);
};

class SummaryPage : public StatsPage {
public:
    explicit SummaryPage(Widget* dialog) : StatsPage(dialog) {}
    void build() override;
    void draw() override;
    ButtonList* accounts() const { return list_; }
    // The values beside the labels, in order: private and corporate members, then the species.
    const std::vector<TextView*>& values() const { return values_; }

private:
    // Children of the page, which owns them; the rows belong to the list.
    std::vector<TextView*> labels_;
    std::vector<TextView*> values_;
    TextView* heading_ = nullptr;
    ButtonList* list_ = nullptr;
    ColumnHeader* header_ = nullptr;
};

class StatsListPage : public StatsPage {
public:
    explicit StatsListPage(Widget* dialog) : StatsPage(dialog) {}
    void build() override;
    void draw() override;
    void onChildEvent(Widget* child, int code) override;

    virtual void fill() = 0;
    virtual void setRememberedRow(int row) = 0;
    virtual int rememberedRow() const = 0;
    virtual const char* titleKey() const = 0;
    virtual void addColumns() = 0;

    ListBox* list() const { return list_; }
    ScrollBar* scrollBar() const { return scroll_; }
    ColumnHeader* header() const { return header_; }

private:
    void syncScrollBar();
    // Children of the page, which owns them; the rows belong to the list.
    TextView* subtitle_ = nullptr;
    ListBox* list_ = nullptr;
    ScrollBar* scroll_ = nullptr;
    ColumnHeader* header_ = nullptr;
};

class DealsPage : public StatsListPage {
public:
    explicit DealsPage(Widget* dialog) : StatsListPage(dialog) {}
    void fill() override;
    void setRememberedRow(int row) override { statsState().dealsRow = row; }
    int rememberedRow() const override { return statsState().dealsRow; }
    const char* titleKey() const override { return "txt_stat_nat"; }
    void addColumns() override;
};

class FundStatusPage : public StatsListPage {
public:
    explicit FundStatusPage(Widget* dialog) : StatsListPage(dialog) {}
    void fill() override;
    void setRememberedRow(int row) override { statsState().fundsRow = row; }
    int rememberedRow() const override { return statsState().fundsRow; }
    const char* titleKey() const override { return "txt_stat_fan"; }
    void addColumns() override;
};
