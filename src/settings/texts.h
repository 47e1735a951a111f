#pragma once

// The texts the table shows in English or in Danish, by the file that writes them. Both wordings
// stand in the table in settings/language.cpp, in this order: a new pair takes a name here, just
// above Count, and its two wordings at the end of that table. The loan shark's, the betting
// ladder's and cheat mode's boxes speak English in either language and keep their texts in their
// own files (bank/loan.cpp, bank/ladder.cpp, settings/cheat.cpp).
enum class Text {
    // settings/language.cpp: the five captions a flag rewrites
    HitCaption, // also the language caption
    StandCaption,
    RulesCaption,
    BetCaption,
    ChooserCaption,
    // table/round.cpp: the status label
    Shuffling,
    Dealing,
    YourTurn,
    YouWin,
    YouLose,
    Same,
    // table/cards.cpp: a click on the dealer's cards outside cheat mode
    TouchWarning,
    // settings/help.cpp: the help box
    Help,
    // bank/cash_file.cpp: the box after a close that couldn't save; %1 the file, %2 the reason
    CashNotSaved,

    Count // the number of texts
};
