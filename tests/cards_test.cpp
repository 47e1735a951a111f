// The card model and hand totals: codes, decks, the shuffle, the lookups and the ace rule.

#include "support/form_fixture.h"
#include "table/cards.h"
#include "table/totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// All 52 codes in face order: place i holds suit i / 13 and rank i % 13, so place 14 is "1 1".
QStringList referenceCodes() {
    QStringList codes;
    for (int i = 0; i < 52; ++i)
        codes.append(cardCode(i / 13, i % 13));
    return codes;
}

} // namespace

// --- Codes and lookups -------------------------------------------------------------------------

TEST(CardCode, IsTheSuitDigitThenTheRankWithOneLeadingBlank) {
    // The suit digit, one blank, then the rank index with no padding, so the codes are three or
    // four characters long.
    const struct {
        int suit, rank;
        const char* code;
    } cases[] = {
        {0, 0, "0 0"}, {0, 9, "0 9"},   {0, 12, "0 12"},
        {1, 0, "1 0"}, {2, 10, "2 10"}, {3, 12, "3 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardCode(c.suit, c.rank), QString::fromLatin1(c.code)) << c.suit << "/" << c.rank;
}

// Every code is distinct, and the rank index read back from each code matches the one it was built
// from.
TEST(CardCode, EveryCodeIsDistinctAndCarriesItsRankInTheLastTwoCharacters) {
    const QStringList codes = referenceCodes();
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 52);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(rankIndexOfCode(codes[i]), i % 13) << codes[i].toStdString();
}

TEST(ShuffleIndex, MapsTheWholeUnitRangeOntoTheFiftyTwoPlaces) {
    EXPECT_EQ(shuffleIndex(0.0f), 0);
    EXPECT_EQ(shuffleIndex(std::nextafter(1.0f, 0.0f)), 51);
    EXPECT_EQ(shuffleIndex(0.5f), 26);
    // A float product would round this one up to 41; the place is 40.
    EXPECT_EQ(shuffleIndex(0x1.93b13ap-1f), 40);
    EXPECT_EQ(shuffleIndex(0x1.bb13bp-1f), 44);
    // The midpoint of each fifty-second of the range lands on its own place, so every place can be
    // reached.
    for (int k = 0; k < 52; ++k)
        EXPECT_EQ(shuffleIndex((static_cast<float>(k) + 0.5f) / 52.0f), k);
}

// --- The decks
// ------------------------------------------------------------------------------------

TEST(ReferenceDeck, PrepareRoundBuildsTheFiftyTwoCodesInFaceOrderOnce) {
    Table table;
    Form1& form = table.open();
    // List1 is empty until the first PrepareRound.
    EXPECT_EQ(listEntries(form.List1).size(), 0);

    form.PrepareRound();
    ASSERT_EQ(listEntries(form.List1).size(), 52);
    EXPECT_EQ(form.List1.list(0), QStringLiteral("0 0"));
    EXPECT_EQ(form.List1.list(12), QStringLiteral("0 12"));
    EXPECT_EQ(form.List1.list(13), QStringLiteral("1 0"));
    EXPECT_EQ(form.List1.list(51), QStringLiteral("3 12"));
    EXPECT_EQ(listEntries(form.List1), referenceCodes());

    // A second call leaves the same 52 entries, so the reference deck is built only once.
    form.PrepareRound();
    EXPECT_EQ(listEntries(form.List1), referenceCodes());
}

// PrepareRound clears the done flag, re-enables both buttons and zeroes the totals and their
// labels. DeckIndex goes to -1 so the first card comes from place 0, but the last-slot markers of
// the previous round are kept.
TEST(ReferenceDeck, PrepareRoundResetsTheRoundButKeepsTheLastSlots) {
    Table table;
    Form1& form = table.open();
    form.PlayerDone = -1;
    form.Command1->setEnabled(false);
    form.Command2->setEnabled(false);
    form.PlayerTotal = 19;
    form.DealerTotal = 23;
    form.Label3->setCaption("19");
    form.Label4->setCaption("23");
    form.Label5->setCaption("YOU WIN");
    form.PlayerLastSlot = 4;
    form.DealerLastSlot = 3;

    form.PrepareRound();

    EXPECT_EQ(form.PlayerDone, 0);
    EXPECT_TRUE(form.Command1->isEnabled());
    EXPECT_TRUE(form.Command2->isEnabled());
    EXPECT_EQ(form.PlayerTotal, 0);
    EXPECT_EQ(form.DealerTotal, 0);
    EXPECT_EQ(form.Label3->caption(), QString());
    EXPECT_EQ(form.Label4->caption(), QString());
    EXPECT_EQ(form.Label5->caption(), QString());
    EXPECT_EQ(form.DeckIndex, -1);
    EXPECT_EQ(form.PlayerLastSlot, 4);
    EXPECT_EQ(form.DealerLastSlot, 3);
}

// Sorting both sides shows that each of twenty shuffles is a permutation of the 52 codes, with
// nothing lost or doubled.
TEST(Shuffle, HoldsEveryReferenceCodeExactlyOnce) {
    Table table;
    Form1& form = table.open();
    form.PrepareRound();
    for (int round = 0; round < 20; ++round) {
        form.ShuffleDeck();
        QStringList shuffled = listEntries(form.List2);
        ASSERT_EQ(shuffled.size(), 52);
        shuffled.sort();
        QStringList reference = referenceCodes();
        reference.sort();
        EXPECT_EQ(shuffled, reference);
    }
}

// Cards are placed in the order their places are first drawn: a stacked KS comes out as "3 12" at
// the top and AH as "0 0" next.
TEST(Shuffle, ReplacesTheWholeRoundDeckInTheOrderTheIndexesAreFirstDrawn) {
    Table table;
    Form1& form = table.open();
    form.PrepareRound();
    table.stackDeck({"KS", "AH"});
    form.ShuffleDeck();
    EXPECT_EQ(form.List2.list(0), QStringLiteral("3 12"));
    EXPECT_EQ(form.List2.list(1), QStringLiteral("0 0"));

    // Repeats of an index already taken are drawn again and skipped.
    table.random.queue(0.0f);
    table.random.queue(0.0f);
    table.stackDeck({"AH", "QD"});
    form.ShuffleDeck();
    ASSERT_EQ(listEntries(form.List2).size(), 52);
    EXPECT_EQ(form.List2.list(0), QStringLiteral("0 0"));
    EXPECT_EQ(form.List2.list(1), QStringLiteral("1 11"));
    EXPECT_EQ(form.List2.list(2), QStringLiteral("0 1"));
    EXPECT_EQ(form.List2.list(51), QStringLiteral("3 12"));
}

// Each shuffle reseeds from the clock's seconds, stored as a float.
TEST(Shuffle, ReseedsFromTheClockEveryTime) {
    Table table;
    Form1& form = table.open();
    form.PrepareRound();
    table.clock.seconds = 3723.25;
    form.ShuffleDeck();
    table.clock.seconds = 86399.5;
    form.ShuffleDeck();
    EXPECT_EQ(table.random.reseeds, (std::vector<float>{3723.25f, 86399.5f}));

    // A round start shuffles once, and so reseeds once.
    table.clock.seconds = 100.75;
    form.Command3->clickAsPlayer();
    EXPECT_EQ(table.random.reseeds, (std::vector<float>{3723.25f, 86399.5f, 100.75f}));
}

// Every repeated place costs an extra draw, so the average number of draws per shuffle measures
// the skipping.
TEST(Shuffle, TakesAboutTwoHundredThirtySixDrawsOnAverage) {
    Table table;
    Form1& form = table.open();
    form.PrepareRound();
    constexpr int shuffles = 2000;
    const int before = table.random.draws;
    for (int i = 0; i < shuffles; ++i)
        form.ShuffleDeck();
    const double average = static_cast<double>(table.random.draws - before) / shuffles;
    // 52 x (1 + 1/2 + ... + 1/52) = 235.98; the mean of 2000 shuffles varies by about 1.5.
    EXPECT_NEAR(average, 236.0, 8.0);
}

// Each code maps to its place in List1. A code not found there, empty or with a trailing blank,
// gives 0, the same as "0 0".
TEST(FaceLookup, GivesTheCardImageIndexOfEveryCode) {
    Table table;
    Form1& form = table.open();
    form.PrepareRound();
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(form.FaceIndex(cardCode(i / 13, i % 13)), i);
    EXPECT_EQ(form.FaceIndex(QString()), 0);
    EXPECT_EQ(form.FaceIndex(QStringLiteral("0 0 ")), 0);
}

// Before any round, DeckIndex + 1 reads an empty entry, and with List1 still unfilled that empty
// code maps to 51.
TEST(FaceLookup, BeforeTheFirstRoundTheEmptyNextCardGivesTheKingOfSpades) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(form.FaceIndex(form.List2.list(form.DeckIndex + 1)), 51);
}

