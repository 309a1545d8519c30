// The game's four popup menus: the deals the fund can start (grouped by account), which kinds of
// running deals the map shows, the level of a new game, and the membership and eco-tourism
// programmes. Each is built afresh at every opening and deleted when it closes.
#pragma once
#include <cstdint>

#include "app/buttons.h"
#include "app/observable.h"
#include "app/popup_menu.h"
#include "app/service.h"
#include "app/text_widgets.h"
#include "app/ui_draw.h"

// A group header of the deal list: the account's description and picture; it cannot be chosen.
class DealDescItem : public AutoLabel {
public:
    DealDescItem(PopupMenu* popup, int32_t accountId);
    void draw() override;

private:
    PictureRef picture_;
};

// A kind of running deal with a check box that follows the map's layer flags.
class DealCheckItem : public AutoLabel {
public:
    DealCheckItem(PopupMenu* popup, int32_t dealTypeRow);
    ~DealCheckItem() override;
    void draw() override;
    CheckBox* checkBox() const { return box_; }

private:
    int32_t row_;
    CheckBox* box_ = nullptr; // a child, which the row owns
    PictureRef icon_;
    bool iconTaken_ = false;
};

class DealListPopup : public PopupMenu, public Service<DealListPopup> {
public:
    DealListPopup();
    ~DealListPopup() override;
    void fill() override;
    void onChoice(int row) override;
};

class ViewDealsPopup : public PopupMenu, public Service<ViewDealsPopup>, public Listener {
public:
    ViewDealsPopup();
    ~ViewDealsPopup() override;
    void fill() override;
    void onChoice(int row) override;
    void notify(Observable* source, int code) override;
};

class LevelSelectPopup : public PopupMenu, public Service<LevelSelectPopup> {
public:
    LevelSelectPopup();
    ~LevelSelectPopup() override;
    void fill() override;
    void onChoice(int row) override;
};

class MemberTypePopup : public PopupMenu, public Service<MemberTypePopup> {
public:
    MemberTypePopup();
    ~MemberTypePopup() override;
    void fill() override;
    void onChoice(int row) override;
};

// Each opens a fresh popup (one open already stays as it is).
void showDealList();
void showViewDeals();
void showMemberType();
void showLevelSelect(const Widget* beside);
