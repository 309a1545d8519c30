// The office scenes on scenes 55 and 1 made in memory, with advisers the tests set up.
#include "scenes/games/office_scenes.h"
#include "talks_fixture.h"
#include "interfaces/employee.h"

using namespace talktest;
using namespace playlets;

namespace {

// An adviser whose state the tests set directly. A mode that arrives through setWorkMode is also
// added to modes, while a test that writes mode itself leaves no entry, so modes shows just what
// the scene asked for.
class TestAdviser : public Employee {
public:
    void setWorkMode(int32_t m) override {
        mode = m;
        modes.push_back(m);
    }
    int32_t value() const override { return 0; }
    int32_t workMode() const override { return mode; }
    int32_t salary() const override { return 1200; }
    const std::string& description() const override { return description_; }
    const std::string& greeting() const override { return greeting_; }
    std::string problemText() override { return "problem"; }
    // The range test comes first, so a negative index is refused before the cast would turn it
    // into a huge one.
    bool adviceCheck(int32_t i) override { return i >= 0 && i < 5 && checks[size_t(i)]; }
    const AdviceEntry* adviceItem(int32_t i) const override { return i >= 0 && i < 5 ? &items[size_t(i)] : nullptr; }
    void adviceAction(int32_t) override {}

    int32_t mode = 2;
    std::vector<int32_t> modes;
    std::array<bool, 5> checks{};
    std::array<AdviceEntry, 5> items;
    std::string description_ = "description", greeting_ = "greeting";
};

// Builds scenes 55 and 1 with four figures each, in employee order: employees 0 to 3 stand in
// scene 55 and 4 to 7 in scene 1. An employee's number is not its adviser's: employees 0, 1 and 2
// belong to advisers 6, 5 and 4.
class Office : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::vector<std::pair<uint16_t, CPoint>> extra;
        for (uint16_t id = 486; id <= 493; ++id) extra.push_back({id, {24, 24}});
        extra.push_back({110, {320, 170}});
        extra.push_back({111, {120, 20}});
        extra.push_back({112, {60, 30}});
        extra.push_back({113, {20, 20}});
        extra.push_back({114, {20, 20}});
        extra.push_back({115, {10, 10}});
        extra.push_back({116, {10, 10}});
        // Four card pictures for each of the eight employees: the first two are large portraits,
        // the last two small ones.
        for (int e = 0; e < 8; ++e) {
            const EmployeeData& d = COffice::employeeData(e);
            for (int k = 0; k < 4; ++k) extra.push_back({d.card[k], k < 2 ? CPoint{110, 150} : CPoint{50, 50}});
        }
        addTemplate(extra);
        auto finance = emptyScene(55);
        finance->AdoptObject(figure(4, 8, {5, 58, 59, 60, 72}), true);
        finance->AdoptObject(figure(62, 68, {63, 66, 70}), true);
        finance->AdoptObject(figure(81, 89, {82, 83, 84, 85, 86, 91}), true);
        finance->AdoptObject(figure(98, 107, {99, 100, 101, 109}), true);
        CurrentProject->AddEntry(std::move(finance));
        auto leopards = emptyScene(1);
        leopards->AdoptObject(figure(47, 51, {48, 53}), true);
        leopards->AdoptObject(figure(27, 41, {28, 29, 30, 31, 45}), true);
        leopards->AdoptObject(figure(9, 25, {10, 11, 12, 13, 34}), true);
        leopards->AdoptObject(figure(2, 57, {3, 6, 7, 16}), true);
        CurrentProject->AddEntry(std::move(leopards));
        // The server gets the addresses in array order, so advisers_[5] is adviser 5. The array
        // has a fixed size, so the pointers stay valid while the fixture lives.
        for (TestAdviser& a : advisers_) server_.advisers.push_back(&a);
        for (int j = 0; j < 5; ++j)
            for (TestAdviser& a : advisers_) a.items[size_t(j)].text = join("answer", j);
    }

    COffice& office() { return static_cast<COffice&>(*scene_); }
    // Reuses the scene object if there is one, so a test that visits twice must stop the scene in
    // between. The three pulses at the end get it past its warm-up, during which a click would not
    // reach the handler as a click.
    void visit(uint16_t scene, int32_t process) {
        if (!scene_) scene_ = std::make_unique<COffice>();
        office().selectScene(scene);
        scene_->start(process);
        loops(3);
    }
    // Clicks the figure of an employee (its hot spot is at the feet; the pose is 20 x 10).
    void clickFigure(int employee) {
        const EmployeeData& d = COffice::employeeData(employee);
        // Five pixels above the feet is the middle of a pose 10 high.
        click(d.x, d.y - 5);
    }
    // Here i is the row in the window, not the adviser's own answer index; the two differ once a
    // check has left an answer out.
    void pickAnswer(int i) {
        const CRect& r = office().window().answerRect(i);
        click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    std::array<TestAdviser, 8> advisers_;
};