// The rank comes from the code's last two characters, so "3 9" gives the tenth name, "10".
TEST(RankNameLookup, ReadsTheRankFromTheCodesEnd) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(form.RankName(QStringLiteral("1 0")), QStringLiteral("A"));
    EXPECT_EQ(form.RankName(QStringLiteral("3 9")), QStringLiteral("10"));
    EXPECT_EQ(form.RankName(QStringLiteral("2 12")), QStringLiteral("K"));
    const QStringList names{"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(form.RankName(cardCode(i / 13, i % 13)), names[i % 13]);
}

// Both hands reach five cards, so ten cards are dealt from places 0 to 9. The last card drawn, "0
// 3", lands in the dealer's fifth slot.
TEST(DeckIndex, EndsAtNineWhenBothHandsHoldFiveCards) {
    Table table;
    Form1& form = table.open();
    // Player 2,3 + 4,5,6 = 20; dealer 2,2 + 3,3,4 = 14 never catches up.
    table.stackRound({"2H", "2D"}, {"2C", "3C"}, {"4C", "5C", "6C", "3H", "3D", "4H"});
    table.startAndDeal();
    for (int i = 0; i < 3; ++i)
        form.Command1->clickAsPlayer();
    table.runToIdle();
    EXPECT_EQ(form.PlayerLastSlot, 4);
    EXPECT_EQ(form.DealerLastSlot, 4);
    EXPECT_EQ(form.DeckIndex, 9);
    EXPECT_EQ(form.Picture1[4]->picture(), faceOf(form, "4H"));
    EXPECT_EQ(form.List2.list(9), cardCode(0, 3));
}

