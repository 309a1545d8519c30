// Joins the deal dialogs to the game: the deal selection's dispatch opens them.
#pragma once
#include <cstdint>

void installDealDialogs();
// The dialog of a deal, made when absent, then built and shown; false for an identifier without one.
bool openDealDialogFor(int32_t id);
