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

} // namespace

std::unique_ptr<TaskQueue> Actor::PlanWalk(const WalkPlan& request) {
    // 1, 2: the pose and the point to start from.
    const uint16_t startPose = request.startPicture ? request.startPicture : PresentPose();
    int64_t sx = request.startX, sy = request.startY;
    if (request.startX == -1 && request.startY == -1) {
        sx = x;
        sy = y;
        if (movement && Running()) {
            // Where the running movement will end: its end corner plus the pose's hot spot.
            const bool backwards = (flags & kBackwards) != 0;
            const CPoint d = movement->Displacement(true, backwards);
            const CPoint corner = movement->Corner();
            const ActorPicture* pose = FindPicture(startPose);
            sx = int64_t(corner.x) + d.x + (pose ? std::lrint(double(pose->hotX) * scale) : 0);
            sy = int64_t(corner.y) + d.y + (pose ? std::lrint(double(pose->hotY) * scale) : 0);
        }
    }
    int64_t tx = request.targetX, ty = request.targetY;
    // 3: there already.
    if (std::llabs(sx - tx) < 3 && std::llabs(sy - ty) < 3 && startPose == request.targetPicture)
        return std::make_unique<TaskQueue>(uint16_t(kPlanQueueId));

    const bool vertical = request.vertical != 0;
    const bool hasCycle = !request.cycle.empty() && request.cycle.front() != 0;
    std::vector<Movement*> cycle;
    if (hasCycle) {
        for (uint16_t idOf : request.cycle) {
            Movement* m = FindMovement(idOf);
            if (!m) return nullptr;
            cycle.push_back(m);
        }
    }
    // 4: the direction.
    bool reversed = (flags & kBackwards) != 0;
    if (hasCycle) {
        const CPoint d = add(displacementOf(cycle), cycle.front()->startOffset);
        reversed = vertical ? int64_t(d.y) * (ty - sy) < 0 : int64_t(d.x) * (tx - sx) < 0;
    }
    // 5: the poses, and the corners their hot spots stand for.
    ActorPicture* from = FindPicture(startPose);
    ActorPicture* to = FindPicture(request.targetPicture);
    if (!from || !to) return nullptr;
    sx -= std::lrint(double(from->hotX) * scale);
    sy -= std::lrint(double(from->hotY) * scale);
    tx -= std::lrint(double(to->hotX) * scale);
    ty -= std::lrint(double(to->hotY) * scale);
    if (reversed) {
        std::swap(sx, tx);
        std::swap(sy, ty);
        std::swap(from, to);
    }
    // 6: without a cycle, the one movement that starts in the wanted pose.
    if (!hasCycle) {
        for (const auto& m : movements) {
            if (m->startPicture == to) {
                cycle.push_back(m.get());
                break;
            }
        }
    }
    // 7: the searches.
    Movement* forwardRoot = nullptr;
    for (const auto& m : movements) {
        if (m->endPicture == from) {
            forwardRoot = m.get();
            break;
        }
    }
    if (!forwardRoot) return nullptr;
    std::vector<Chain> forwardChains, backwardChains;
    if (!cycle.empty()) {
        forwardChains = choose(search(movements, forwardRoot, true, cycle), cycle.front());
        if (hasCycle) {
            Movement* backwardRoot = nullptr;
            for (const auto& m : movements) {
                if (m->startPicture == to) {
                    backwardRoot = m.get();
                    break;
                }
            }
            backwardChains = choose(search(movements, backwardRoot, false, cycle), cycle.front());
        }
    }

    // 9, 10: the chains as movement lists, the cycle count and the distance left.
    std::vector<Movement*> into, cycleRun, bridge, outOf;
    int64_t repeats = 0, remainder = 0;
    bool found = false;
    const CPoint distance{int32_t(std::clamp<int64_t>(tx - sx, INT32_MIN, INT32_MAX)),
                          int32_t(std::clamp<int64_t>(ty - sy, INT32_MIN, INT32_MAX))};
    if (!hasCycle) {
        if (!forwardChains.empty()) {
            into = forwardChains.front().moves;
            remainder = along(distance, vertical) - along(displacementOf(into), vertical);
            found = true;
        }
    } else {
        int64_t best = 10000;
        const size_t n = cycle.size();
        for (const Chain& f : forwardChains) {
            for (const Chain& b : backwardChains) {
                // The backward chain leaves the cycle after its movement; the cycle is walked
                // from where the forward chain meets it up to there.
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
                if (std::llabs(rest) < best) {
                    best = std::llabs(rest);
                    into = f.moves;
                    bridge = ext;
                    cycleRun = whole;
                    outOf = b.moves;
                    repeats = z;
                    remainder = rest;
                    found = true;
                }
            }
        }
    }

    // 11: the plan. The cycle is repeated where the forward chain meets it, so every movement
    // starts in the pose the one before ended in; a reversed plan runs in reverse order.
    std::vector<Movement*> order;
    if (found) {
        order = into;
        for (int64_t r = 0; r < repeats; ++r) order.insert(order.end(), cycleRun.begin(), cycleRun.end());
        order.insert(order.end(), bridge.begin(), bridge.end());
        order.insert(order.end(), outOf.begin(), outOf.end());
    }
    auto plan = std::make_unique<TaskQueue>(uint16_t(kPlanQueueId));
    for (const Movement* m : order) {
        if (reversed)
            plan->InsertCommand(0, startCommand(m));
        else
            plan->AppendCommand(startCommand(m));
    }
    // 12.
    if (movement) movement->ClearSecondEvents();
    // 13: the slide.
    if (request.slide && remainder != 0 && found) {
        std::vector<Movement*> played;
        for (size_t i = 0; i < plan->CommandCount(); ++i)
            if (Movement* m = FindMovement(plan->CommandAt(i)->num)) played.push_back(m);
        size_t frames = 0, span = 0;
        std::set<const Movement*> seen;
        for (const Movement* m : played) {
            if (!seen.insert(m).second || (!vertical && m->turns)) break;
            frames += m->FrameCount();
            ++span;
        }
        const int64_t magnitude = std::llabs(remainder);
        const int64_t step = frames ? (int64_t(frames) + magnitude - 1) / int64_t(frames) : 1;
        const int64_t signedStep = remainder < 0 ? -step : step;
        int64_t slideFrames = magnitude / step;
        // The frame the slide ends on: a second event code 1018, or an event command after the
        // movement on whose end it falls.
        size_t commandAt = 0;
        for (size_t k = 0; k < span && slideFrames > 0; ++k) {
            Movement* m = played[k];
            const int64_t count = int64_t(m->FrameCount());
            if (slideFrames < count) {
                if (FramePicture* f = m->Frame(size_t(slideFrames))) f->secondEventCode = int16_t(kEventSlide);
                slideFrames = 0;
                break;
            }
            slideFrames -= count;
            ++commandAt;
            if (slideFrames == 0) {
                plan->InsertCommand(commandAt, eventCommand(kEventSlide, 0, 0, 0));
                break;
            }
        }
        const int32_t stepX = vertical ? 0 : int32_t(signedStep), stepY = vertical ? int32_t(signedStep) : 0;
        if (Running()) {
            slideDx = stepX;
            slideDy = stepY;
        } else {
            plan->InsertCommand(0, eventCommand(kEventSlide, stepX, stepY, 0));
        }
    } else {
        slideDx = slideDy = 0;
    }
    // 14: the direction events.
    if (reversed) {
        plan->InsertCommand(0, eventCommand(kEventPlayBackwards, 0, 0, 1));
        plan->AppendCommand(eventCommand(kEventPlayBackwards, 0, 0, 0));
    } else {
        plan->InsertCommand(0, eventCommand(kEventPlayBackwards, 0, 0, 0));
    }
    // 15.
    plan->SetObject(id, instance);
    return plan;
}

} // namespace playlets
