/*
 * Picks the dialog class for a deal identifier and keeps the open dialog in that deal's slot.
 * installDealDialogs() hands the opener to the deal selection's dispatch.
 */
#include "world/dialogs/deal_dialogs_install.h"

#include "world/deal_selection.h"
#include "world/dialogs/deal_dialog.h"
#include "world/dialogs/funds_dialog.h"
#include "world/dialogs/membership_dialog.h"
#include "world/dialogs/team_dialogs.h"

namespace {
DialogFrame* makeDialog(int32_t id) {
    switch (id) {
    case 1: return new TeamDialog();
    case 2:
    case 8: return new VillageOptionDialog(id);
    case 16: return new RecallDialog();
    case 13:
    case 14:
    case 15:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 31: return new DealListDialog(id);
    case 27: return new RaidDialog();
    case 28: return new ReserveDialog();
    case 32: return new PrivateMembershipDialog();
    case 33: return new CorporateMembershipDialog();
    case 34: return new FundsDialog();
    default: return nullptr;
    }
}
} // namespace

bool openDealDialogFor(int32_t id) {
    DialogFrame*& slot = dealDialogSlot(id);
    // A dialog that is closing cannot be shown again, so a new one takes its slot. An identifier
    // without a dialog leaves the slot null.
    if (!slot || slot->isClosing()) {
        slot = makeDialog(id);
        if (!slot) return false;
    }
    slot->build();
    return true;
}

void installDealDialogs() { dealTargets().openDialog = openDealDialogFor; }
