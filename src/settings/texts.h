#pragma once

// Every text the table shows in English and in Danish, by the file that writes it. Both wordings
// stand in the table in settings/language.cpp, in this order: a new pair takes a name here, just
// above Count, and its two wordings at the end of that table.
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
