// The talks on scenes 168, 448 and 468 made in memory, with talk files written by the tests.
#include <set>

#include "scenes/games/talks.h"
#include "talks_fixture.h"

using namespace talktest;
using namespace playlets;

namespace {

// A talk with every kind of ending. a_hello leads to the second section and a_back returns from
// it; a_yes wins; a_no names END; a_bye has no target, which counts as END; a_rude names "lost",
// which is no section, and so ends the talk as well.
const char* const kQuillo =
    "[start]\nq=q_start\na1=a_hello, second\na2=a_bye\na3=a_rude, lost\n"
    "[second]\nq=q_second\na1=a_yes, win\na2=a_no, END\na3=a_back, start\n";

// Three small scenes, one for each partner, and helpers that play a talk through the messages the
// scene receives. A test writes its talk file first, then starts a visit, since the file is read
// for the visit.
class Talks : public SceneFixture {
protected:
    void SetUp() override {
        // Comes first because CurrentProject, which takes the scenes below, is not made here.
        SceneFixture::SetUp();
        addTemplate({{494, {24, 24}}, {495, {24, 24}}, {496, {24, 24}}});
        auto q = emptyScene(168);
        // In the scene 168 the partner is object 54. Its movement 169 is the one that loops while
        // it talks, and 149 is the one it plays when the talk is over; the tests below check both
        // ids.
        q->AdoptObject(figure(54, 150, {149, 152, 170, 171, 169}), true);
        // The project owns the scene from here and q is empty, so everything has to be adopted
        // before this line.
        CurrentProject->AddEntry(std::move(q));
        auto y = emptyScene(448);
        y->AdoptObject(figure(450, 465, {451, 454, 455, 456, 467}), true);
        CurrentProject->AddEntry(std::move(y));
        auto o = emptyScene(468);
        o->AdoptObject(figure(469, 477, {470, 471, 472, 474, 475}), true);
        // The object that the g9 node brings into view; it starts at 30, 30.
        addStatic(*o, 73, 30, 30);
        CurrentProject->AddEntry(std::move(o));
    }

    // The cast is unchecked: scene_ must already hold a CTalks, made by visit() or by the test
    // itself.
    CTalks& talks() { return static_cast<CTalks&>(*scene_); }
    CTalkWin& win() { return talks().window(); }

