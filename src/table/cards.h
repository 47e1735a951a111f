#pragma once

#include <QString>

// Card codes: the suit digit (0 hearts, 1 diamonds, 2 clubs, 3 spades) followed by the rank index
// (0 ace .. 12 king) as a number joined into a message: "0 0" is the ace of hearts, "3 12" the
// king of spades. The card image index is 13 x suit + rank.
QString cardCode(int suit, int rank);

// The rank index a code carries in its last two characters.
int rankIndexOfCode(const QString& code);

// The deck position a random value in [0, 1) picks: 0 .. 51.
int shuffleIndex(float value);
