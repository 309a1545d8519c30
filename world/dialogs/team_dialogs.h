// The dialogs of the anti-poaching teams (deal 1) and of the raids (deal 27): a list of the teams
// with a scroll bar; choosing a team picks it on the map, and a running team is dissolved instead
// of made. A team row also opens the team's equipment dialog.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/dialogs/deal_dialog.h"

class AntiPoachingTeam;
class TeamListDialog;

// The equipment button of a team row.
class EquipmentButton : public ColorButton {
public:
    explicit EquipmentButton(Widget* row);
    void drawFace(int x1, int y1, int x2, int y2) override;
    bool hitTest(const Point& p) const override;
};

class TeamRow : public ObjectRow {
public:
    TeamRow(Widget* list, AntiPoachingTeam* team, TeamListDialog* dialog);
    ~TeamRow() override;
    void draw() override;
    void onChildEvent(Widget* child, int code) override;
    EquipmentButton* equipmentButton() const { return equip_; }
    AntiPoachingTeam* team() const;

private:
    TeamListDialog* dialog_;
    std::string eff_, cost_, none_;
    PictureRef status_;
    EquipmentButton* equip_ = nullptr; // a child of the row, which owns it
};

class RaidRow : public ObjectRow {
public:
    RaidRow(Widget* list, MapObject* raid);
    void draw() override;

private:
    PictureRef status_;
    std::string on_, off_;
};

class TeamListDialog : public DealDialog {
public:
    enum { kListId = 5, kScrollId = 6 };
    TeamListDialog(int32_t id, int32_t objectType, int rowHeight);
    ~TeamListDialog() override;

    void onChildEvent(Widget* child, int code) override;
    void update() override;
    void markSelectionChanged() { selectionChanged_ = true; }
    bool selectionChanged() const { return selectionChanged_; }
    ListBox* list() const { return list_; }
    ScrollBar* scrollBar() const { return scroll_; }
    MapObject* selectedObject() const;

protected:
    void buildContent() override;
    virtual Widget* makeRow(MapObject* object) = 0;
    virtual int& rememberedRow() = 0;

    int32_t objectType_;
    int rowHeight_;
    bool selectionChanged_ = false;
    bool showsTeamCells_ = false;
    // Children of the dialog, which owns them; the rows belong to the list.
    ListBox* list_ = nullptr;
    ScrollBar* scroll_ = nullptr;
    std::vector<Widget*> rows_;
};

class TeamDialog : public TeamListDialog {
public:
    TeamDialog();
    // The row the team list shows selected between openings.
    static int& remembered();

protected:
    void buildContent() override;
    Widget* makeRow(MapObject* object) override;
    int& rememberedRow() override { return remembered(); }
};

class RaidDialog : public TeamListDialog {
public:
    RaidDialog();
    static int& remembered();

protected:
    Widget* makeRow(MapObject* object) override;
    int& rememberedRow() override { return remembered(); }
};
