// A round as the player plays it: the start button, the opening deal, hits and stands, the
// dealer's turn and the settlement, on the manual clock with stacked decks.

#include "support/form_fixture.h"
#include "table/round.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Sound played as each card goes out or the hole card turns over; the tests count it to tell how
// many cards moved, e.g. four after the opening deal and seven after three hits.
const QString Deal = QStringLiteral("deal.wav");

// True while the dealer's first slot shows the same picture as slot 5, which the opening-deal test
// shows is the face-down picture (slot 11 shows it too).
bool holeFaceDown(Form1& form) {
    return form.Picture1[0]->holdsSamePictureAs(*form.Picture1[5]);
}

// Counts exact matches only, so a file name must be given in full, e.g. "deal.wav".
int countOf(const QStringList& list, const QString& item) {
    return static_cast<int>(list.count(item));
}

// Callers record the played-sound count before an action and pass it here, so only that action's
// sounds are compared; a start equal to the size yields an empty list.
QStringList playedSince(const Table& table, qsizetype from) {
    return table.sound.played.mid(from);
}

// Runs the clock event by event until the table opens for the next round; the time it took.
// A round that never settles gives up after a minute of table time.
std::int64_t runUntilSettled(Table& table) {
    // Elapsed time is measured from here, so the result is the delay from the end of the player's
    // turn to the moment the start button comes back.
    const std::int64_t from = table.scheduler.now();
    // Stops on the first of three conditions: nothing is scheduled, the start button is enabled
    // again (the round has settled), or 60000 ms have passed. Each step jumps straight to the next
    // due event, so the returned time is exact, e.g. 800 for a reveal at 500 and a settlement 300
    // ms later.
    while (!table.scheduler.idle() && !table->Command3->isEnabled() &&
           table.scheduler.now() - from < 60000)
        table.advance(table.scheduler.nextDue());
    return table.scheduler.now() - from;
}

} // namespace

// --- Round start
// ------------------------------------------------------------------------------------

TEST(RoundStart, ClearsTheTableShufflesAndArmsTheDeal) {
    // Each case picks the language and the sound setting for the second start and gives the status
    // text expected right after the click.
    const struct {
        bool danish;
        bool sounds;
        const char* status;
    } cases[] = {
        {false, true, "Shuffling"},
        {true, true, "Blander kort"},
        {false, false, "Shuffling"},
    };
    // Every case builds a fresh table, so one case's settings cannot carry over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status + std::string(c.sounds ? " with sounds" : " silent"));
        Table table;
        Form1& form = table.open();
        // Before any round has been played, the hit and stand buttons are hidden rather than
        // disabled.
        EXPECT_TRUE(form.Command1->isHidden());
        EXPECT_TRUE(form.Command2->isHidden());
        // A round that leaves cards on the table first.
        table.stackRound({"9H", "8H"}, {"10S", "7S"}, {"2D"});
        // One hit and then a stand, run to settlement, so that the table holds cards, totals and
        // captions for the next start to clear.
        table.startAndDeal();
        table.hitThenStand(1);
        runUntilSettled(table);
        // The language and sound settings change only after the first round, so they affect only
        // the start under test.
        if (c.danish)
            speakDanish(form);
        form.Check1->setChecked(c.sounds);
        // Only sounds after this point are compared: silent play must add none, and sounds on must
        // add only the shuffle.
        const qsizetype sounds = table.sound.played.size();

        form.Command3->clickAsPlayer();

        EXPECT_EQ(table.status(), QString::fromUtf8(c.status));
        EXPECT_EQ(playedSince(table, sounds),
                  c.sounds ? QStringList{"shuffle2.wav"} : QStringList{});
        // Both sides have five slots; each picture must be hidden and each rank caption empty.
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(form.Picture1[i]->isHidden()) << i;
            EXPECT_TRUE(form.Picture2[i]->isHidden()) << i;
            EXPECT_EQ(form.Label1[i]->caption(), QString()) << i;
            EXPECT_EQ(form.Label2[i]->caption(), QString()) << i;
        }
        // The bet slider stays locked from the start click until settlement, as the Settlement
        // tests confirm.
        EXPECT_FALSE(form.HScroll1->isEnabled());
        EXPECT_FALSE(form.Command1->isHidden());
        EXPECT_FALSE(form.Command2->isHidden());
        EXPECT_FALSE(form.Command1->isEnabled());
        EXPECT_FALSE(form.Command2->isEnabled());
        EXPECT_FALSE(form.Command3->isEnabled());
        // The first card is due 2000 ms after the click, as the opening-deal test times exactly.
        EXPECT_TRUE(form.Timer1->isEnabled());
        EXPECT_EQ(form.Timer1->interval(), 2000);
        EXPECT_EQ(form.Label3->caption(), QStringLiteral("0"));
        EXPECT_EQ(form.Label4->caption(), QStringLiteral("0"));
        // -1 means no card has been taken yet; the first deal moves it to 0.
        EXPECT_EQ(form.DeckIndex, -1);
        // After the shuffle the deck list holds all 52 cards.
        EXPECT_EQ(listEntries(form.List2).size(), 52);
    }
}

TEST(RoundStart, TwoQuickPressesStartOneRound) {
    Table table;
    Form1& form = table.open();
    // The first click disables the start button, so a player's second click on it is ignored; one
    // reseed and one shuffle sound prove that only one round began.
    form.Command3->clickAsPlayer();
    form.Command3->clickAsPlayer();
    EXPECT_EQ(table.random.reseeds.size(), 1u);
    EXPECT_EQ(countOf(table.sound.played, "shuffle2.wav"), 1);

    // 3500 ms is 2000 for the first card plus three more at 500 ms each, so cards 0 to 3 are out.
    table.advance(3500);
    EXPECT_EQ(form.DeckIndex, 3);
    EXPECT_EQ(countOf(table.sound.played, Deal), 4);
    // Waiting longer deals nothing more; the opening deal stops at four cards.
    table.advance(5000);
    EXPECT_EQ(form.DeckIndex, 3);
    EXPECT_EQ(countOf(table.sound.played, Deal), 4);
}