// --- Hand totals
// ------------------------------------------------------------------------------------

TEST(HandTotal, CountsAcesElevenThenOneWhileAboveTwentyOne) {
    // Aces count 11 and drop to 1 one at a time while the total is over 21. Four aces and a 9
    // start at 53 and drop four times to 13. Labels not in RankNames, blank or lower-case, count
    // 0, and no ace means no reduction, so J, Q, K stays at 30.
    Table table;
    Form1& form = table.open();
    const struct {
        QStringList hand;
        int total;
    } cases[] = {
        {{"A", "K"}, 21},
        {{"A", "A"}, 12},
        {{"A", "6", "10"}, 17},
        {{"A", "9", "A"}, 21},
        {{"A", "A", "A"}, 13},
        {{"A", "A", "A", "A", "9"}, 13},
        {{"10", "10", "5"}, 25},
        {{"5", "6"}, 11},
        {{"", "", "", "", ""}, 0},
        {{}, 0},
        {{"J", "Q", "K"}, 30},
        {{"A", "A", "A", "A", "K"}, 14},
        {{"A", "", "", "", ""}, 11},
        {{"a", "1", "X"}, 0},
    };
    for (const auto& c : cases) {
        const std::vector<QString> labels(c.hand.begin(), c.hand.end());
        EXPECT_EQ(handTotal(labels, form.RankNames, form.RankPoints), c.total)
            << c.hand.join(',').toStdString();
    }
}

namespace {
// Fills all five slots, blanking those past the hand, and marks the last slot used as the hand's
// size minus 1.
void holdPlayerHand(Form1& form, const QStringList& hand) {
    for (int i = 0; i < 5; ++i)
        form.Label2[i]->setCaption(hand.value(i));
    form.PlayerLastSlot = static_cast<std::int16_t>(hand.size() - 1);
}
} // namespace