    // The scene of a partner started and past its warm-up.
    void visit(uint16_t scene, int32_t process) {
        // The scene object is kept for later visits in the same test, so those also show that
        // start() clears what the visit before left behind.
        if (!scene_) scene_ = std::make_unique<CTalks>();
        talks().selectScene(scene);
        scene_->start(process);
        // The first two pulses are held by the warm-up; on the third the partner begins to talk.
        loops(3);
    }
    // The shown answer of that text key, -1 when it is not shown.
    int shown(const std::string& key) {
        for (int i = 0; i < win().answerCount(); ++i)
            if (win().answerLines(i).size() && win().answerLines(i)[0].rfind(key, 0) == 0) return i;
        return -1;
    }
    void answer(const std::string& key) {
        // The place has to be looked up for each answer, as the answers are shuffled. A failed
        // ASSERT leaves only this helper and the test goes on, which is why the caller's own
        // checks still run.
        const int i = shown(key);
        ASSERT_GE(i, 0) << key;
        const CRect& r = win().answerRect(i);
        send(MSG_MOUSE_MOVE, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        send(MSG_LEFT_BUTTON, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

// Reading the talk file: keys and targets, sections without a question, the limits.
TEST_F(Talks, TalkFileForms) {
    std::string many = "[n]\nq=q\n";
    // Twelve answers, two more than a node keeps.
    for (int i = 1; i <= 12; ++i) many += join("a", i, "=") + join("k", i, ",t\n");
    std::string sections;
    // Fifty-two sections, three more than are read.
    for (int i = 1; i <= 52; ++i) sections += join("[s", i, "]\nq=q\n");
    struct Case {
        const char* what;
        std::string file;
        int nodes;
        std::vector<std::pair<std::string, std::string>> answersOfFirst;
    } cases[] = {
        {"key and target", "[a]\nq=q\na1=k1,t1\n", 1, {{"k1", "t1"}}},
        {"key alone ends", "[a]\nq=q\na1=k1\n", 1, {{"k1", "END"}}},
        {"blank without comma", "[a]\nq=q\na1=k1 t1\n", 1, {{"k1", "END"}}},
        {"blanks around", "[a]\nq=q\na1= k1 ,  t1 \n", 1, {{"k1", "t1"}}},
        {"read until the first gap", "[a]\nq=q\na1=k1,x\na2=k2,y\na4=k4,z\n", 1, {{"k1", "x"}, {"k2", "y"}}},
        {"ten answers at most", many, 1, {}},
        {"49 nodes at most", sections, 49, {}},
    };
    // The value is split at the comma and the key ends at a blank: "k1 t1" gives the key k1 with
    // the target END, while " k1 ,  t1 " gives k1 and t1. Reading stops at the first missing
    // number, so with a1, a2 and a4 only two answers remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("t.ini", c.file);
        CTalkWin w;
        // The box comes before the file because loading already shows the first node and places
        // its answers.
        w.setBox(0, 0, 1000, 700);
        w.loadScheme((folder_ / "Playlets" / "t.ini").string());
        EXPECT_EQ(w.nodeCount(), c.nodes);
        // Nodes are counted from 1.
        const CTalkNode* n = w.node(1);
        ASSERT_NE(n, nullptr);
        // This case is about limits alone: of 12 written answers the node keeps 10, and the window
        // shows 5 of them.
        if (c.file == many) {
            EXPECT_EQ(n->answerCount(), 10);
            EXPECT_EQ(w.answerCount(), 5); // five are shown
            continue;
        }
        // An empty list means the answers are not compared; the case of the 49 nodes ends with its
        // count.
        if (c.answersOfFirst.empty()) continue;
        ASSERT_EQ(n->answerCount(), int(c.answersOfFirst.size()));
        for (int i = 0; i < n->answerCount(); ++i) {
            EXPECT_EQ(n->answer(i)->text, c.answersOfFirst[size_t(i)].first);
            EXPECT_EQ(n->answer(i)->target, c.answersOfFirst[size_t(i)].second);
        }
        EXPECT_EQ(n->answer(n->answerCount()), nullptr);
    }
}

// The section b is counted as a node, but without a question its answer a1 is dropped. An answer
// that points to b ends the talk, and the window's result is then the name "b" instead of a move
// to node 2.
TEST_F(Talks, SectionWithoutQuestionHasNoAnswersAndCannotBeReached) {
    writeFile("t.ini", "[a]\nq=q\na1=k1,b\n[b]\na1=k2,a\n");
    CTalkWin w;
    w.setBox(0, 0, 1000, 700);
    w.loadScheme((folder_ / "Playlets" / "t.ini").string());
    ASSERT_EQ(w.nodeCount(), 2);
    EXPECT_FALSE(w.node(2)->hasQuestion());
    EXPECT_EQ(w.node(2)->answerCount(), 0);
    // pressAnswer takes no position and acts on the answer hovered last, so the hover must come
    // first.
    w.hover((w.answerRect(0).left + w.answerRect(0).right) / 2, w.answerRect(0).top + 1);
    ASSERT_TRUE(w.pressAnswer());
    EXPECT_TRUE(w.finished());
    EXPECT_STREQ(w.result(), "b");
}

// Each way out of a talk and its result.
TEST_F(Talks, EndingsAndResults) {
    writeFile("talk_qul.ini", kQuillo);
    struct Case {
        // The last case goes through the start twice, which shows that a node can be visited again
        // and its answers still work.
        std::vector<std::string> answers;
        int32_t result;
    } cases[] = {
        {{"a_hello", "a_yes"}, 1},
        {{"a_hello", "a_no"}, 0},
        {{"a_bye"}, 0},
        {{"a_rude"}, 0},
        {{"a_hello", "a_back", "a_hello", "a_yes"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.back());
        visit(168, 10);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // Checked before every answer, so a talk that ends one step too early is noticed at
            // that step.
            EXPECT_EQ(scene_->requestedProcess(), 0);
            answer(c.answers[i]);
        }
        EXPECT_EQ(scene_->requestedProcess(), 1);
        EXPECT_EQ(scene_->result(), c.result);
        EXPECT_EQ(win().result(), nullptr); // freed with the finish
        // The same scene is started again by the next case and has to be stopped first.
        scene_->stop();
    }
}

// A node counts as winning when one of its answers leads to "win". The sound comes on entering it,
// before that answer is given: a_go opens node 2 and is heard at once.
TEST_F(Talks, WinningNodePlaysItsSoundAndTargetsMatchExactly) {
    writeFile("talk_qul.ini", "[start]\nq=q1\na1=a_on, Second\na2=a_go, second\n[second]\nq=q2\na1=a_yes, win\n");
    visit(168, 10);
    EXPECT_EQ(plays()["Talk_win.wav"], 0);
    answer("a_go");
    EXPECT_EQ(win().currentNode(), 2);
    EXPECT_EQ(plays()["Talk_win.wav"], 1);
    scene_->stop();
    visit(168, 10);
    answer("a_on"); // "Second" names no section: the talk ends with it
    EXPECT_EQ(scene_->requestedProcess(), 1);
    EXPECT_EQ(scene_->result(), 0);
}

TEST_F(Talks, AnswerOrderIsShuffledBetweenVisits) {
    writeFile("talk_qul.ini", "[start]\nq=q\na1=k0,a\na2=k1,b\na3=k2,c\na4=k3,d\na5=k4,e\n");
    // Holds the distinct orders. One visit may repeat the order of another, so the test asks only
    // that the eight are not all alike.
    std::set<std::array<int32_t, 5>> orders;
    for (int v = 0; v < 8; ++v) {
        visit(168, 10);
        std::array<int32_t, 5> o = win().order();
        std::array<int32_t, 5> sorted = o;
        std::sort(sorted.begin(), sorted.end());
        // Sorted, the order must be 0 to 4 again: no answer is lost and none is shown twice.
        EXPECT_EQ(sorted, (std::array<int32_t, 5>{0, 1, 2, 3, 4}));
        // order() gives the file's index for each place: if it begins with 2, the answer k2 is
        // shown at place 0.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown(join("k", o[size_t(i)])), i);
        orders.insert(o);
        scene_->stop();
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(Talks, CornerButtonLeavesWithNoWin) {
    writeFile("talk_qul.ini", kQuillo);
    visit(168, 10);
    // A point 30 pixels in from the right and bottom edges lies on the corner button. The press
    // only marks the button; the release decides, and it must fall on the button too.
    const int32_t cx = win().right() - 30, cy = win().bottom() - 30;
    send(MSG_LEFT_BUTTON, cx, cy);
    EXPECT_TRUE(win().cornerPressed());
    send(MSG_LEFT_BUTTON_UP, cx + 200, cy); // let go elsewhere: nothing
    EXPECT_FALSE(win().cornerPressed());
    EXPECT_EQ(scene_->requestedProcess(), 0);
    send(MSG_LEFT_BUTTON, cx, cy);
    send(MSG_LEFT_BUTTON_UP, cx, cy);
    EXPECT_EQ(scene_->requestedProcess(), 1);
    EXPECT_EQ(scene_->result(), 0);
}

TEST_F(Talks, EscapeLeavesWithNoWin) {
    writeFile("talk_qul.ini", kQuillo);
    visit(168, 10);
    answer("a_hello");
    // Escape is sent while the winning node is open, and the result is still 0: only the answer
    // itself wins.
    send(MSG_ESC);
    EXPECT_EQ(scene_->requestedProcess(), 1);
    EXPECT_EQ(scene_->result(), 0);
}

// No talk file is written for the scene 448. The window then has no nodes and no answers, only one
// greeting line, and a press elsewhere does nothing, so the corner button is used to leave.
TEST_F(Talks, MissingFileGreetsAndCanBeClosed) {
    visit(448, 11);
    EXPECT_EQ(win().nodeCount(), 0);
    ASSERT_EQ(win().questionLines().size(), 1u);
    EXPECT_EQ(win().questionLines()[0].substr(0, 2), "Hi");
    EXPECT_EQ(win().answerCount(), 0);
    send(MSG_LEFT_BUTTON, 100, 100);
    EXPECT_EQ(scene_->requestedProcess(), 0);
    send(MSG_LEFT_BUTTON, win().right() - 30, win().bottom() - 30);
    send(MSG_LEFT_BUTTON_UP, win().right() - 30, win().bottom() - 30);
    EXPECT_EQ(scene_->requestedProcess(), 1);
}

// The partner turns, talks for 48 pulses, then goes back to its own movements; an answer while it
// still talks keeps it talking for another 48.
TEST_F(Talks, PartnerTalksAndReturnsToItsChain) {
    writeFile("talk_qul.ini", kQuillo);
    // Started without visit(), whose three pulses would skip the turn that is checked here.
    scene_ = std::make_unique<CTalks>();
    talks().selectScene(168);
    scene_->start(10);
    Actor* a = gsys_->findActor(54, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 518);
    EXPECT_EQ(a->y, 329);
    EXPECT_EQ(a->depth, 100);
    EXPECT_EQ(talks().partnerObject()->state(), kAutoTurning);
    EXPECT_EQ(plays()["Qul_bkg.wav"], 1);
    send(LOOP);
    send(LOOP);
    EXPECT_EQ(talks().partnerObject()->state(), kAutoTurning); // the warm-up holds the scene
    send(LOOP);
    EXPECT_EQ(talks().partnerObject()->state(), kAutoTalking);
    ASSERT_NE(a->movement, nullptr);
    EXPECT_EQ(a->movement->id, 169);
    EXPECT_EQ(a->loop, 1);
    loops(30);
    answer("a_hello");
    // The answer sets the countdown back to its full 48, although 30 pulses of talk have already
    // gone by.
    EXPECT_EQ(talks().talkCountdown(), CTalks::kTalkPulses);
    EXPECT_EQ(talks().partnerObject()->state(), kAutoTalking);
    // With the countdown at 48 after the answer, 46 pulses leave the partner talking and the 47th
    // turns it to ending.
    loops(CTalks::kTalkPulses - 2);
    EXPECT_EQ(talks().partnerObject()->state(), kAutoTalking);
    loops(1);
    EXPECT_EQ(talks().partnerObject()->state(), kAutoEnding);
    EXPECT_EQ(a->loop, 0);
    // The first movement's previous one (149) is played, then the chain starts again.
    ASSERT_NE(a->movement, nullptr);
    EXPECT_EQ(a->movement->id, 149);
    int pulses = 0;
    while (talks().partnerObject()->state() == kAutoEnding && pulses < 20) loops(1), ++pulses;
    // The wait is bounded, so a partner that never finishes fails the test instead of hanging it.
    EXPECT_LT(pulses, 20);
    // The states 2 and 3 are those of a partner on its own chain of movements.
    EXPECT_TRUE(talks().partnerObject()->state() == 2 || talks().partnerObject()->state() == 3);
}

// A talk that runs out while the partner still turns toward the player is held until the turn is
// over, then ends: the partner stops its talking loop and goes back to its own movements.
TEST_F(Talks, ATalkThatRunsOutWhileThePartnerTurnsEndsAfterTheTurn) {
    writeFile("talk_qul.ini", kQuillo);
    visit(168, 10);
    Actor* a = gsys_->findActor(54, 0);
    ASSERT_NE(a, nullptr);
    // Reads the state anew at each call, since the loops below change it between calls.
    auto onItsChain = [&] {
        const int32_t s = talks().partnerObject()->state();
        return s == 2 || s == 3;
    };
    int pulses = 0;
    while (!(onItsChain() && a->Running() && a->movement) && pulses < 400) loops(1), ++pulses;
    // The turn can only be held up by a movement that is still running, so the test needs one
    // here.
    ASSERT_TRUE(onItsChain() && a->Running()) << "back on its chain, in the middle of a movement";
    // A movement that outlasts the talk: the turn toward the player waits for its end.
    for (size_t i = 0; i < a->movement->FrameCount(); ++i) a->movement->Frame(i)->wait = 30;
    // The frame on show has its own countdown already running; changing the waits alone would not
    // lengthen it.
    a->movement->CurrentFrame()->countdown = 30;
    answer("a_hello");
    ASSERT_EQ(talks().partnerObject()->state(), kAutoTurning);
    // 50 pulses, two more than the talk lasts: without the hold the countdown would have reached 0
    // by now.
    loops(CTalks::kTalkPulses + 2);
    ASSERT_EQ(talks().partnerObject()->state(), kAutoTurning) << "the turn outlasts the talk";
    EXPECT_GT(talks().talkCountdown(), 0) << "the talk's end waits for the turn";
    pulses = 0;
    while (!onItsChain() && pulses < 400) loops(1), ++pulses;
    EXPECT_TRUE(onItsChain()) << "the partner talked, then went back to its movements";
    EXPECT_EQ(talks().talkCountdown(), 0);
    EXPECT_EQ(a->loop, 0);
    // The end of the partner's talking is not the end of the visit; the player can still answer.
    EXPECT_EQ(scene_->requestedProcess(), 0);
}

TEST_F(Talks, G9ShowsItsObjectForTheRestOfTheVisit) {
    writeFile("talk_osn.ini", "[start]\nq=q\na1=a_go, g9\n[g9]\nq=q9\na1=a_back, start\n");
    visit(468, 12);
    ImageObject* o = gsys_->findStaticObject(73, 0);
    ASSERT_NE(o, nullptr);
    loops(2);
    // Until the g9 node is reached, the scene keeps the object far outside the screen.
    EXPECT_EQ(o->x, -10000);
    answer("a_go");
    loops(1);
    EXPECT_TRUE(talks().g9());
    EXPECT_EQ(o->x, 543);
    EXPECT_EQ(o->y, 489);
    EXPECT_EQ(o->depth, 200);
    answer("a_back");
    // The position is spoilt on purpose: the scene puts the object back on the next pulse, even
    // though the talk has returned to the start node.
    o->x = 0;
    loops(1);
    EXPECT_EQ(o->x, 543);
    scene_->stop();
    visit(468, 12);
    // The flag lasts for one visit; the same scene object begins the next one without it.
    EXPECT_FALSE(talks().g9());
}

TEST_F(Talks, UnknownSceneTalksWithTheFirstPartner) {
    EXPECT_EQ(CTalks::partnerOf(448), 1);
    EXPECT_EQ(CTalks::partnerOf(55), -1);
    writeFile("talk_qul.ini", kQuillo);
    scene_ = std::make_unique<CTalks>();
    talks().selectScene(999); // not in the list: the scene stays on 168
    scene_->start(10);
    // Partner 0's file is the one just written, so its question shows that the scene was still
    // 168.
    EXPECT_EQ(win().node(1)->question(), "q_start");
}

// The window's title is cut at its 255 characters; a shorter one and none are kept as given.
TEST_F(Talks, SpeechWindowTitleIsCutAtItsLimit) {
    CSpeechWin w;
    const struct {
        // The lengths lie on both sides of the limit, 254, 255 and 256, with an empty title and a
        // very long one.
        size_t given, kept;
    } cases[] = {{0, 0}, {254, 254}, {255, 255}, {256, 255}, {4000, 255}};
    for (const auto& c : cases) {
        const std::string title(c.given, 't');
        w.setTitle(0, title.c_str());
        EXPECT_EQ(w.title(), std::string(c.kept, 't')) << c.given;
    }
    // Null comes after the title of 255 characters, so it also shows that the old title is
    // removed.
    w.setTitle(0, nullptr);
    EXPECT_TRUE(w.title().empty());
}

// The window's geometry from the font heights (16 for every style here).
TEST_F(Talks, SpeechWindowLayout) {
    CSpeechWin w;
    w.setBox(730, 37, 1005, 561);
    w.loadText("q");
    EXPECT_EQ(w.questionHeight(), 16 * 3 / 2 + 8);
    for (const char* a : {"a", "b", "c"}) EXPECT_TRUE(w.addVariant(a));
    w.layout();
    // Three answers of 40 pixels and 16 above them make 136. The box is 561 - 37 = 524 high, and
    // the rest is halved to centre the window: e = (524 - 32 - 136) / 2 = 178.
    const int32_t answers = 16 + 3 * 40, e = (524 - 32 - answers) / 2;
    // In numbers, the window runs from 215 to 455, the question from 247 to 279 and the first
    // answer from 295 to 335; the sides are 20 pixels inside the box.
    EXPECT_EQ(w.top(), 37 + e);
    EXPECT_EQ(w.bottom(), 37 + e + 32 + answers + 72);
    EXPECT_EQ(w.questionRect(), (CRect{750, 37 + e + 32, 985, 37 + e + 64}));
    EXPECT_EQ(w.answerRect(0), (CRect{750, 16 + e + 32 + 37 + 32, 985, 56 + e + 32 + 37 + 32}));
    EXPECT_EQ(w.answerRect(2).top, w.answerRect(1).bottom);
    // hover returns the place counted from 1, and 0 for no answer. The top row belongs to an
    // answer and its bottom row does not, hence the - 1 in the next check.
    EXPECT_EQ(w.hover(800, w.answerRect(0).top), 1);
    EXPECT_EQ(w.hover(800, w.answerRect(2).bottom - 1), 3);
    EXPECT_EQ(w.hover(800, w.top()), 0);
    // d and e are taken as the fourth and fifth, then f is refused. The count below is needed as
    // well, since the chain would also be false if d were refused.
    EXPECT_FALSE(w.addVariant("d") && w.addVariant("e") && w.addVariant("f")); // a sixth is refused
    EXPECT_EQ(w.answerCount(), 5);
    w.loadText("");
    ASSERT_EQ(w.questionLines().size(), 1u);
    EXPECT_EQ(w.questionLines()[0].substr(0, 2), "Hi");
}

// The window and its pictures drawn into the screen: the body colour inside, the frame lines.
TEST_F(Talks, WindowIsDrawnIntoTheScreen) {
    writeFile("talk_qul.ini", kQuillo);
    visit(168, 10);
    loops(1);
    int w = 0, h = 0;
    const uint16_t* px = ogSurfacePixels(surface_, &w, &h);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; };
    // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFFE0BF becomes 0xF800 + 0x0700 +
    // 0x17 = 0xFF17. Close colours can meet in one value; 0xFFE1BF gives 0xFF17 too.
    auto rgb565 = [](uint32_t c) { return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F)); };
    EXPECT_EQ(at(win().left() + 10, win().bottom() - 10), rgb565(0xFFE0BF));
    EXPECT_EQ(at(win().left(), win().bottom() - 10), rgb565(0x874B01));
    EXPECT_EQ(at(win().left() + 1, win().bottom() - 10), rgb565(0xFFE1BF));
    EXPECT_EQ(at(win().left() + 10, win().top() + 40), rgb565(0xFFE8C0));
}

} // namespace
