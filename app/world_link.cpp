/*
 * Holds the one shared link and a table with one function slot per shut-down step, run in enum
 * order.
 */
#include "app/world_link.h"

#include <array>
#include <cstddef>

WorldLink& worldLink() {
    static WorldLink link;
    return link;
}

namespace {
std::array<void (*)(), static_cast<size_t>(ShutdownStep::Count)>& steps() {
    static std::array<void (*)(), static_cast<size_t>(ShutdownStep::Count)> table{};
    return table;
}
} // namespace

// A later registration for the same step replaces the earlier one; Count lies past the table's
// end.
void registerShutdownStep(ShutdownStep step, void (*run)()) { steps()[static_cast<size_t>(step)] = run; }

void runShutdownSteps() {
    for (auto& run : steps()) {
        if (!run) continue;
        auto fn = run;
        run = nullptr; // each once, even when a step re-enters
        fn();
    }
}