TEST_F(Office, AnswerCarriesAdviserAndItsAnswerIndex) {
    // Checks 0, 2 and 3 pass, so the window's rows 0, 1 and 2 hold answers 0, 2 and 3.
    advisers_[5].checks = {true, false, true, true, false};
    visit(55, 3);
    clickFigure(1); // adviser 5
    EXPECT_EQ(office().active(), 2);
    // The window opens some pulses after the click. The limit of 20 makes a window that fails to
    // open end in a failed check instead of an endless loop.
    for (int i = 0; i < 20 && !office().window().shown(); ++i) loops(1);
    ASSERT_TRUE(office().window().shown());
    EXPECT_EQ(office().window().questionLines()[0].substr(0, 7), "problem");
    EXPECT_EQ(office().window().title(), "description");
    ASSERT_EQ(office().window().answerCount(), 3);
    EXPECT_EQ(office().window().answerLines(1)[0].substr(0, 7), "answer2");
    pickAnswer(1);
    EXPECT_EQ(scene_->requestedProcess(), 1);
    // The adviser is in the high byte and its own answer index in the low one: 5 * 256 + 2 =
    // 0x502. Row 1 was picked, but the result carries 2.
    EXPECT_EQ(scene_->result(), 0x502);
}

// One Escape does one thing: the first ends the talk and requests no process, the second leaves
// with result -1.
TEST_F(Office, EscapeClosesTheTalkThenLeaves) {
    visit(55, 3);
    clickFigure(0);
    for (int i = 0; i < 20 && !office().window().shown(); ++i) loops(1);
    EXPECT_TRUE(office().window().shown());
    send(MSG_ESC);
    EXPECT_EQ(scene_->requestedProcess(), 0);
    EXPECT_EQ(office().active(), 0);
    EXPECT_FALSE(office().window().shown());
    // The talk is already over for the scene, while the figure still plays its ending.
    EXPECT_EQ(office().employee(0)->state(), kAutoEnding);
    send(MSG_ESC);
    EXPECT_EQ(scene_->requestedProcess(), 1);
    EXPECT_EQ(scene_->result(), -1);
}

