#pragma once

#include <cstdint>

enum class Outcome { Win, Loss, Tie };

// A round's outcome from the totals; a natural wins whatever the dealer holds, and a player over
// 21 loses even against a dealer over 21.
Outcome roundOutcome(bool playerNatural, std::int16_t playerTotal, std::int16_t dealerTotal);
