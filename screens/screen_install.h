// Joins the screens to the program frame and to the game world: the game screen becomes the root
// widget, the world's messages go to the message line, the help of every dialog opens the hint
// window, and the screens' objects join the shut-down order.
#pragma once

void installScreens();
