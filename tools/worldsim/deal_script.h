// Scripted players for the headless driver: each one takes its deals through the same dispatch
// as the deal dialogs (select, mark or pick, costs, the accounts' check, payment, start), once a
// year, and answers the questions about missing money as a player at the screen would.
#pragma once
#include <cstdint>
#include <string>

enum class DealPlan {
    None,   // the player does nothing
    Medium, // reserves where the leopards live, teams on the hardest-hunted leopard cells, their
            // equipment renewed, education in the villages among the leopards
    Waste,  // fodder on farmland, raids, fire measures, the genetic programme, ecotourism and
            // education everywhere: money spent where it helps the leopards least
    Good,   // the medium plan, and the money to keep it going: membership programmes, an
            // application to a donor for each purpose account every year, the fire team and the
            // breeding programme in time, and yes to every emergency call and offer
};

bool parseDealPlan(const std::string& name, DealPlan& plan);
const char* dealPlanName(DealPlan plan);

class DealScript {
public:
    explicit DealScript(DealPlan plan) : plan_(plan) {}
    // Once a game day, after the session's tick.
    void day();
    int32_t accepted() const { return accepted_; }
    int32_t refused() const { return refused_; }

    // One deal as the dialogs take it: the selection's set-up marks cells or picks objects; true
    // when the accounts could pay and the deal started.
    bool take(int32_t id, void (*setUp)(void* context), void* context);

private:
    void yearly(int32_t year);
    void medium(int32_t year);
    void waste(int32_t year);
    void good(int32_t year);
    void answerEvents();

    DealPlan plan_;
    int32_t lastYear_ = -1;
    int32_t accepted_ = 0;
    int32_t refused_ = 0;
};
