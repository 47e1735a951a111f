#pragma once

#include <cstdint>

// What a repayment takes from the cash: the debt with 25% added, rounded down.
double loanPayback(std::int32_t debt);

// The shark asks for his money once the cash exceeds the debt with 25% added by more than 1000.
bool loanRepaymentDue(std::int32_t debt, double cash);

// Whether one more loan of 1000 still fits the debt's 32 bits.
bool loanFits(std::int32_t debt);