TEST_F(Office, ExitRegionLeavesOnlyWhenNobodyTalks) {
    struct Case {
        uint16_t scene;
        int32_t process, employee, x, y;
    } cases[] = {{55, 3, 3, 40, 200}, {1, 2, 4, 400, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        visit(c.scene, c.process);
        EXPECT_EQ(office().firstEmployee(), c.scene == 55 ? 0 : 4);
        clickFigure(c.employee);
        ASSERT_NE(office().active(), 0);
        click(c.x, c.y);
        // The click on the exit region is ignored during a talk, even before the window has
        // opened.
        EXPECT_EQ(scene_->requestedProcess(), 0);
        // The corner button closes the talk; the exit then leaves.
        const CSpeechWin& w = office().window();
        // The window shows once the figure has turned to the player (after its running movement).
        for (int i = 0; i < 20 && !w.shown(); ++i) loops(1);
        ASSERT_TRUE(w.shown());
        click(w.right() - 30, w.bottom() - 30);
        EXPECT_EQ(office().active(), 0);
        click(c.x, c.y);
        EXPECT_EQ(scene_->requestedProcess(), 1);
        EXPECT_EQ(scene_->result(), -1);
        // The next case starts the same scene object again; the restart also clears the requested
        // process, which the next case expects to be 0.
        scene_->stop();
    }
}

TEST_F(Office, FiredAdviserIsHiddenUntilTheCardHiresItAgain) {
    // Mode 0 means fired. It is written directly, so it does not appear in modes.
    advisers_[4].mode = 0; // employee 2
    visit(55, 3);
    Actor* a = gsys_->findActor(81, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->Visible());
    clickFigure(2);
    // A hidden figure takes no clicks, so no talk starts.
    EXPECT_EQ(office().active(), 0);
    // Small portraits of the others, in order, while employee 0 is selected: 1, 2, 3.
    click(345, 655);
    EXPECT_EQ(office().card().selected(), 2);
    EXPECT_EQ(office().card().portrait(2, 1), office().card().largePortrait()); // the fired portrait
    click(195, 695); // solver
    EXPECT_EQ(advisers_[4].mode, 1);
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(a->x, 612);
    // A further pulse must not hide the rehired figure again.
    loops(1);
    EXPECT_TRUE(a->Visible());
    click(145, 695); // fired again
    EXPECT_EQ(advisers_[4].mode, 0);
    EXPECT_FALSE(a->Visible());
    office().employee(2)->setWorkMode(4); // no such mode: ignored
    // One entry for the hiring and one for the firing; mode 4 was dropped before it reached the
    // adviser.
    EXPECT_EQ(advisers_[4].modes, (std::vector<int32_t>{1, 0}));
}

// The mode places are 50 pixels apart and reach 30: a click between two sets one mode, the nearer
// (the first of two as near).
TEST_F(Office, OneClickBetweenModePlacesSetsOneMode) {
    visit(55, 3);
    const struct {
        int32_t x, mode;
    } cases[] = {{168, 0}, {172, 1}, {170, 0}, {221, 2}, {270, 2}, {272, 3}};
    for (const auto& c : cases) {
        // Emptied for each case, so a click that set two modes would show up as two entries. For
        // example, 170 is 25 from both 145 and 195, within reach of both, and gives mode 0 alone.
        advisers_[6].modes.clear();
        click(c.x, 695);
        EXPECT_EQ(advisers_[6].modes, std::vector<int32_t>{c.mode}) << c.x;
    }
}

TEST_F(Office, CardOpensClosesAndIgnoresModesWhenClosed) {
    visit(55, 3);
    COfficeBlank& card = office().card();
    ASSERT_TRUE(card.open());
    EXPECT_EQ(card.piece(0)->x, 1);
    // The card has two pieces, one for open and one for closed; the one not in use is parked far
    // off the screen.
    EXPECT_EQ(card.piece(1)->x, -1000);
    click(327, 598); // 113 closes
    EXPECT_FALSE(card.open());
    EXPECT_EQ(card.piece(1)->y, 748);
    EXPECT_EQ(card.marker()->x, -10000);
    EXPECT_EQ(card.largePortrait(), nullptr);
    // On an open card this same click sets mode 0.
    click(145, 695);
    EXPECT_TRUE(advisers_[6].modes.empty());
    click(5, 752); // 111 opens
    EXPECT_TRUE(card.open());
    // No mode was set on the way, so the adviser still has its initial mode 2, whose place is at
    // 246.
    EXPECT_EQ(card.piece(0)->y, 594);
    // The marker stands on the current mode's place (adviser, 246, 695).
    EXPECT_EQ(card.marker()->x + 10, 246);
}

TEST_F(Office, PortraitClickGreetsWithoutAnswers) {
    // With every check passing, the empty answer list must come from the greeting itself.
    advisers_[6].checks = {true, true, true, true, true};
    visit(55, 3);
    click(50, 650); // the selected employee 0's large portrait
    EXPECT_EQ(office().active(), 1);
    EXPECT_EQ(office().window().questionLines()[0].substr(0, 8), "greeting");
    EXPECT_EQ(office().window().answerCount(), 0);
    // No pulse has run since the click, so the countdown is still at its full value.
    EXPECT_EQ(office().talkCountdown(), COffice::kTalkPulses);
}

TEST_F(Office, TalkingFigureStopsAfter48PulsesButTheWindowStays) {
    visit(1, 2);
    clickFigure(6);
    Actor* a = gsys_->findActor(9, 0);
    for (int i = 0; i < 20 && !office().window().shown(); ++i) loops(1);
    // Guards the next line, which reads through the pointer.
    ASSERT_NE(a->movement, nullptr);
    EXPECT_EQ(a->movement->id, 34);
    loops(COffice::kTalkPulses);
    EXPECT_EQ(a->loop, 0);
    EXPECT_TRUE(office().window().shown());
    // Active figures count from 1 within their scene, and 0 means nobody: employee 6 is the third
    // in scene 1, where the first is 4, so 6 - 4 + 1 = 3.
    EXPECT_EQ(office().active(), 3);
}

} // namespace