TEST(RoundStart, CapsTheBetAtTheCashOnly) {
    // Cash is given as caption text; the bet is the slider value, and the capped value is what
    // both the slider and the bet caption should show after the click.
    const struct {
        const char* cash;
        int bet;
        int capped;
    } cases[] = {
        {"0", 10, 0}, {"40", 100, 40}, {"40", 40, 40}, {"1000", 100, 100}, {"39", 40, 39},
    };
    // The bet drops to the cash only when the cash is smaller: 40 against 100 gives 40, 39 against
    // 40 gives 39, 0 against 10 gives 0, while 1000 leaves 100 as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cash) + " / " + std::to_string(c.bet));
        Table table;
        Form1& form = table.open();
        form.Label10->setCaption(QString::fromLatin1(c.cash));
        form.HScroll1->setValue(c.bet);

        form.Command3->clickAsPlayer();

        EXPECT_EQ(form.HScroll1->value(), c.capped);
        EXPECT_EQ(form.Label13->caption(), QString::number(c.capped));
        // Starting a round does not take the bet from the cash; the cash moves only at settlement.
        EXPECT_EQ(table.cash(), QString::fromLatin1(c.cash));
    }
}

TEST(RoundStart, ACappedBetStaysDownWhenTheCashGrowsAgain) {
    Table table;
    Form1& form = table.open();
    // Cash 40 with bet 100 caps the bet to 40 at the start; dealer 17 against the player's 19 then
    // wins 40, so the cash reaches 80.
    form.Label10->setCaption("40");
    form.HScroll1->setValue(100);
    table.stackRound({"10H", "7H"}, {"10S", "9S"});
    table.startAndDeal();
    table.hitThenStand(0);
    runUntilSettled(table);
    ASSERT_EQ(table.status(), QStringLiteral("YOU WIN"));
    ASSERT_EQ(table.cash(), QStringLiteral("80"));

    // The cap moved the slider itself, so with 80 in hand the next start still bets 40; the old
    // 100 is not restored.
    form.Command3->clickAsPlayer();
    EXPECT_EQ(form.HScroll1->value(), 40);
    EXPECT_EQ(form.Label13->caption(), QStringLiteral("40"));
}

// --- Opening deal
// -------------------------------------------------------------------------------------

TEST(OpeningDeal, DealsTheFirstCardAfterTwoSecondsThenEveryHalfSecond) {
    Table table;
    Form1& form = table.open();
    // Deal order is dealer's hole card, dealer's second card, player's first, player's second, one
    // every 500 ms after the first at 2000.
    table.stackRound({"KH", "9S"}, {"5C", "7D"});
    form.Command3->clickAsPlayer();

    // 1 ms before the first deal nothing is out and the status still reads the shuffle.
    table.advance(1999);
    EXPECT_TRUE(form.Picture1[0]->isHidden());
    EXPECT_EQ(table.status(), QStringLiteral("Shuffling"));
    EXPECT_EQ(form.DeckIndex, -1);

    table.advance(1); // 2000: the hole card, face down, its rank kept out of sight
    EXPECT_FALSE(form.Picture1[0]->isHidden());
    // The face-down hole card shows the same picture as slots 5 and 11, while its rank caption
    // already holds "K".
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[5]->picture());
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[11]->picture());
    EXPECT_EQ(form.Label1[0]->caption(), QStringLiteral("K"));
    EXPECT_EQ(table.status(), QStringLiteral("Dealing"));
    EXPECT_EQ(countOf(table.sound.played, Deal), 1);

    // The second dealer card comes at 2500, face up.
    table.advance(499);
    EXPECT_TRUE(form.Picture1[1]->isHidden());
    table.advance(1); // 2500
    EXPECT_FALSE(form.Picture1[1]->isHidden());
    EXPECT_EQ(form.Picture1[1]->picture(), faceOf(form, "9S"));
    EXPECT_EQ(countOf(table.sound.played, Deal), 2);

    // The player's first card comes at 3000.
    table.advance(499);
    EXPECT_TRUE(form.Picture2[0]->isHidden());
    table.advance(1); // 3000
    EXPECT_EQ(form.Picture2[0]->picture(), faceOf(form, "5C"));
    EXPECT_FALSE(form.Picture2[0]->isHidden());

    // At 3499 only three cards are out and the hit button is still disabled, so the player's click
    // takes no card and leaves the total at 0.
    table.advance(499); // 3499: the hit button does nothing yet
    form.Command1->clickAsPlayer();
    EXPECT_EQ(form.DeckIndex, 2);
    EXPECT_FALSE(form.Command2->isEnabled());
    EXPECT_EQ(form.Label3->caption(), QStringLiteral("0"));

    // The fourth card at 3500 opens the player's turn: the total reads 12 (5 + 7), the dealer's
    // reads 0 while the hole card is down, and the deal timer stops.
    table.advance(1); // 3500
    EXPECT_EQ(form.Picture2[1]->picture(), faceOf(form, "7D"));
    EXPECT_TRUE(form.Command1->isEnabled());
    EXPECT_TRUE(form.Command2->isEnabled());
    EXPECT_EQ(table.status(), QStringLiteral("Your Turn"));
    EXPECT_EQ(form.Label3->caption(), QStringLiteral("12"));
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("0"));
    EXPECT_TRUE(holeFaceDown(form));
    // Both last-slot indexes are 1, because each side now fills slots 0 and 1.
    EXPECT_EQ(form.PlayerLastSlot, 1);
    EXPECT_EQ(form.DealerLastSlot, 1);
    EXPECT_FALSE(form.Timer1->isEnabled());
    EXPECT_EQ(countOf(table.sound.played, Deal), 4);

    // No fifth tick.
    table.advance(10000);
    EXPECT_EQ(form.DeckIndex, 3);
    EXPECT_TRUE(table.scheduler.idle());
    EXPECT_EQ(countOf(table.sound.played, Deal), 4);
}

TEST(OpeningDeal, ANaturalEndsThePlayersTurnAtOnceAndPaysTwiceTheBet) {
    // The natural must be handled the same way under both languages; "Black Jack" is the same text
    // in each.
    for (const bool danish : {false, true}) {
        SCOPED_TRACE(danish ? "Danish" : "English");
        Table table;
        Form1& form = table.open();
        if (danish)
            speakDanish(form);
        // Player AH KS is a two-card 21; the dealer's 9C 7D makes 16.
        table.stackRound({"9C", "7D"}, {"AH", "KS"});
        table.startAndDeal();

        // The player's turn never opens: buttons stay disabled, PlayerDone is -1 and the dealer
        // timer is armed.
        EXPECT_EQ(table.status(), QStringLiteral("Black Jack"));
        EXPECT_EQ(form.Label3->caption(), QStringLiteral("21"));
        EXPECT_FALSE(form.Command1->isEnabled());
        EXPECT_FALSE(form.Command2->isEnabled());
        EXPECT_EQ(form.PlayerDone, -1);
        EXPECT_TRUE(form.Timer2->isEnabled());

        // The hole card turns over 500 ms after the fourth card, showing the dealer's 16.
        table.advance(499);
        EXPECT_TRUE(holeFaceDown(form));
        table.advance(1);
        EXPECT_EQ(form.Picture1[0]->picture(), faceOf(form, "9C"));
        EXPECT_EQ(form.Label4->caption(), QStringLiteral("16"));

        // 800 ms is 500 for the reveal plus 300 for the settlement; the dealer does not draw on 16
        // against a natural. The natural pays twice the bet of 10, so 1000 becomes 1020.
        EXPECT_EQ(runUntilSettled(table), 800);
        EXPECT_EQ(table.status(), QStringLiteral("Black Jack"));
        EXPECT_EQ(table.cash(), QStringLiteral("1020"));
        EXPECT_EQ(form.Label9->caption(), QStringLiteral("1"));
        EXPECT_EQ(form.DeckIndex, 3);
    }
}

