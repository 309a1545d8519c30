# Writes OUT as a copy of the game's configuration IN that starts on the game screen, for the
# tests whose program folder starts the game as the player's does but must not wait for the intro.
file(READ ${IN} text)
string(REGEX REPLACE "(\n[ \t]*intro[ \t]*=)[^\n]*" "\\10" text "${text}")
file(WRITE ${OUT} "${text}")
