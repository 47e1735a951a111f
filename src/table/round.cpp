// A round, stage by stage: the start button, the opening deal, the player's turn, the dealer's
// turn and the settlement. Each timer-paced stage hands over through its starter.

#include "table/round.h"

#include "table/colours.h"
#include "table/form1.h"
#include "toolkit/numbers.h"

// The checks run in order and the first match decides. For example, player 22 against dealer 25 is
// a Loss at the second check, player 19 against dealer 22 is a Win, and 18 against 18 falls
// through to a Tie.
Outcome roundOutcome(bool playerNatural, std::int16_t playerTotal, std::int16_t dealerTotal) {
    if (playerNatural)
        return Outcome::Win;
    if (playerTotal > 21)
        return Outcome::Loss;
    if (dealerTotal > 21)
        return Outcome::Win;
    if (dealerTotal > playerTotal)
        return Outcome::Loss;
    if (dealerTotal < playerTotal)
        return Outcome::Win;
    return Outcome::Tie;
}

namespace {
// This status caption marks a natural. The dealer's turn and the settlement detect a natural by
// comparing the status label with this text, and it is the same in both languages.
const QString Natural = QStringLiteral("Black Jack");
}

// Each starter only enables its timer, so its stage runs on the timer's next tick and not within
// the calling procedure.
void Form1::StartOpeningDeal() {
    Timer1->setEnabled(true);
}
void Form1::StartDealerTurn() {
    Timer2->setEnabled(true);
}
void Form1::StartSettlement() {
    Timer3->setEnabled(true);
}

// PrepareRound re-enables hit and stand and sets DeckIndex to -1, so the buttons are disabled
// again after it and the first deal tick reads card 0. The two total updates run before any card
// is dealt: ClearHands has emptied the rank labels, so both totals read 0 whatever last-slot
// values the previous round left.
void Form1::Command3_Click() {
    Timer1->setInterval(2000);
    PlaySound(QStringLiteral("shuffle2.wav"));
    ClearHands();
    OfferLoanRepayment();
    HScroll1->setEnabled(false);
    CapBet();
    PrepareRound();
    Label5->setCaption(LanguageText(Text::Shuffling));
    ShuffleDeck();
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    StartOpeningDeal();
    UpdateDealerTotal();
    Command1->show();
    Command2->show();
    UpdatePlayerTotal();
}

// DeckIndex advances before the switch, so ticks 0 to 3 deal the round deck's first four cards.
// The first tick comes after 2000 ms and the later ones after 500 ms.
void Form1::Timer1_Timer() {
    ++DeckIndex;
    Timer1->setInterval(500);
    switch (DeckIndex) {
    // The hole card's rank label is written now, though its face stays hidden. The label sits in
    // the storage area, and the dealer's turn later reads the same card 0 again to turn it up.
    case 0: // the hole card, face down: it shows whatever the deck slot shows
        Label5->setCaption(LanguageText(Text::Dealing));
        Label1[0]->setCaption(RankName(List2.list(DeckIndex)));
        Picture1[0]->takePictureOf(*Picture1[Deck]);
        Picture1[0]->show();
        PlaySound(QStringLiteral("deal.wav"));
        break;
    case 1:
        ShowCard(Picture1[1], Label1[1]);
        PlaySound(QStringLiteral("deal.wav"));
        break;
    case 2:
        ShowCard(Picture2[0], Label2[0]);
        PlaySound(QStringLiteral("deal.wav"));
        break;
    // With both last slots at 1, each total counts two cards. UpdatePlayerTotal already ends the
    // turn at 21. The natural branch adds the "Black Jack" status, by which the settlement doubles
    // the bet.
    case 3:
        ShowCard(Picture2[1], Label2[1]);
        DealerLastSlot = 1;
        PlayerLastSlot = 1;
        PlaySound(QStringLiteral("deal.wav"));
        Command1->setEnabled(true);
        Command2->setEnabled(true);
        Label5->setCaption(LanguageText(Text::YourTurn));
        UpdatePlayerTotal();
        if (PlayerTotal == 21) {
            Label5->setCaption(Natural);
            Command1->setEnabled(false);
            Command2->setEnabled(false);
            StartDealerTurn();
        }
        // Only this tick stops Timer1. The default case is reached only when DeckIndex is outside
        // 0 to 3.
        Timer1->setEnabled(false);
        break;
    default:
        break;
    }
}