TEST(OpeningDeal, TwoAcesMakeTwelveAndOpenThePlayersTurn) {
    for (const bool danish : {false, true}) {
        Table table;
        Form1& form = table.open();
        if (danish)
            speakDanish(form);
        // AH AS counts one ace as 11 and the other as 1: 11 + 1 = 12, not 21, so the turn opens as
        // usual.
        table.stackRound({"9C", "7D"}, {"AH", "AS"});
        table.startAndDeal();
        EXPECT_EQ(form.Label3->caption(), QStringLiteral("12"));
        EXPECT_EQ(table.status(), danish ? QStringLiteral("Din Tur") : QStringLiteral("Your Turn"));
        EXPECT_TRUE(form.Command1->isEnabled());
        EXPECT_TRUE(form.Command2->isEnabled());
        EXPECT_FALSE(form.Timer2->isEnabled());
    }
}

TEST(OpeningDeal, ADealersTwoCard21IsNoNatural) {
    Table table;
    Form1& form = table.open();
    // The dealer's AH KH makes 21 with two cards, but only the player's two cards are checked for
    // a natural, so the turn opens and the dealer's total stays 0 until the reveal.
    table.stackRound({"AH", "KH"}, {"10S", "8S"});
    table.startAndDeal();
    EXPECT_EQ(table.status(), QStringLiteral("Your Turn"));
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("0"));
    EXPECT_TRUE(form.Command1->isEnabled());
    EXPECT_FALSE(form.Timer2->isEnabled());

    // The player stands on 18 and the dealer's revealed 21 wins, costing the bet of 10.
    table.hitThenStand(0);
    runUntilSettled(table);
    EXPECT_EQ(table.status(), QStringLiteral("YOU LOSE"));
    EXPECT_EQ(table.cash(), QStringLiteral("990"));
}

// --- Player's turn
// -------------------------------------------------------------------------------------

TEST(PlayersTurn, HitsTakeTheNextCardsIntoSlotsTwoToFourAndTheFifthEndsTheTurn) {
    Table table;
    Form1& form = table.open();
    // Player 2H 3H makes 5; the three hits bring 7, 10 and 14, filling slots 2, 3 and 4 from deck
    // positions 4 to 6.
    table.stackRound({"10C", "7C"}, {"2H", "3H"}, {"2D", "3D", "4D"});
    table.startAndDeal();
    const char* hits[] = {"2D", "3D", "4D"};
    const char* ranks[] = {"2", "3", "4"};
    const char* totals[] = {"7", "10", "14"};
    for (int i = 0; i < 3; ++i) {
        form.Command1->clickAsPlayer();
        const int slot = 2 + i;
        EXPECT_EQ(form.DeckIndex, 4 + i);
        EXPECT_EQ(form.PlayerLastSlot, slot);
        EXPECT_FALSE(form.Picture2[slot]->isHidden());
        EXPECT_EQ(form.Picture2[slot]->picture(), faceOf(form, hits[i]));
        EXPECT_EQ(form.Label2[slot]->caption(), QString::fromLatin1(ranks[i]));
        EXPECT_EQ(form.Label3->caption(), QString::fromLatin1(totals[i]));
    }
    // The fifth card ends the turn even below 21, with PlayerDone left at 0 rather than -1, and
    // the dealer timer armed.
    EXPECT_FALSE(form.Command1->isEnabled());
    EXPECT_FALSE(form.Command2->isEnabled());
    EXPECT_EQ(form.PlayerDone, 0);
    EXPECT_TRUE(form.Timer2->isEnabled());
    // Seven deal sounds: four from the opening deal and one for each hit.
    EXPECT_EQ(countOf(table.sound.played, Deal), 7);
}

