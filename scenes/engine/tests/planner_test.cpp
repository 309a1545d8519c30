// The walk planner: already there, a turn between two poses, the plan flag, the number of walk
// cycles, reversed plans and the slide.
#include "motion_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Planner : public MotionTest {
protected:
    Actor* walker(int step) { return stageWalker(step); }
    // The plan as (code, num or event, parameter) lines.
    static std::vector<std::vector<int32_t>> lines(const TaskQueue* q) {
        std::vector<std::vector<int32_t>> out;
        for (size_t i = 0; q && i < q->CommandCount(); ++i) {
            const TaskCommand* c = q->CommandAt(i);
            out.push_back(c->code == kCmdSendEvent ? std::vector<int32_t>{c->code, c->num, c->param}
                                                   : std::vector<int32_t>{c->code, c->num});
        }
        return out;
    }
    using L = std::vector<std::vector<int32_t>>;
};

TEST_F(Planner, AlreadyThereGivesAnEmptyPlan) {
    Actor* a = walker(40);
    WalkPlan p;
    p.targetX = 2;
    p.targetY = -2;
    p.targetPicture = 1;
    p.cycle = {11};
    std::unique_ptr<TaskQueue> plan = a->PlanWalk(p);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->templateId, kPlanQueueId);
    EXPECT_EQ(plan->CommandCount(), 0u);
    p.targetX = 3;
    EXPECT_NE(a->PlanWalk(p)->CommandCount(), 0u) << "three pixels off is not there";
    p.targetPicture = 9;
    EXPECT_EQ(a->PlanWalk(p), nullptr) << "a pose the actor does not have";
}

TEST_F(Planner, ATurnBetweenTwoPosesAndThePlanFlag) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    Movement* there = k.move(12, 1, 2, {{0, 0}});
    k.move(21, 2, 1, {{0, 0}});
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(0, 0, 12, 0);
    WalkPlan p;
    p.cycle = {0};
    p.targetPicture = 2;
    std::unique_ptr<TaskQueue> plan = a->PlanWalk(p);
    EXPECT_EQ(lines(plan.get()), (L{{kCmdSendEvent, kEventPlayBackwards, 0}, {kCmdStartMovement, 12}}));
    EXPECT_EQ(plan->CommandAt(1)->objectId, 12);
    EXPECT_TRUE(plan->CommandAt(1)->Waits());
    there->planFlag = 0;
    EXPECT_EQ(lines(a->PlanWalk(p).get()), (L{{kCmdSendEvent, kEventPlayBackwards, 0}})) << "never used off the cycle";
    // No movement that ends in the present pose: no plan at all.
    a->FindMovement(21)->endPicture = a->FindPicture(2);
    EXPECT_EQ(a->PlanWalk(p), nullptr);
}

TEST_F(Planner, ARemainderOverATurnAloneIsNotSlid) {
    ActorKit k;
    k.pose(1);
    k.pose(0x4001);
    k.move(12, 1, 0x4001, {{0, 0}});
    k.move(21, 0x4001, 1, {{0, 0}});
    k.move(22, 0x4001, 0x4001, {{0, 0}, {0, 0}});
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(0, 0, 12, 0);
    a->slideDx = 5;
    WalkPlan p;
    p.cycle = {0};
    p.targetPicture = 0x4001;
    p.targetX = 30;
    p.slide = 1;
    // The turn has no frames to slide over: a slide started there would never be ended.
    std::unique_ptr<TaskQueue> plan = a->PlanWalk(p);
    EXPECT_EQ(lines(plan.get()), (L{{kCmdSendEvent, kEventPlayBackwards, 0}, {kCmdStartMovement, 12}}));
    EXPECT_EQ(a->slideDx, 0);
    TaskQueue* q = RunningQueues.Add(std::move(plan));
    q->Execute();
    for (int i = 0; i < 20 && RunningQueues.Count(); ++i) tick();
    EXPECT_EQ(RunningQueues.Count(), 0u);
    EXPECT_EQ(a->PresentPose(), 0x4001);
    a->StartMovement(22, 0);
    tick(3);
    EXPECT_EQ(a->x, 0) << "what it plays next stays where it is";
}

TEST_F(Planner, TheCycleRepeatsForTheNearestEnd) {
    struct Case {
        int step, target;
        int cycles;
    };
    // A cycle of 40 pixels: 130 to go is 3 cycles (10 short) rather than 4 (30 past). A cycle
    // that walks nowhere is never repeated.
    for (const Case c : {Case{20, 130, 3}, Case{20, 150, 4}, Case{20, 10, 0}, Case{5, 33, 3}, Case{0, 130, 0}}) {
        RunningQueues.Clear();
        scene_.reset();
        Actor* a = walker(c.step);
        WalkPlan p;
        p.targetX = c.target;
        p.targetPicture = 1;
        p.cycle = {11};
        std::unique_ptr<TaskQueue> plan = a->PlanWalk(p);
        L expected{{kCmdSendEvent, kEventPlayBackwards, 0}, {kCmdStartMovement, 10}};
        for (int i = 0; i < c.cycles; ++i) expected.push_back({kCmdStartMovement, 11});
        expected.push_back({kCmdStartMovement, 12});
        EXPECT_EQ(lines(plan.get()), expected) << c.target;
    }
}

