// The client's event hook on the engine's actors: a walk planned backwards plays backwards, a slide
// moves the actor on, a depth event and a frame timer reach their objects. Without them the
// scenes' turns walk the wrong way and their slides never happen.
#include "scenes/engine/tests/motion_support.h"
#include "scenes/games/gsys_base.h"

using namespace playlets;
using namespace enginetest;

namespace {

class ClientHook : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        EngineEventHook = ClientEventHandler;
    }
    Actor* walker(int step) { return stageWalker(step); }
    void walkTo(Actor* a, int32_t x, int slide) {
        WalkPlan p;
        p.targetX = x;
        p.targetPicture = 1;
        p.cycle = {11};
        p.slide = slide;
        TaskQueue* q = RunningQueues.Add(a->PlanWalk(p));
        q->Execute();
        for (int i = 0; i < 80 && RunningQueues.Count(); ++i) tick();
    }
};

TEST_F(ClientHook, AReversedWalkPlaysBackwardsAndASlideArrives) {
    const struct {
        int step, slide;
        const char* what;
    } cases[] = {{-20, 0, "a cycle that walks away, played backwards"}, {20, 1, "a walk with the remainder slid"}};
    for (const auto& c : cases) {
        scene_.reset();
        Actor* a = walker(c.step);
        walkTo(a, 130, c.slide);
        EXPECT_EQ(RunningQueues.Count(), 0u) << c.what;
        EXPECT_NEAR(a->x, 130, c.slide ? 2 : 20) << c.what;
        EXPECT_GT(a->x, 100) << c.what;
        EXPECT_EQ(a->flags & Actor::kBackwards, 0) << c.what << ": the plan ends forward again";
        EXPECT_EQ(a->slideDx, 0) << c.what;
    }
}

TEST_F(ClientHook, DepthEventsAndFrameTimersReachTheirObjects) {
    Actor* a = walker(20);
    SendEngineEvent(std::make_unique<GameMessage>(12, kEventSetDepth, 0, 0, 77, 0));
    EXPECT_EQ(a->depth, 77);
    // A timer of two events 4242 sets the depth to 5.
    FrameTimer* t = FrameTimers.Add(std::make_unique<FrameTimer>(GameMessage(12, kEventSetDepth, 0, 0, 5, 0), 2, 4242, true, 0));
    t->Start(-1);
    SendEngineEvent(std::make_unique<GameMessage>(0, 4242, 0, 0, 0, 0));
    EXPECT_EQ(a->depth, 77);
    SendEngineEvent(std::make_unique<GameMessage>(0, 4242, 0, 0, 0, 0));
    EXPECT_EQ(a->depth, 5);
}

} // namespace