TEST(PlayersTurn, TwentyOneOrMoreEndsTheTurnAndTheDealerActsOnceHalfASecondLater) {
    // Each case hits until the total reaches 21 or more, which ends the turn at the slot given: 10
    // + 5 + 6 = 21 in slot 2, 5 + 6 + 2 + 9 = 22 in slot 3, 2 + 3 + 4 + 5 + 7 = 21 in slot 4.
    const struct {
        const char* name;
        QStringList player, hits;
        int lastSlot;
        const char* total;
    } cases[] = {
        {"21 with the third card", {"10H", "5H"}, {"6H"}, 2, "21"},
        {"bust with the fourth card", {"5H", "6H"}, {"2H", "9H"}, 3, "22"},
        {"21 with the fifth card", {"2H", "3H"}, {"4H", "5H", "7H"}, 4, "21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        Form1& form = table.open();
        table.stackRound({"10C", "7C"}, c.player, c.hits);
        table.startAndDeal();
        for (qsizetype i = 0; i < c.hits.size(); ++i)
            form.Command1->clickAsPlayer();

        EXPECT_EQ(form.PlayerLastSlot, c.lastSlot);
        EXPECT_EQ(form.Label3->caption(), QString::fromLatin1(c.total));
        // Reaching 21 or more sets PlayerDone to -1 and arms the dealer timer while the status
        // still reads the player's turn.
        EXPECT_EQ(form.PlayerDone, -1);
        EXPECT_FALSE(form.Command1->isEnabled());
        EXPECT_FALSE(form.Command2->isEnabled());
        EXPECT_TRUE(form.Timer2->isEnabled());
        EXPECT_EQ(table.status(), QStringLiteral("Your Turn"));

        // From here on only the reveal's deal sound and the result sound should play.
        const qsizetype sounds = table.sound.played.size();
        table.advance(499);
        EXPECT_TRUE(holeFaceDown(form));
        table.advance(1);
        EXPECT_EQ(form.Picture1[0]->picture(), faceOf(form, "10C"));
        // The dealer stands on 17 at the reveal: one reveal, one settlement 300 ms later.
        table.advance(299);
        EXPECT_EQ(playedSince(table, sounds), QStringList{Deal});
        table.advance(1);
        EXPECT_EQ(playedSince(table, sounds).size(), 2);
        EXPECT_TRUE(table.scheduler.idle());
    }
}

TEST(PlayersTurn, ARefusedHitOnlyPlaysTheDealSound) {
    // Each case leaves the turn over in a different way: a stand, five cards, or reaching 21.
    const struct {
        const char* name;
        QStringList player, hits;
        bool stand;
    } cases[] = {
        {"after a stand", {"10H", "5H"}, {}, true},
        {"with five cards", {"2H", "3H"}, {"2D", "3D", "4D"}, false},
        {"after 21", {"10H", "5H"}, {"6H"}, false},
    };
    for (const auto& c : cases) {
        for (const bool sounds : {true, false}) {
            SCOPED_TRACE(c.name + std::string(sounds ? "" : ", silent"));
            Table table;
            Form1& form = table.open();
            // KD is stacked after the hits so that a card would be there to take if the refused
            // hit took one.
            table.stackRound({"10C", "7C"}, c.player, c.hits + QStringList{"KD"});
            table.startAndDeal();
            for (qsizetype i = 0; i < c.hits.size(); ++i)
                form.Command1->clickAsPlayer();
            if (c.stand)
                form.Command2->clickAsPlayer();
            form.Check1->setChecked(sounds);
            // Deck position, slot, total and caption are recorded here so the refused hit can be
            // shown to change none of them.
            const auto deckIndex = form.DeckIndex;
            const auto lastSlot = form.PlayerLastSlot;
            const auto total = form.PlayerTotal;
            const QString totalText = form.Label3->caption();
            const qsizetype played = table.sound.played.size();

            form.Command1_Click(); // the disabled button can only be reached directly

            // The handler still plays the deal sound when sounds are on, and nothing when they are
            // off.
            EXPECT_EQ(playedSince(table, played), sounds ? QStringList{Deal} : QStringList{});
            EXPECT_EQ(form.DeckIndex, deckIndex);
            EXPECT_EQ(form.PlayerLastSlot, lastSlot);
            EXPECT_EQ(form.PlayerTotal, total);
            EXPECT_EQ(form.Label3->caption(), totalText);
            // The next slot, if one exists, stays empty.
            if (lastSlot < 4) {
                EXPECT_TRUE(form.Picture2[lastSlot + 1]->isHidden());
            }
            // The dealer timer stays armed and the settlement timer is not started, so the refused
            // hit does not disturb the dealer's turn.
            EXPECT_TRUE(form.Timer2->isEnabled());
            EXPECT_FALSE(form.Timer3->isEnabled());
        }
    }
}

TEST(PlayersTurn, AStandLeavesTheHandAloneAndTheDealerActsHalfASecondLater) {
    Table table;
    Form1& form = table.open();
    table.stackRound({"10C", "7C"}, {"10H", "5H"});
    table.startAndDeal();
    const qsizetype sounds = table.sound.played.size();

    // A stand plays no sound, keeps the player's 15 in slots 0 and 1, and leaves the dealer's
    // total at 0 until the reveal.
    form.Command2->clickAsPlayer();

    EXPECT_EQ(form.PlayerDone, -1);
    EXPECT_FALSE(form.Command1->isEnabled());
    EXPECT_FALSE(form.Command2->isEnabled());
    EXPECT_EQ(form.PlayerLastSlot, 1);
    EXPECT_EQ(form.PlayerTotal, 15);
    EXPECT_EQ(form.Label3->caption(), QStringLiteral("15"));
    EXPECT_EQ(form.DealerTotal, 0);
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("0"));
    EXPECT_EQ(form.Label2[0]->caption(), QStringLiteral("10"));
    EXPECT_EQ(form.Label2[1]->caption(), QStringLiteral("5"));
    EXPECT_EQ(table.status(), QStringLiteral("Your Turn"));
    EXPECT_EQ(playedSince(table, sounds), QStringList{});

    // The reveal comes exactly 500 ms after the stand and shows 10 + 7 = 17.
    table.advance(499);
    EXPECT_TRUE(holeFaceDown(form));
    table.advance(1);
    EXPECT_FALSE(holeFaceDown(form));
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("17"));
}

// --- Dealer's turn
// ------------------------------------------------------------------------------------

TEST(DealersTurn, RevealsThenDrawsWhileBehindAndBelowSeventeen) {
    const struct {
        // settledAfter is 800 when the dealer stops at the reveal, plus 500 for each drawn card;
        // the bust and the natural against 13 take 1300 with no draw, one extra half-second while
        // the dealer sits below 17 without drawing.
        const char* name;
        QStringList dealer, player, rest;
        int hits;
        int settledAfter; // ms from the end of the player's turn
        int dealerCards;
        int dealerTotal;
        const char* status;
    } cases[] = {
        {"18 against a revealed 18", {"9H", "9D"}, {"10S", "8S"}, {}, 0, 800, 2, 18, "SAME"},
        {"15 against a revealed 16", {"10H", "6H"}, {"10S", "5S"}, {}, 0, 800, 2, 16, "YOU LOSE"},
        {"20 against a revealed 17", {"10H", "7H"}, {"10S", "QS"}, {}, 0, 800, 2, 17, "YOU WIN"},
        {"a bust player against 14",
         {"10H", "4H"},
         {"10S", "5S"},
         {"KS"},
         1,
         1300,
         2,
         14,
         "YOU LOSE"},
        {"a natural against 13", {"10H", "3H"}, {"AS", "KS"}, {}, 0, 1300, 2, 13, "Black Jack"},
        {"a natural against 18", {"10H", "8H"}, {"AS", "KS"}, {}, 0, 800, 2, 18, "Black Jack"},
        {"20 against 12", {"10H", "2H"}, {"10S", "QS"}, {"3D", "4D"}, 0, 1800, 4, 19, "YOU WIN"},
        {"a draw over 21", {"10H", "6H"}, {"10S", "9S"}, {"KD"}, 0, 1300, 3, 26, "YOU WIN"},
        {"a draw to a level 16", {"10H", "3H"}, {"10S", "6S"}, {"3D"}, 0, 1300, 3, 16, "SAME"},
        {"the fifth card below 17",
         {"2H", "3H"},
         {"10S", "9S"},
         {"2D", "2C", "3D"},
         0,
         2300,
         5,
         12,
         "YOU WIN"},
        {"two aces drawn",
         {"10H", "4H"},
         {"10S", "9S"},
         {"AD", "AC", "2C"},
         0,
         2300,
         5,
         18,
         "YOU WIN"},
    };
    // Each case settles with the dealer drawing only while behind the player and below 17: 12
    // draws 3 and 4 to reach 19 against 20; 14 draws AD, AC and 2C to 18, where 10 + 4 + 1 + 1 + 2
    // = 18 and an ace as 11 would make 28.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        Form1& form = table.open();
        table.stackRound(c.dealer, c.player, c.rest);
        table.startAndDeal();
        table.hitThenStand(c.hits);
        const qsizetype sounds = table.sound.played.size();

        EXPECT_EQ(runUntilSettled(table), c.settledAfter);

        // Draws are the dealer's cards beyond the two dealt at the start.
        const int draws = c.dealerCards - 2;
        EXPECT_EQ(form.DealerLastSlot, c.dealerCards - 1);
        // Four opening cards use positions 0 to 3; the player's hits come next and the dealer's
        // draws after them.
        EXPECT_EQ(form.DeckIndex, 3 + c.hits + draws);
        EXPECT_EQ(form.DealerTotal, c.dealerTotal);
        EXPECT_EQ(form.Label4->caption(), QString::number(c.dealerTotal));
        EXPECT_EQ(form.Picture1[0]->picture(), faceOf(form, c.dealer[0]));
        for (int i = 0; i < draws; ++i)
            EXPECT_EQ(form.Picture1[2 + i]->picture(), faceOf(form, c.rest[c.hits + i]));
        // With fewer than five cards, the slot after the last drawn one stays empty.
        if (c.dealerCards < 5) {
            EXPECT_TRUE(form.Picture1[c.dealerCards]->isHidden());
        }
        // One deal sound for the reveal plus one per draw.
        EXPECT_EQ(countOf(playedSince(table, sounds), Deal), 1 + draws);
        EXPECT_EQ(table.status(), QString::fromLatin1(c.status));
        EXPECT_TRUE(table.scheduler.idle());
    }
}