// A total of 21 or more sets PlayerDone to -1, disables both buttons and starts Timer2 without
// Timer3; below 21 nothing changes.
TEST(PlayerTotal, TwentyOneOrMoreEndsThePlayersTurn) {
    const struct {
        QStringList hand;
        int total;
        bool ends;
    } cases[] = {
        {{"A", "K"}, 21, true},
        {{"10", "5", "7"}, 22, true},
        {{"K", "Q"}, 20, false},
        {{"A", "A", "A", "A", "9"}, 13, false},
    };
    for (const auto& c : cases) {
        Table table;
        Form1& form = table.open();
        form.PrepareRound();
        holdPlayerHand(form, c.hand);

        form.UpdatePlayerTotal();

        SCOPED_TRACE(c.hand.join(',').toStdString());
        EXPECT_EQ(form.PlayerTotal, c.total);
        EXPECT_EQ(form.Label3->caption(), QString::number(c.total));
        EXPECT_EQ(form.PlayerDone, c.ends ? -1 : 0);
        EXPECT_EQ(form.Command1->isEnabled(), !c.ends);
        EXPECT_EQ(form.Command2->isEnabled(), !c.ends);
        EXPECT_EQ(form.Timer2->isEnabled(), c.ends);
        EXPECT_FALSE(form.Timer3->isEnabled());
    }
}

// Recomputing the dealer's total only updates the number and its label; no button, timer or
// scheduled tick changes, even for 21 or a bust.
TEST(DealerTotal, NeverTouchesTheButtonsOrTheTimers) {
    for (const QStringList& hand :
         {QStringList{"A", "K"}, QStringList{"K", "Q", "5"}, QStringList{"2", "3"}}) {
        Table table;
        Form1& form = table.open();
        form.PrepareRound();
        for (int i = 0; i < 5; ++i)
            form.Label1[i]->setCaption(hand.value(i));
        form.DealerLastSlot = static_cast<std::int16_t>(hand.size() - 1);

        form.UpdateDealerTotal();

        SCOPED_TRACE(hand.join(',').toStdString());
        EXPECT_EQ(form.Label4->caption(), QString::number(form.DealerTotal));
        EXPECT_EQ(form.PlayerDone, 0);
        EXPECT_TRUE(form.Command1->isEnabled());
        EXPECT_TRUE(form.Command2->isEnabled());
        EXPECT_FALSE(form.Timer1->isEnabled());
        EXPECT_FALSE(form.Timer2->isEnabled());
        EXPECT_FALSE(form.Timer3->isEnabled());
        EXPECT_TRUE(table.scheduler.idle());
    }
}

// The dealer, given first to stackRound, holds K and 9. The face-down slot shows the same picture
// as Picture1[5] and the label reads "0", yet the recount includes the hidden card and gives 19.
TEST(DealerTotal, CountsTheHoleCardWhileItIsFaceDown) {
    Table table;
    Form1& form = table.open();
    table.stackRound({"KH", "9S"}, {"10C", "7C"});
    table.startAndDeal();
    ASSERT_TRUE(form.Picture1[0]->holdsSamePictureAs(*form.Picture1[5]));
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("0"));

    form.UpdateDealerTotal();
    EXPECT_EQ(form.DealerTotal, 19);
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("19"));
}

// The labels read "?" until the first round. A new start after a five-card round sets both totals
// and their labels to 0, clears PlayerDone and leaves Timer2 off.
TEST(TotalLabels, ShowZeroAtTheRoundStartEvenAfterAFiveCardRound) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(form.Label3->caption(), QStringLiteral("?"));
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("?"));
    table.stackRound({"2H", "2D"}, {"2C", "3C"}, {"4C", "5C", "6C", "3H", "3D", "4H"});
    table.startAndDeal();
    for (int i = 0; i < 3; ++i)
        form.Command1->clickAsPlayer();
    table.runToIdle();
    ASSERT_EQ(form.PlayerLastSlot, 4);
    ASSERT_EQ(form.DealerLastSlot, 4);

    form.Command3->clickAsPlayer();
    EXPECT_EQ(form.Label3->caption(), QStringLiteral("0"));
    EXPECT_EQ(form.Label4->caption(), QStringLiteral("0"));
    EXPECT_EQ(form.PlayerTotal, 0);
    EXPECT_EQ(form.DealerTotal, 0);
    EXPECT_EQ(form.PlayerDone, 0);
    EXPECT_FALSE(form.Timer2->isEnabled());
}