// The deal sound plays even when the hit is refused. After the deal PlayerLastSlot is 1, so three
// hits fill slots 2, 3 and 4, and the third of them hands over to the dealer.
void Form1::Command1_Click() {
    PlaySound(QStringLiteral("deal.wav"));
    if (PlayerLastSlot >= 4)
        return;
    if (PlayerDone != 0)
        return;
    ++PlayerLastSlot;
    PlaceCard(Picture2[PlayerLastSlot], Label2[PlayerLastSlot]);
    UpdatePlayerTotal();
    if (PlayerLastSlot == 4) {
        Command1->setEnabled(false);
        Command2->setEnabled(false);
        StartDealerTurn();
    }
}

// PlayerDone becomes true (-1), so any later hit click is refused.
void Form1::Command2_Click() {
    PlayerDone = -1;
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    StartDealerTurn();
}

// The dealer stops on reaching the player's total or the stand total. For example, against player
// 15 a dealer at 16 stops; against player 19 a dealer at 17 stops at the 17 limit.
void Form1::Timer2_Timer() {
    auto dealerStops = [this] {
        return DealerTotal >= PlayerTotal || DealerTotal >= DealerStandTotal;
    };

    // The hole card counts as face down while its picture matches the current back. Both the deal
    // and the chooser copy the current back there.
    if (Picture1[0]->holdsSamePictureAs(*Picture1[CurrentBack])) {
        // The hole card is face down: turn it up. Always the round deck's first card.
        PlaySound(QStringLiteral("deal.wav"));
        const QString hole = List2.list(0);
        Picture1[0]->takePictureOf(*Picture3[FaceIndex(hole)]);
        Label1[0]->setCaption(RankName(hole));
        UpdateDealerTotal();
        if (dealerStops())
            StartSettlement();
        return;
    }

    // Once the hole card is up, a natural or a busted player goes straight to settlement with no
    // draw.
    if (Label5->caption() == Natural || PlayerTotal > 21) {
        StartSettlement();
        return;
    }
    // The dealer draws only when the next slot exists. A last slot of 1 to 3 gives slot 2 to 4.
    if (DealerLastSlot < 1 || DealerLastSlot > 3 || dealerStops())
        return;
    const int slot = DealerLastSlot + 1;
    PlaceCard(Picture1[slot], Label1[slot]);
    PlaySound(QStringLiteral("deal.wav"));
    DealerLastSlot = static_cast<std::int16_t>(slot);
    UpdateDealerTotal();
    if (slot == 4 || dealerStops())
        StartSettlement(); // the fifth card settles whatever the totals
}

// Timer3 settles on its first tick and then disables itself. A bet display that isn't a number
// gives a bet of 0, and a natural doubles the bet, so a bet of 50 pays 100.
void Form1::Timer3_Timer() {
    std::int16_t bet = roundToInt16(numberValue(Label13->caption())).value_or(0);
    const bool natural = Label5->caption() == Natural;
    if (natural)
        bet = static_cast<std::int16_t>(2 * bet);

    Timer2->setEnabled(false); // the dealer's turn never stops itself
    switch (roundOutcome(natural, PlayerTotal, DealerTotal)) {
    case Outcome::Win:
        PlaySound(QStringLiteral("youwin.wav"));
        if (Label5->caption() != Natural) // a natural keeps its "Black Jack"
            Label5->setCaption(LanguageText(Text::YouWin));
        SetCash(CashValue() + bet);
        Label9->setCaption(labelNumber(numberValue(Label9->caption()) + 1));
        ClimbLadder();
        break;
    case Outcome::Loss:
        PlaySound(QStringLiteral("youlose.wav"));
        Label5->setCaption(LanguageText(Text::YouLose));
        SetCash(CashValue() - bet);
        Label8->setCaption(labelNumber(numberValue(Label8->caption()) + 1));
        // The loan offer comes only when the cash text reads exactly "0" after the loss.
        if (Label10->caption() == QStringLiteral("0")) {
            setForeColor(Label15, Colours::Red);
            Label15_Click();
        }
        break;
    case Outcome::Tie:
        Label5->setCaption(LanguageText(Text::Same));
        PlaySound(QStringLiteral("shuffle1.wav"));
        break;
    }
    Command3->setEnabled(true);
    HScroll1->setEnabled(true);
    Timer3->setEnabled(false);
}