TEST(DealersTurn, DrawsOneCardEveryHalfSecond) {
    Table table;
    Form1& form = table.open();
    // The dealer's 2H 3H makes 5 against the player's 19, so the dealer draws all three cards up
    // to the five-card limit.
    table.stackRound({"2H", "3H"}, {"10S", "9S"}, {"2D", "2C", "3D"});
    table.startAndDeal();
    form.Command2->clickAsPlayer();
    // At 500 ms only the reveal has happened: total 5, no draw yet.
    table.advance(500);
    EXPECT_EQ(form.DealerLastSlot, 1);
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("5"));
    // Each draw lands exactly 500 ms after the one before.
    for (int slot = 2; slot <= 4; ++slot) {
        table.advance(499);
        EXPECT_TRUE(form.Picture1[slot]->isHidden()) << slot;
        table.advance(1);
        EXPECT_FALSE(form.Picture1[slot]->isHidden()) << slot;
        EXPECT_EQ(form.DealerLastSlot, slot);
    }
    // 5 + 2 + 2 + 3 = 12; five cards end the dealer's turn below 17.
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("12"));
    // The settlement follows 300 ms after the last draw and re-enables the start button.
    table.advance(299);
    EXPECT_FALSE(form.Command3->isEnabled());
    table.advance(1);
    EXPECT_TRUE(form.Command3->isEnabled());
}

// --- Settlement
// -----------------------------------------------------------------------------------------

TEST(RoundOutcome, FollowsTheNaturalThenTheTotals) {
    const struct {
        bool natural;
        int player, dealer;
        Outcome outcome;
    } cases[] = {
        {true, 21, 21, Outcome::Win},   {true, 21, 13, Outcome::Win},
        {false, 21, 21, Outcome::Tie},  {false, 18, 18, Outcome::Tie},
        {false, 17, 20, Outcome::Loss}, {false, 20, 17, Outcome::Win},
        {false, 20, 26, Outcome::Win},  {false, 21, 22, Outcome::Win},
        {false, 22, 17, Outcome::Loss}, {false, 25, 23, Outcome::Loss},
        {false, 22, 22, Outcome::Loss}, {false, 0, 0, Outcome::Tie},
    };
    // A natural wins even against 21; otherwise equal totals tie (including 0 against 0), a player
    // over 21 loses even to 22 or 23, and a dealer over 21 loses to any player at or under 21.
    for (const auto& c : cases)
        EXPECT_EQ(roundOutcome(c.natural, static_cast<std::int16_t>(c.player),
                               static_cast<std::int16_t>(c.dealer)),
                  c.outcome)
            << c.natural << " " << c.player << " vs " << c.dealer;
}

TEST(Settlement, ShowsTheResultAndMovesTheBetOnce) {
    // bets is the number of bets the cash moves by: 2 for a natural, 1 for a win, -1 for a loss, 0
    // for a tie.
    const struct {
        const char* name;
        QStringList dealer, player, rest;
        int hits;
        const char* english;
        const char* danish;
        int bets; // how many bets the cash moves by
        const char* won;
        const char* lost;
        const char* sound;
    } cases[] = {
        {"a natural against the dealer's two-card 21",
         {"AH", "KH"},
         {"AS", "KS"},
         {},
         0,
         "Black Jack",
         "Black Jack",
         2,
         "1",
         "0",
         "youwin.wav"},
        {"a three-card 21 against the dealer's two-card 21",
         {"AH", "KH"},
         {"7S", "7D"},
         {"7C"},
         1,
         "SAME",
         "LIGE",
         0,
         "0",
         "0",
         "shuffle1.wav"},
        {"a dealer over 21",
         {"10H", "6H"},
         {"10S", "9S"},
         {"KD"},
         0,
         "YOU WIN",
         "DU VANDT",
         1,
         "1",
         "0",
         "youwin.wav"},
        {"a dealer ahead",
         {"10H", "9H"},
         {"10S", "7S"},
         {},
         0,
         "YOU LOSE",
         "DU TABTE",
         -1,
         "0",
         "1",
         "youlose.wav"},
        {"a player over 21",
         {"10H", "4H"},
         {"10S", "5S"},
         {"KS"},
         1,
         "YOU LOSE",
         "DU TABTE",
         -1,
         "0",
         "1",
         "youlose.wav"},
        {"five cards earn nothing extra",
         {"10H", "QH"},
         {"2S", "3S"},
         {"4S", "5S", "6S"},
         3,
         "SAME",
         "LIGE",
         0,
         "0",
         "0",
         "shuffle1.wav"},
    };
    // Each case runs in both languages with a bet of 30, so the cash ends at 1000 + 30 × bets.
    for (const auto& c : cases) {
        for (const bool danish : {false, true}) {
            SCOPED_TRACE(c.name + std::string(danish ? ", Danish" : ""));
            Table table;
            Form1& form = table.open();
            if (danish)
                speakDanish(form);
            form.HScroll1->setValue(30);
            table.stackRound(c.dealer, c.player, c.rest);
            table.startAndDeal();
            table.hitThenStand(c.hits);
            const qsizetype sounds = table.sound.played.size();

            runUntilSettled(table);

            EXPECT_EQ(table.status(), QString::fromLatin1(danish ? c.danish : c.english));
            // e.g. the natural ends at 1060 and a loss at 970.
            EXPECT_EQ(table.cash(), QString::number(1000 + 30 * c.bets));
            EXPECT_EQ(form.Label9->caption(), QString::fromLatin1(c.won));
            EXPECT_EQ(form.Label8->caption(), QString::fromLatin1(c.lost));
            const QStringList played = playedSince(table, sounds);
            ASSERT_FALSE(played.isEmpty());
            EXPECT_EQ(played.last(), QString::fromLatin1(c.sound));
            // Exactly one result sound plays per round: the win, loss or tie sound.
            EXPECT_EQ(countOf(played, "youwin.wav") + countOf(played, "youlose.wav") +
                          countOf(played, "shuffle1.wav"),
                      1);
            // No message box appears for these cash levels.
            EXPECT_TRUE(table.dialogs.shown.empty());

            // Settled once: nothing more happens, however long the table waits.
            EXPECT_FALSE(form.Timer2->isEnabled());
            EXPECT_FALSE(form.Timer3->isEnabled());
            EXPECT_TRUE(table.scheduler.idle());
            EXPECT_TRUE(form.Command3->isEnabled());
            EXPECT_TRUE(form.HScroll1->isEnabled());
            EXPECT_FALSE(form.Command1->isEnabled());
            EXPECT_FALSE(form.Command1->isHidden());
            // Ten more seconds add no sound and no cash, so the settlement ran only once.
            table.advance(10000);
            EXPECT_EQ(table.sound.played.size(), sounds + played.size());
            EXPECT_EQ(table.cash(), QString::number(1000 + 30 * c.bets));
        }
    }
}

