/*
 * Turns the filled rows of a movement table into moves of one figure.
 */
#include "scenes/games/talks_auto.h"

CAutoMove* addAutoTable(CAutoObject& object, playlets::Actor* actor, const AutoMoveSlot* table, int count) {
    CAutoMove* first = nullptr;
    for (int i = 0; table && i < count; ++i) {
        const AutoMoveSlot& s = table[i];
        // A row with just one zero number still counts; both must be zero to end the table.
        if (!s.previous && !s.movement) break;
        auto* m = new CAutoMove(actor, s.previous, s.movement, s.minDelay, s.maxDelay, s.weight);
        if (object.add(m) && !first) first = m;
    }
    return first;
}