TEST_F(Planner, ACycleThatWalksAwayIsPlayedBackwards) {
    Actor* a = walker(-20);
    WalkPlan p;
    p.targetX = 130;
    p.targetPicture = 1;
    p.cycle = {11};
    std::unique_ptr<TaskQueue> plan = a->PlanWalk(p);
    EXPECT_EQ(lines(plan.get()), (L{{kCmdSendEvent, kEventPlayBackwards, 1},
                                     {kCmdStartMovement, 12},
                                     {kCmdStartMovement, 11},
                                     {kCmdStartMovement, 11},
                                     {kCmdStartMovement, 11},
                                     {kCmdStartMovement, 10},
                                     {kCmdSendEvent, kEventPlayBackwards, 0}}));
}

TEST_F(Planner, TheRemainderAsASlide) {
    Actor* a = walker(20);
    WalkPlan p;
    p.targetX = 130;
    p.targetPicture = 1;
    p.cycle = {11};
    p.slide = 1;
    std::unique_ptr<TaskQueue> plan = a->PlanWalk(p);
    // 10 pixels left over the 2 + 3 frames of 10 and the first 11: 2 pixels a frame for 5 frames,
    // ending on the end pose of the cycle's first run.
    ASSERT_GE(plan->CommandCount(), 3u);
    const TaskCommand* slide = plan->CommandAt(1);
    EXPECT_EQ((std::vector<int32_t>{slide->code, slide->num, slide->x, slide->y}),
              (std::vector<int32_t>{kCmdSendEvent, kEventSlide, 2, 0}));
    const TaskCommand* after = plan->CommandAt(4);
    EXPECT_EQ((std::vector<int32_t>{after->code, after->num}), (std::vector<int32_t>{kCmdSendEvent, kEventSlide}))
        << "the slide ends where a movement does";
    // Played out by the actor, the plan brings it near the target (the first frame of the plan is
    // shown before any tick slides it) and into its pose.
    TaskQueue* q = RunningQueues.Add(std::move(plan));
    q->Execute();
    for (int i = 0; i < 60 && RunningQueues.Count(); ++i) tick();
    EXPECT_EQ(RunningQueues.Count(), 0u);
    EXPECT_NEAR(a->x, 130, 2);
    EXPECT_GT(a->x, 120);
    EXPECT_EQ(a->PresentPose(), 1);
    EXPECT_EQ(a->slideDx, 0);
}

} // namespace

namespace {

// The older planner: one walk movement, along x, never backwards.
TEST_F(Planner, TheSingleWalkPlanner) {
    struct Case {
        const char* name;
        int step, target;
        uint16_t picture;
        int32_t slide;
        L expected; // null: the plan the current planner makes without its direction events
        bool none = false;
    };
    const Case cases[] = {
        {"three walks", 20, 130, 1, 0, {}},
        {"four walks", 20, 150, 1, 0, {}},
        {"short of one walk", 20, 10, 1, 0, {}},
        {"with a slide", 20, 130, 1, 1, {}},
        {"in the walking pose", 20, 90, 2, 0, {}},
        {"a walk away is not repeated", -20, 130, 1, 0, L{{kCmdStartMovement, 10}, {kCmdStartMovement, 12}}},
        {"already there", 20, 2, 1, 0, L{}},
        {"a pose it lacks", 20, 130, 9, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningQueues.Clear();
        scene_.reset();
        Actor* a = walker(c.step);
        std::unique_ptr<TaskQueue> plan = a->PlanSingleWalk(c.target, 0, 11, c.picture, c.slide);
        if (c.none) {
            EXPECT_EQ(plan, nullptr);
            continue;
        }
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->templateId, kPlanQueueId);
        L expected = c.expected;
        if (expected.empty() && c.target != 2) {
            WalkPlan p;
            p.targetX = c.target;
            p.targetPicture = c.picture;
            p.cycle = {11};
            p.slide = c.slide;
            expected = lines(a->PlanWalk(p).get());
            ASSERT_FALSE(expected.empty());
            ASSERT_EQ(expected.front(), (std::vector<int32_t>{kCmdSendEvent, kEventPlayBackwards, 0}));
            expected.erase(expected.begin());
        }
        EXPECT_EQ(lines(plan.get()), expected);
        for (size_t i = 0; i < plan->CommandCount(); ++i) EXPECT_EQ(plan->CommandAt(i)->objectId, 12);
    }
    Actor* a = walker(20);
    EXPECT_EQ(a->PlanSingleWalk(130, 0, 77, 1), nullptr) << "a walk it lacks";
}

} // namespace
