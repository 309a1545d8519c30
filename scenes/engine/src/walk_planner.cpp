// The walk planner: chains of movements through the actor's graph of poses into a walk cycle and
// out of it, the cycle repeated as often as brings the actor nearest to the target along one
// axis, the rest spread as a slide over the frames when asked for.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "playlets/actor.h"
#include "playlets/event_hook.h"
#include "playlets/task_queue.h"

namespace playlets {

namespace {

constexpr size_t kMaxAlternatives = 3;

struct Chain {
    std::vector<Movement*> moves; // in playing order; neither the root nor the cycle movement
    size_t cycleIndex = 0;        // the cycle movement the chain reaches
};

CPoint add(CPoint a, CPoint b) { return CPoint{int32_t(int64_t(a.x) + b.x), int32_t(int64_t(a.y) + b.y)}; }

// What playing the movements one after another moves the top-left corner by; a movement that
// starts in the pose the previous one ended in adds its start offset.
CPoint displacementOf(const std::vector<Movement*>& moves) {
    CPoint d;
    const Movement* previous = nullptr;
    for (const Movement* m : moves) {
        d = add(d, m->Displacement(false));
        if (previous && m->startPicture == previous->endPicture) d = add(d, m->startOffset);
        previous = m;
    }
    return d;
}

CPoint jointOf(const std::vector<Movement*>& first, const std::vector<Movement*>& second) {
    if (first.empty() || second.empty()) return CPoint{};
    return first.back()->endPicture == second.front()->startPicture ? second.front()->startOffset : CPoint{};
}

int64_t along(CPoint p, bool vertical) { return vertical ? p.y : p.x; }

bool sameMirror(const Movement* a, const Movement* b) { return a->IsCopy() == b->IsCopy(); }

// Breadth first from the root. Forward a movement follows another when it starts in the pose
// the other ends in; backward when it ends in the pose the other starts in. Only cycle
// movements and those with their plan flag set are followed; the first layer that reaches a
// cycle movement ends the search, and each movement of it that did is the end of a chain.
std::vector<Chain> search(const std::vector<std::unique_ptr<Movement>>& all, Movement* root, bool forward,
                          const std::vector<Movement*>& cycle) {
    std::vector<Chain> chains;
    if (!root || cycle.empty()) return chains;
    auto cycleIndex = [&](const Movement* m) -> int64_t {
        for (size_t i = 0; i < cycle.size(); ++i)
            if (cycle[i] == m) return int64_t(i);
        return -1;
    };
    auto follows = [&](const Movement* a, const Movement* b) {
        return forward ? a->endPicture == b->startPicture : a->startPicture == b->endPicture;
    };
    std::set<const Movement*> visited{root};
    std::map<const Movement*, Movement*> parent;
    std::vector<Movement*> layer{root};
    while (!layer.empty()) {
        std::vector<Movement*> next;
        std::vector<std::pair<Movement*, size_t>> ends; // (the chain's last movement, the cycle index)
        for (Movement* a : layer) {
            for (const auto& owned : all) {
                Movement* b = owned.get();
                const int64_t ci = cycleIndex(b);
                if ((ci < 0 && !b->planFlag) || !follows(a, b)) continue;
                if (ci >= 0) {
                    ends.emplace_back(a, size_t(ci));
                    continue;
                }
                if (!visited.insert(b).second) continue;
                parent[b] = a;
                next.push_back(b);
            }
        }
        if (!ends.empty()) {
            for (auto [last, ci] : ends) {
                Chain c;
                c.cycleIndex = ci;
                for (Movement* m = last; m && m != root; m = parent.count(m) ? parent[m] : nullptr) c.moves.push_back(m);
                // Collected from the end back to the root: forward chains play the other way.
                if (forward) std::reverse(c.moves.begin(), c.moves.end());
                chains.push_back(std::move(c));
            }
            return chains;
        }
        layer = std::move(next);
    }
    return chains;
}

// The chains with the most movements mirrored as the first cycle movement is (a later one wins
// only with strictly more), up to three alike.
std::vector<Chain> choose(std::vector<Chain> chains, const Movement* firstCycle) {
    std::vector<Chain> kept;
    int64_t best = -1;
    for (Chain& c : chains) {
        int64_t count = 0;
        for (const Movement* m : c.moves) count += sameMirror(m, firstCycle) ? 1 : 0;
        if (count > best) {
            best = count;
            kept.clear();
            kept.push_back(std::move(c));
        } else if (count == best && kept.size() < kMaxAlternatives) {
            kept.push_back(std::move(c));
        }
    }
    return kept;
}

TaskQueue::CommandPtr startCommand(const Movement* m) {
    return std::make_shared<TaskCommand>(kCmdStartMovement, 0, 0, int32_t(m->id), true);
}

TaskQueue::CommandPtr eventCommand(int32_t event, int32_t px, int32_t py, int32_t param) {
    auto c = std::make_shared<TaskCommand>(kCmdSendEvent, 0, 0, event, false);
    c->x = px;
    c->y = py;
    c->param = param;
    return c;
}

// A point in scene pixels, wide enough for sums of far corners.
struct Spot {
    int64_t x = 0, y = 0;
};

// The route a plan plays: the chain into the cycle, the cycle repeated, the bridge on to where
// the chain out leaves it, the chain out; and the distance it leaves along the planned axis.
struct Route {
    std::vector<Movement*> into, cycleRun, bridge, outOf;
    int64_t repeats = 0, remainder = 0;
    bool found = false;
};

template <class Test> Movement* firstMovement(const Actor& a, Test test) {
    for (const auto& m : a.movements)
        if (test(*m)) return m.get();
    return nullptr;
}

Spot hotSpotOf(const Actor& a, const ActorPicture& p) {
    return Spot{std::lrint(double(p.hotX) * a.scale), std::lrint(double(p.hotY) * a.scale)};
}

// The hot spot's point to start from: the request's, else the actor's; while a movement runs,
// the point where it will end, its end corner plus the start pose's hot spot.
Spot startPointOf(const Actor& a, const WalkPlan& request, uint16_t startPose) {
    if (request.startX != -1 || request.startY != -1) return Spot{request.startX, request.startY};
    if (!a.movement || !a.Running()) return Spot{a.x, a.y};
    const bool backwards = (a.flags & Actor::kBackwards) != 0;
    const CPoint d = a.movement->Displacement(true, backwards);
    const CPoint corner = a.movement->Corner();
    const ActorPicture* pose = a.FindPicture(startPose);
    const Spot hot = pose ? hotSpotOf(a, *pose) : Spot{};
    return Spot{int64_t(corner.x) + d.x + hot.x, int64_t(corner.y) + d.y + hot.y};
}

// The cycle's movements; false when the actor lacks one.
bool cycleOf(const Actor& a, const WalkPlan& request, std::vector<Movement*>& cycle) {
    for (uint16_t idOf : request.cycle) {
        Movement* m = a.FindMovement(idOf);
        if (!m) return false;
        cycle.push_back(m);
    }
    return true;
}

// A plan runs backwards when its cycle walks away from the target, or, without a cycle, when
// the actor plays backwards.
bool runsBackwards(const Actor& a, const std::vector<Movement*>& cycle, bool vertical, Spot from, Spot to) {
    if (cycle.empty()) return (a.flags & Actor::kBackwards) != 0;
    const CPoint d = add(displacementOf(cycle), cycle.front()->startOffset);
    return vertical ? int64_t(d.y) * (to.y - from.y) < 0 : int64_t(d.x) * (to.x - from.x) < 0;
}

// Without a cycle: the one chain into the wanted pose.
Route directRoute(const std::vector<Chain>& into, CPoint distance, bool vertical) {
    Route r;
    if (into.empty()) return r;
    r.into = into.front().moves;
    r.remainder = along(distance, vertical) - along(displacementOf(r.into), vertical);
    r.found = true;
    return r;
}

// The pair of a chain in and a chain out, and the number of cycles between them, that ends
// nearest the target; the first on a tie.
Route cycleRoute(const std::vector<Chain>& into, const std::vector<Chain>& outOf, const std::vector<Movement*>& cycle,
                 CPoint distance, bool vertical) {
    Route best;
    int64_t nearest = 10000;
    const size_t n = cycle.size();
    for (const Chain& f : into) {
        for (const Chain& b : outOf) {
            // The backward chain leaves the cycle after its movement; the cycle is walked from
            // where the forward chain meets it up to there.
            const size_t join = (b.cycleIndex + 1) % n;
            std::vector<Movement*> ext, whole;
            for (size_t k = f.cycleIndex; k != join; k = (k + 1) % n) ext.push_back(cycle[k]);
            for (size_t k = 0; k < n; ++k) whole.push_back(cycle[(f.cycleIndex + k) % n]);
            std::vector<Movement*> head = f.moves;
            head.insert(head.end(), ext.begin(), ext.end());
            const int64_t g = along(add(displacementOf(whole), whole.front()->startOffset), vertical);
            const int64_t left = along(distance, vertical) - along(displacementOf(head), vertical) -
                                 along(displacementOf(b.moves), vertical) - along(jointOf(head, b.moves), vertical);
            int64_t z = 0;
            if (g != 0) {
                z = left / g;
                if (std::llabs(left - (z + 1) * g) < std::llabs(left - z * g)) ++z;
                z = std::clamp<int64_t>(z, 0, 10000);
            }
            const int64_t rest = left - z * g;
            if (std::llabs(rest) < nearest) {
                nearest = std::llabs(rest);
                best = Route{f.moves, whole, ext, b.moves, z, rest, true};
            }
        }
    }
    return best;
}

// The searches from the start pose into the cycle and, with a cycle, from the wanted pose back
// out of it; then the route through the chains they keep.
Route routeOf(const Actor& a, Movement* forwardRoot, const ActorPicture* toPose, const std::vector<Movement*>& cycle,
              bool hasCycle, CPoint distance, bool vertical) {
    if (cycle.empty()) return Route{};
    const std::vector<Chain> into = choose(search(a.movements, forwardRoot, true, cycle), cycle.front());
    if (!hasCycle) return directRoute(into, distance, vertical);
    Movement* backwardRoot = firstMovement(a, [&](const Movement& m) { return m.startPicture == toPose; });
    const std::vector<Chain> outOf = choose(search(a.movements, backwardRoot, false, cycle), cycle.front());
    return cycleRoute(into, outOf, cycle, distance, vertical);
}

// The route's movement starts in playing order. The cycle is repeated where the chain in meets
// it, so every movement starts in the pose the one before ended in; a reversed plan holds them in
// reverse order.
std::unique_ptr<TaskQueue> planOf(const Route& route, bool reversed) {
    std::vector<Movement*> order;
    if (route.found) {
        order = route.into;
        for (int64_t r = 0; r < route.repeats; ++r) order.insert(order.end(), route.cycleRun.begin(), route.cycleRun.end());
        order.insert(order.end(), route.bridge.begin(), route.bridge.end());
        order.insert(order.end(), route.outOf.begin(), route.outOf.end());
    }
    auto plan = std::make_unique<TaskQueue>(uint16_t(kPlanQueueId));
    for (const Movement* m : order) {
        if (reversed)
            plan->InsertCommand(0, startCommand(m));
        else
            plan->AppendCommand(startCommand(m));
    }
    return plan;
}

// The frame on which a slide of that many frames ends gets a second event code 1018; when it
// falls exactly on the end of a movement, an event command follows that movement's start.
void markSlideEnd(TaskQueue& plan, const std::vector<Movement*>& played, size_t span, int64_t slideFrames) {
    size_t commandAt = 0;
    for (size_t k = 0; k < span && slideFrames > 0; ++k) {
        Movement* m = played[k];
        const int64_t count = int64_t(m->FrameCount());
        if (slideFrames < count) {
            if (FramePicture* f = m->Frame(size_t(slideFrames))) f->secondEventCode = int16_t(kEventSlide);
            return;
        }
        slideFrames -= count;
        ++commandAt;
        if (slideFrames == 0) {
            plan.InsertCommand(commandAt, eventCommand(kEventSlide, 0, 0, 0));
            return;
        }
    }
}

// The remainder spread as a slide over the frames of the plan's movements, up to the first one
// that comes a second time (along x, or turns the actor).
void addSlide(Actor& a, TaskQueue& plan, int64_t remainder, bool vertical) {
    std::vector<Movement*> played;
    for (size_t i = 0; i < plan.CommandCount(); ++i)
        if (Movement* m = a.FindMovement(plan.CommandAt(i)->num)) played.push_back(m);
    size_t frames = 0, span = 0;
    std::set<const Movement*> seen;
    for (const Movement* m : played) {
        if (!seen.insert(m).second || (!vertical && m->turns)) break;
        frames += m->FrameCount();
        ++span;
    }
    // No frames to spread it over (the plan starts with a turn): a slide would never be ended
    // and would carry the actor along in whatever it plays next.
    if (frames == 0) {
        a.slideDx = a.slideDy = 0;
        return;
    }
    const int64_t magnitude = std::llabs(remainder);
    const int64_t step = (int64_t(frames) + magnitude - 1) / int64_t(frames);
    const int64_t signedStep = remainder < 0 ? -step : step;
    markSlideEnd(plan, played, span, magnitude / step);
    const int32_t stepX = vertical ? 0 : int32_t(signedStep), stepY = vertical ? int32_t(signedStep) : 0;
    // A plan that starts inside the running movement slides from now on.
    if (a.Running()) {
        a.slideDx = stepX;
        a.slideDy = stepY;
    } else {
        plan.InsertCommand(0, eventCommand(kEventSlide, stepX, stepY, 0));
    }
}

// A reversed plan is framed by playing backwards and forwards again; a plan in order plays forwards.
void addDirectionEvents(TaskQueue& plan, bool reversed) {
    if (reversed) {
        plan.InsertCommand(0, eventCommand(kEventPlayBackwards, 0, 0, 1));
        plan.AppendCommand(eventCommand(kEventPlayBackwards, 0, 0, 0));
    } else {
        plan.InsertCommand(0, eventCommand(kEventPlayBackwards, 0, 0, 0));
    }
}

bool alreadyThere(Spot from, Spot to, uint16_t startPose, uint16_t targetPicture) {
    return std::llabs(from.x - to.x) < 3 && std::llabs(from.y - to.y) < 3 && startPose == targetPicture;
}

// What both planners do once they know where they go and through which cycle: the poses' hot
// spots taken off the points (a reversed plan swaps the ends), the chains and the route, the
// plan's queue, and the slide. Null without either pose or a movement that ends in the start pose.
std::unique_ptr<TaskQueue> planRoute(Actor& a, Spot from, Spot to, uint16_t startPose, uint16_t targetPicture,
                                     std::vector<Movement*> cycle, bool hasCycle, bool vertical, bool reversed,
                                     bool slide) {
    ActorPicture* fromPose = a.FindPicture(startPose);
    ActorPicture* toPose = a.FindPicture(targetPicture);
    if (!fromPose || !toPose) return nullptr;
    const Spot fromHot = hotSpotOf(a, *fromPose), toHot = hotSpotOf(a, *toPose);
    from = Spot{from.x - fromHot.x, from.y - fromHot.y};
    to = Spot{to.x - toHot.x, to.y - toHot.y};
    if (reversed) {
        std::swap(from, to);
        std::swap(fromPose, toPose);
    }
    // Without a cycle: the one movement that starts in the wanted pose.
    if (!hasCycle)
        if (Movement* only = firstMovement(a, [&](const Movement& m) { return m.startPicture == toPose; }))
            cycle.push_back(only);

    Movement* forwardRoot = firstMovement(a, [&](const Movement& m) { return m.endPicture == fromPose; });
    if (!forwardRoot) return nullptr;
    const CPoint distance{int32_t(std::clamp<int64_t>(to.x - from.x, INT32_MIN, INT32_MAX)),
                          int32_t(std::clamp<int64_t>(to.y - from.y, INT32_MIN, INT32_MAX))};
    const Route route = routeOf(a, forwardRoot, toPose, cycle, hasCycle, distance, vertical);

    std::unique_ptr<TaskQueue> plan = planOf(route, reversed);
    if (a.movement) a.movement->ClearSecondEvents();
    if (slide && route.remainder != 0 && route.found)
        addSlide(a, *plan, route.remainder, vertical);
    else
        a.slideDx = a.slideDy = 0;
    return plan;
}

} // namespace

std::unique_ptr<TaskQueue> Actor::PlanWalk(const WalkPlan& request) {
    const uint16_t startPose = request.startPicture ? request.startPicture : PresentPose();
    const Spot from = startPointOf(*this, request, startPose);
    const Spot to{request.targetX, request.targetY};
    if (alreadyThere(from, to, startPose, request.targetPicture))
        return std::make_unique<TaskQueue>(uint16_t(kPlanQueueId));

    const bool vertical = request.vertical != 0;
    const bool hasCycle = !request.cycle.empty() && request.cycle.front() != 0;
    std::vector<Movement*> cycle;
    if (hasCycle && !cycleOf(*this, request, cycle)) return nullptr;
    const bool reversed = runsBackwards(*this, cycle, vertical, from, to);
    std::unique_ptr<TaskQueue> plan = planRoute(*this, from, to, startPose, request.targetPicture, std::move(cycle),
                                                hasCycle, vertical, reversed, request.slide != 0);
    if (!plan) return nullptr;
    addDirectionEvents(*plan, reversed);
    plan->SetObject(id, instance);
    return plan;
}

std::unique_ptr<TaskQueue> Actor::PlanSingleWalk(int32_t targetX, int32_t targetY, int32_t walkId,
                                                 uint16_t targetPicture, int32_t slide) {
    const uint16_t startPose = PresentPose();
    const Spot from = startPointOf(*this, WalkPlan{}, startPose);
    const Spot to{targetX, targetY};
    if (alreadyThere(from, to, startPose, targetPicture)) return std::make_unique<TaskQueue>(uint16_t(kPlanQueueId));
    Movement* walk = FindMovement(walkId);
    if (!walk) return nullptr;
    std::unique_ptr<TaskQueue> plan =
        planRoute(*this, from, to, startPose, targetPicture, {walk}, true, false, false, slide != 0);
    if (plan) plan->SetObject(id, instance);
    return plan;
}

} // namespace playlets