TEST(Settlement, APlayerOverTwentyOneLosesEvenAgainstADealerOverTwentyOne) {
    Table table;
    Form1& form = table.open();
    // The totals and status are set directly and the settlement handler called without a round: 25
    // against 23 is a loss, so the default bet of 10 leaves 990 and the loss count reaches 1.
    form.PlayerTotal = 25;
    form.DealerTotal = 23;
    form.Label5->setCaption("Your Turn");
    form.Timer3_Timer();
    EXPECT_EQ(table.status(), QStringLiteral("YOU LOSE"));
    EXPECT_EQ(table.cash(), QStringLiteral("990"));
    EXPECT_EQ(form.Label8->caption(), QStringLiteral("1"));
    EXPECT_EQ(form.Label9->caption(), QStringLiteral("0"));
}

TEST(Settlement, ANaturalAtTheTopBetAddsTwentyThousand) {
    Table table;
    Form1& form = table.open();
    // The slider maximum is raised so a bet of 10000 can be set; a natural pays twice that, so
    // 40000 becomes 60000 with no message box.
    form.Label10->setCaption("40000");
    form.HScroll1->setMaximum(10000);
    form.HScroll1->setValue(10000);
    table.stackRound({"9C", "7D"}, {"AH", "QS"});
    table.startAndDeal();
    runUntilSettled(table);
    EXPECT_EQ(table.status(), QStringLiteral("Black Jack"));
    EXPECT_EQ(table.cash(), QStringLiteral("60000"));
    EXPECT_TRUE(table.dialogs.shown.empty());
}

namespace {
// A sound that notes what the table showed when each sound started.
class WatchingSound : public Sound {
public:
    // One record per sound: its file name and the status and cash captions at the moment it began.
    struct Heard {
        QString name, status, cash;
    };
    // Before the form pointer is set (for example while the form is being built) the captions are
    // recorded as empty strings.
    void play(const QString& name) override {
        heard.push_back({name, form ? form->Label5->caption() : QString(),
                         form ? form->Label10->caption() : QString()});
    }
    Form1* form = nullptr;
    std::vector<Heard> heard;
};
} // namespace

