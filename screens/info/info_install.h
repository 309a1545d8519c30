// Joins the information dialogs, the ambient sounds, the book and the statistics to the game
// screen's buttons and to the frame's ambience calls, and their objects to the shut-down order.
#pragma once

void installInfoScreens();
