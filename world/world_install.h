// Joins the game world to the program frame: the new game, the tick and the clock's pause go into
// the frame's world link, and the world's objects into the shut-down order.
#pragma once

void installWorld();