TEST(Settlement, WinAndLossSoundBeforeTheTextAndATieAfterIt) {
    const struct {
        QStringList dealer, player;
        const char* sound;
        const char* statusHeard;
    } cases[] = {
        {{"10H", "7H"}, {"10S", "9S"}, "youwin.wav", "Your Turn"},
        {{"10H", "9H"}, {"10S", "7S"}, "youlose.wav", "Your Turn"},
        {{"10H", "8H"}, {"10S", "8S"}, "shuffle1.wav", "SAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        Table table;
        WatchingSound sound;
        // The form is built by hand so that it plays through this sound object while sharing the
        // table's clock, dialogs, random source and folder.
        Form1 form(Services{table.scheduler, table.dialogs, sound, table.random, table.clock,
                            table.folder.path()});
        sound.form = &form;
        table.stackRound(c.dealer, c.player);
        form.Command3->clickAsPlayer();
        // 3500 ms completes the opening deal, after which the player stands.
        table.advance(3500);
        form.Command2->clickAsPlayer();
        // Earlier sounds are dropped so only the reveal and the result remain.
        sound.heard.clear();
        // 800 ms covers the reveal at 500 and the settlement at 300.
        table.advance(800);

        ASSERT_EQ(sound.heard.size(), 2u); // the reveal, then the result
        // Dealer 17 against 19 wins, 19 against 17 loses, 18 against 18 ties.
        EXPECT_EQ(sound.heard[1].name, QString::fromLatin1(c.sound));
        // Win and loss sounds start while the status still reads the player's turn and the cash is
        // still 1000; the tie sound starts only after "SAME" is shown.
        EXPECT_EQ(sound.heard[1].status, QString::fromLatin1(c.statusHeard));
        EXPECT_EQ(sound.heard[1].cash, QStringLiteral("1000"));
        EXPECT_TRUE(form.Command3->isEnabled());
    }
}

TEST(Settlement, NothingMovesWhileItsBoxIsOpenAndTheTableOpensLast) {
    const struct {
        const char* name;
        const char* cash;
        int bet;
        QStringList dealer, player;
        const char* cashDuringBox;
        const char* cashAfter;
        int boxes;
    } cases[] = {
        {"a loss to nothing offers the loan",
         "100",
         100,
         {"10H", "9H"},
         {"10S", "7S"},
         "0",
         "1000",
         2},
        {"a win to 2500 raises the limit",
         "2490",
         10,
         {"10H", "7H"},
         {"10S", "9S"},
         "2500",
         "2500",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        Form1& form = table.open();
        form.Label10->setCaption(QString::fromLatin1(c.cash));
        form.HScroll1->setValue(c.bet);
        table.stackRound(c.dealer, c.player);
        table.startAndDeal();
        form.Command2->clickAsPlayer();

        // Everything the first box lets the test see, with defaults that fail the checks below if
        // no box opens.
        struct Seen {
            bool start = true, slider = true, settling = false;
            QString cash, status, won, lost;
            qsizetype soundsBefore = 0, soundsAfter = 0, boxesAfter = 0;
        } seen;
        // Only the first box is inspected; later boxes, such as the loan offer, return at once.
        bool first = true;
        table.dialogs.whileOpen = [&](const MessageBox&) {
            if (!first)
                return;
            first = false;
            // While the box is open, the start button and slider must still be locked and the
            // settlement timer still running.
            seen.start = form.Command3->isEnabled();
            seen.slider = form.HScroll1->isEnabled();
            seen.settling = form.Timer3->isEnabled();
            // The cash, the counts and the status are already updated when the first box shows.
            seen.cash = table.cash();
            seen.won = form.Label9->caption();
            seen.lost = form.Label8->caption();
            seen.soundsBefore = table.sound.played.size();
            seen.status = table.status();
            // Ten seconds of table time pass inside the box; the checks below require that no
            // sound plays and no further box opens.
            table.advance(5000);
            seen.soundsAfter = table.sound.played.size();
            seen.boxesAfter = static_cast<qsizetype>(table.dialogs.shown.size());
        };
        // Every box is answered yes, which in the loss case accepts the loan.
        table.dialogs.answer(true);
        runUntilSettled(table);

        EXPECT_FALSE(seen.start);
        EXPECT_FALSE(seen.slider);
        EXPECT_TRUE(seen.settling);
        EXPECT_EQ(seen.cash, QString::fromLatin1(c.cashDuringBox));
        // Exactly one of the win and loss counts had already been raised by the time of the box.
        EXPECT_EQ(seen.won.toInt() + seen.lost.toInt(), 1);
        EXPECT_EQ(seen.soundsAfter, seen.soundsBefore);
        EXPECT_EQ(seen.boxesAfter, 1);
        EXPECT_EQ(table.status(), seen.status);

        // After the box closes, the status, counts and single result sound are unchanged; only the
        // cash can change through the loan, and the table opens last.
        EXPECT_EQ(static_cast<int>(table.dialogs.shown.size()), c.boxes);
        EXPECT_EQ(table.cash(), QString::fromLatin1(c.cashAfter));
        EXPECT_EQ(form.Label9->caption(), seen.won);
        EXPECT_EQ(form.Label8->caption(), seen.lost);
        EXPECT_EQ(countOf(table.sound.played, "youwin.wav") +
                      countOf(table.sound.played, "youlose.wav"),
                  1);
        EXPECT_TRUE(form.Command3->isEnabled());
        EXPECT_TRUE(form.HScroll1->isEnabled());
        EXPECT_FALSE(form.Timer2->isEnabled());
        EXPECT_FALSE(form.Timer3->isEnabled());
        EXPECT_TRUE(table.scheduler.idle());
    }
}

// --- Many rounds
// ------------------------------------------------------------------------------------------

// The rules of the table written out on their own, from the cards on the table and nothing of
// the game's, to check whole rounds against.
namespace {
namespace model {

// Reads the rank from the deck entry's text after its first two characters. 0 is taken as an ace,
// and other ranks count rank + 1 capped at 10.
int rankOf(const QString& code) {
    return code.mid(2).trimmed().toInt();
}

// Aces as 1, one of them as 11 when that fits.
int total(const std::vector<int>& ranks) {
    // Aces add 1 each; one ace is raised to 11 when that stays within 21. E.g. ranks {0, 12} give
    // 1 + 10 = 11 plus 10 = 21, and {0, 0} give 2 plus 10 = 12.
    int sum = 0;
    bool ace = false;
    for (const int rank : ranks) {
        sum += rank == 0 ? 1 : std::min(rank + 1, 10);
        ace = ace || rank == 0;
    }
    return ace && sum + 10 <= 21 ? sum + 10 : sum;
}

enum class Result { Win, Loss, Tie };

// A natural wins outright. Otherwise the higher score wins, where a total over 21 scores below
// any other and the player's below the dealer's: a player over 21 loses whatever the dealer holds.
Result result(bool natural, int player, int dealer) {
    if (natural)
        return Result::Win;
    // A player over 21 scores -1 and a dealer over 21 scores 0, so 22 against 22 is a loss while
    // 20 against 26 is a win.
    const int playerScore = player > 21 ? -1 : player;
    const int dealerScore = dealer > 21 ? 0 : dealer;
    if (playerScore == dealerScore)
        return Result::Tie;
    return playerScore > dealerScore ? Result::Win : Result::Loss;
}

} // namespace model
} // namespace

TEST(Soak, ThousandsOfRandomRoundsSettleOnceAndPayByTheTotals) {
    Table table;
    Form1& form = table.open();
    // A fixed seed makes every run play the same bets, answers and hit choices.
    std::mt19937 choices(20261212);
    bool repayAnswer = false;
    bool loanAnswer = false;
    bool loanOffered = false;
    // Answers the repayment box and the loan offer with the values chosen for this round, and
    // notes whether the loan was offered.
    table.dialogs.whileOpen = [&](const MessageBox& box) {
        if (box.text.startsWith("We can see"))
            table.dialogs.answer(repayAnswer);
        if (box.text.startsWith("Want to take a loan")) {
            loanOffered = true;
            table.dialogs.answer(loanAnswer);
        }
    };

    // Now and then the player helps himself to the cheat cash between rounds, so that the
    // loan shark's repayment comes due as well.
    form.Label16->doubleClickAsPlayer();
    // The double click must have turned cheat mode on, or the later cheat-cash clicks would do
    // nothing.
    ASSERT_NE(form.CheatMode, 0);

    constexpr int rounds = 3000;
    int naturals = 0, busts = 0, fiveCards = 0, loans = 0, repayments = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round sets the clock to a different time of day within 86400 seconds.
        table.clock.seconds = (round * 7919) % 86400 + 0.5;
        // Every 200th round, the player takes the cheat cash.
        if (round % 200 == 199)
            form.Label17->clickAsPlayer();
        // In about a third of the rounds the bet is moved to a random value from 0 up to the
        // slider's maximum.
        if (choices() % 3 == 0)
            form.HScroll1->setValue(static_cast<int>(choices() % (form.HScroll1->maximum() + 1)));
        // Repayment is accepted half the time and the loan three times in four.
        repayAnswer = choices() % 2 == 0;
        loanAnswer = choices() % 4 != 0;
        loanOffered = false;
        // Cash, bet, debt, counts, sounds and boxes are captured before the start so the round's
        // effect can be worked out.
        const double cashBefore = table.cash().toDouble();
        const int betBefore = form.HScroll1->value();
        const std::int32_t debtBefore = form.LoanDebt;
        const int won = form.Label9->caption().toInt();
        const int lost = form.Label8->caption().toInt();
        const qsizetype sounds = table.sound.played.size();
        const size_t boxes = table.dialogs.shown.size();

        form.Command3->clickAsPlayer();
        ASSERT_FALSE(form.Command3->isEnabled());

        // If the repayment box came at this start and was accepted, the cash drops by the debt
        // plus a quarter, rounded down: a debt of 1000 costs 1250. The debt must then be 0.
        double cashStart = cashBefore;
        if (repayAnswer && table.dialogs.shown.size() > boxes &&
            table.dialogs.shown[boxes].text.startsWith("We can see")) {
            cashStart -= std::floor(debtBefore * 1.25);
            EXPECT_EQ(form.LoanDebt, 0);
            ++repayments;
        }
        ASSERT_EQ(table.cash().toDouble(), cashStart);
        // The bet is cut to the cash only when the cash is below both the bet and 32500, e.g. 39
        // against 40 gives 39.
        const int bet =
            cashStart < betBefore && cashStart < 32500 ? static_cast<int>(cashStart) : betBefore;
        ASSERT_EQ(form.Label13->caption(), QString::number(bet));

        // 3500 ms deals all four opening cards.
        table.advance(3500);
        int hits = 0;
        // The loop ends once the hit button is disabled: after a natural, a stand, 21 or more, or
        // five cards. The player hits 90% of the time below 12, 50% below 17 and 10% otherwise.
        while (form.Command1->isEnabled()) {
            const int total = form.PlayerTotal;
            const unsigned chance = total < 12 ? 90 : total < 17 ? 50 : 10;
            if (choices() % 100 < chance) {
                form.Command1->clickAsPlayer();
                ++hits;
            } else {
                form.Command2->clickAsPlayer();
            }
        }
        // Runs the dealer's turn and the settlement until nothing is left scheduled.
        table.runToIdle();

        // What the cards on the table say should have happened.
        std::vector<int> player{model::rankOf(form.List2.list(2)),
                                model::rankOf(form.List2.list(3))};
        const bool natural = model::total(player) == 21;
        for (int i = 0; i < hits; ++i)
            player.push_back(model::rankOf(form.List2.list(4 + i)));
        const int playerTotal = model::total(player);
        // The dealer's first two cards are positions 0 and 1; its draws follow the player's hits,
        // so the first draw is position 4 + hits.
        std::vector<int> dealer{model::rankOf(form.List2.list(0)),
                                model::rankOf(form.List2.list(1))};
        int draws = 0;
        // The dealer draws only when the player has no natural and is not over 21, and then only
        // while behind, below 17 and under five cards.
        if (!natural && playerTotal <= 21) {
            while (model::total(dealer) < playerTotal && model::total(dealer) < 17 && draws < 3) {
                ++draws;
                dealer.push_back(model::rankOf(form.List2.list(3 + hits + draws)));
            }
        }
        const int dealerTotal = model::total(dealer);
        ASSERT_EQ(form.PlayerTotal, playerTotal);
        ASSERT_EQ(form.DealerTotal, dealerTotal);
        ASSERT_EQ(form.PlayerLastSlot, 1 + hits);
        ASSERT_EQ(form.DealerLastSlot, 1 + draws);
        ASSERT_EQ(form.DeckIndex, 3 + hits + draws);
        // At most three hits and three draws, so no more than ten cards are used: positions 0 to
        // 9.
        ASSERT_LE(form.DeckIndex, 9);

        const model::Result result = model::result(natural, playerTotal, dealerTotal);
        const QStringList played = playedSince(table, sounds);
        const int wins = countOf(played, "youwin.wav");
        const int losses = countOf(played, "youlose.wav");
        const int ties = countOf(played, "shuffle1.wav");
        // Exactly one result sound, matching the model's outcome.
        ASSERT_EQ(wins + losses + ties, 1);
        double expectedCash = cashStart;
        switch (result) {
        case model::Result::Win:
            ASSERT_EQ(wins, 1);
            ASSERT_EQ(table.status(), natural ? "Black Jack" : "YOU WIN");
            // A natural pays twice the bet, any other win once.
            expectedCash += natural ? 2 * bet : bet;
            ASSERT_EQ(form.Label9->caption().toInt(), won + 1);
            ASSERT_EQ(form.Label8->caption().toInt(), lost);
            break;
        case model::Result::Loss:
            ASSERT_EQ(losses, 1);
            ASSERT_EQ(table.status(), "YOU LOSE");
            expectedCash -= bet;
            ASSERT_EQ(form.Label9->caption().toInt(), won);
            ASSERT_EQ(form.Label8->caption().toInt(), lost + 1);
            break;
        case model::Result::Tie:
            ASSERT_EQ(ties, 1);
            ASSERT_EQ(table.status(), "SAME");
            ASSERT_EQ(form.Label9->caption().toInt(), won);
            ASSERT_EQ(form.Label8->caption().toInt(), lost);
            break;
        }
        // The loan is offered exactly when a loss leaves the cash at 0.
        ASSERT_EQ(loanOffered, result == model::Result::Loss && expectedCash == 0);
        // An accepted loan sets the cash to 1000 and the bet to 50.
        if (loanOffered && loanAnswer) {
            expectedCash = 1000;
            ASSERT_EQ(form.Label13->caption(), QStringLiteral("50"));
            ++loans;
        }
        ASSERT_EQ(table.cash().toDouble(), expectedCash);

        // When a round ends the table is idle and ready: no timer is running, and the start button
        // and slider are enabled.
        ASSERT_TRUE(table.scheduler.idle());
        ASSERT_FALSE(form.Timer1->isEnabled());
        ASSERT_FALSE(form.Timer2->isEnabled());
        ASSERT_FALSE(form.Timer3->isEnabled());
        ASSERT_TRUE(form.Command3->isEnabled());
        ASSERT_TRUE(form.HScroll1->isEnabled());

        // Count the rare paths so the checks below can show random play reached each of them.
        naturals += natural;
        busts += playerTotal > 21;
        fiveCards += hits == 3 || draws == 3;
    }
    // The random play reached the rare paths too.
    EXPECT_GT(naturals, 0);
    EXPECT_GT(busts, 0);
    EXPECT_GT(fiveCards, 0);
    EXPECT_GT(loans, 0);
    EXPECT_GT(repayments, 0);
}
