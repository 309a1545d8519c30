// Joins the game world to the program frame: the new game, the tick and the clock's pause go into
// the frame's world link, and the world's objects into the shut-down order.
#pragma once

void installWorld();
// The world's parts that reach each other through hooks: the deal dispatch's membership
// programmes, fund applications and deal log, and the message queue's advisers. installWorld
// does it; headless drivers and tests call it on their own.
void linkWorldParts();
// Replaces every service object of the world by nothing, in the shut-down step's order, so that the
// next user makes a fresh one: what the shut-down step does for the world, less the rule tables' texts.
void resetWorldServices();
