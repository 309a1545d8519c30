// The panel of every deal dialog that shows the accounts before and after the pending deal and
// carries its accept and stop buttons.
#pragma once
#include <cstdint>
#include <string>

#include "app/buttons.h"
#include "app/observable.h"
#include "app/widget.h"
#include "world/finance_model.h"

// A bevelled button whose face shows one frame (31 rows) of a picture strip on a warm face.
class AccountButton : public ColorButton {
public:
    AccountButton(Widget* parent, const Rect& rect, const char* tooltipKey, int pictureId);
    void drawFace(int x1, int y1, int x2, int y2) override;
    // Rows of hidden lists keep their last place: only a button that shows takes a click.
    bool hitTest(const Point& p) const override;
};

class AccountsPanel : public Widget, public Listener {
public:
    enum { kAcceptId = 0, kStopId = 1 };
    static constexpr int kWidth = 500, kHeight = 130;

    AccountsPanel(Widget* dialog, const Point& topLeft);
    ~AccountsPanel() override;

    void setAccount(int32_t account);
    void setSaleTarget(int32_t account);
    void setPayFromCommon(bool on) { payFromCommon_ = on; }
    void refresh();
    void updateButtons();

    int32_t account() const { return account_; }
    int32_t saleTarget() const { return saleTarget_; }
    bool payFromCommon() const { return payFromCommon_; }
    AccountButton* acceptButton() const { return accept_; }
    AccountButton* stopButton() const { return stop_; }
    // What the check says of the pending deal now.
    PaymentRequest request() const;
    // The top of a text row: the common and the deal's account (0, 1), then the once cost, the
    // yearly cost and the sale (2 to 4), which share the band under the rule.
    int rowTop(int row) const;

    void notify(Observable* observable, int code) override;
    void onChildEvent(Widget* child, int code) override;
    void draw() override;

private:
    void drawRow(const std::string& label, const std::string& now, const std::string* after, bool warn, int y);

    std::string common_, deal_, bill_, sell_, year_, nowCol_, afterCol_;
    int32_t account_ = 0;
    int32_t saleTarget_ = 0;
    bool payFromCommon_ = false;
    // Children of the panel, which owns them.
    AccountButton* accept_ = nullptr;
    AccountButton* stop_ = nullptr;
};

// Text in its shadow colour one offset down and right, then in its colour; right-aligned to x
// when right is set.
void drawShadowedText(OgTextStyle* style, uint16_t colour, uint16_t shadow, const std::string& s, int x, int y,
                      bool right);
