// Joins the game world to the program frame: the new game, the tick and the clock's pause go into
// the frame's world link, and the world's objects into the shut-down order.
#pragma once

void installWorld();
// The world's parts that reach each other through hooks: the deal dispatch's membership
// programmes, fund applications and deal log, and the message queue's advisers. installWorld
// does it; headless drivers and tests call it on their own.
void linkWorldParts();
