// The loan shark and the betting-limit ladder, played through the window with scripted answers.

#include "bank/loan.h"
#include "support/form_fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The colour Label15 shows while the cash reads zero and no loan has been taken; after a loan it
// goes back to the palette's button colour.
const QColor Red(255, 0, 0);
// Shared by the loan offer and the repayment offer; the follow-up boxes carry the plain "Black
// Jack" title.
const QString SharkTitle = QStringLiteral("Black Jack - Loan Shark");
const QString LoanOffer = QStringLiteral("Want to take a loan from our Casino bank?");
const QString RepaymentOffer =
    QStringLiteral("We can see your economy is better now. Want to pay back loan?");

// Expected text of the Critical box shown after a loan is granted. The debt is passed as text so
// large values are spelled exactly: debtBox("1000") ends in "is now :  1000".
QString debtBox(const char* debt) {
    return QStringLiteral(
               "Just remember, we never forget a customer, and your dept with us is now :  ") +
           debt;
}

// Expected text of a limit raise, with "\r" as the line break: raiseBox(500) gives
// "Congratulations!\rYour max allowed betting has been increased to 500 $."
QString raiseBox(int limit) {
    return QStringLiteral("Congratulations!\rYour max allowed betting has been increased to %1 $.")
        .arg(limit);
}

// Bytes of the cash file: the cash line, then the debt line, each ending in CR LF. cashFile("10")
// is "10\r\n0\r\n", so a default file carries no debt.
QByteArray cashFile(const char* cash, const char* debt = "0") {
    return QByteArray(cash) + "\r\n" + debt + "\r\n";
}

// Checks all four fields of one box. The box text is streamed into the button, icon and title
// checks so a failure names the box it came from.
void expectBox(const MessageBox& box, const QString& text, MessageBox::Buttons buttons,
               MessageBox::Icon icon, const QString& title) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, buttons) << box.text.toStdString();
    EXPECT_EQ(box.icon, icon) << box.text.toStdString();
    EXPECT_EQ(box.title, title) << box.text.toStdString();
}

} // namespace

// The payback is the debt plus a quarter, with the fraction dropped: 1003 gives 1253.75 and then
// 1253.
TEST(LoanPayback, AddsAQuarterAndRoundsDown) {
    EXPECT_EQ(loanPayback(1000), 1250);
    EXPECT_EQ(loanPayback(3000), 3750);
    EXPECT_EQ(loanPayback(1001), 1251);
    EXPECT_EQ(loanPayback(1003), 1253); // 1253.75
    // 2147483647 plus a quarter is 2684354558.75 and truncates to 2684354558, beyond 32 bits, so
    // it is checked against a double.
    EXPECT_EQ(loanPayback(2147483647), 2684354558.0);
}

// Repayment is due only when the cash is strictly above the payback plus 1000. A debt of 1000
// needs more than 1250 + 1000 = 2250, so 2250 fails and 2250.5 passes.
TEST(LoanRepaymentDue, WhenTheCashExceedsTheDebtAndAQuarterByMoreThanAThousand) {
    EXPECT_FALSE(loanRepaymentDue(1000, 2250));
    EXPECT_TRUE(loanRepaymentDue(1000, 2250.5));
    EXPECT_TRUE(loanRepaymentDue(1000, 2251));
    // A debt of 2000 pays back 2500, so the line sits at 3500: exactly 3500 is not enough and 3600
    // is.
    EXPECT_FALSE(loanRepaymentDue(2000, 3500));
    EXPECT_TRUE(loanRepaymentDue(2000, 3600));
    // A debt of zero or less is never due, whatever the cash.
    EXPECT_FALSE(loanRepaymentDue(0, 1e9));
    EXPECT_FALSE(loanRepaymentDue(-1000, 1e9));
    // The largest debt still compares exactly: 2684354558.75 + 1000.
    EXPECT_FALSE(loanRepaymentDue(2147483647, 2684355558.75));
    EXPECT_TRUE(loanRepaymentDue(2147483647, 2684355559.0));
}

// A loan adds 1000, so it fits only while the debt plus 1000 stays at or below 2147483647:
// 2147482647 reaches the top exactly and 2147482648 would pass it.
TEST(LoanFits, WhileTheDebtStaysWithin32Bits) {
    EXPECT_TRUE(loanFits(0));
    EXPECT_TRUE(loanFits(2147482647));
    EXPECT_FALSE(loanFits(2147482648));
    EXPECT_FALSE(loanFits(2147483647));
    // The smallest 32-bit value fits, since adding 1000 to it stays in range.
    EXPECT_TRUE(loanFits(std::numeric_limits<std::int32_t>::min()));
}

// With 10 in cash and the default bet of 10, losing this round leaves exactly "0", which triggers
// the loan offer inside the round's ending.
TEST(LoanShark, LossToZeroTurnsTheTriggerRedAndLendsAThousandOnYes) {
    Table table;
    table.writeCashFile(cashFile("10"));
    Form1& form = table.open();
    std::vector<QColor> triggerWhileOpen;
    std::vector<bool> startEnabledWhileOpen;
    // Runs inside each box before it returns. It records the trigger colour and whether start is
    // enabled, and pushes the clock 5 s to show that nothing else settles the round again.
    table.dialogs.whileOpen = [&](const MessageBox&) {
        triggerWhileOpen.push_back(form.Label15->foreColor());
        startEnabledWhileOpen.push_back(form.Command3->isEnabled());
        table.advance(5000); // no timer ticks behind the box: the round is settled once
    };
    table.dialogs.answer(true);
    table.playRound(StoodOn17Against19);

    // Two boxes: the offer, then the debt notice that follows the Yes.
    ASSERT_EQ(table.dialogs.shown.size(), 2u);
    expectBox(table.dialogs.shown[0], LoanOffer, MessageBox::Buttons::YesNo, MessageBox::Icon::None,
              SharkTitle);
    expectBox(table.dialogs.shown[1], debtBox("1000"), MessageBox::Buttons::Ok,
              MessageBox::Icon::Critical, "Black Jack");
    // Only the moment of the offer is checked for red.
    EXPECT_EQ(triggerWhileOpen[0], Red) << "red before the offer";
    // Start stays disabled under both boxes, so no new round can begin while the shark talks.
    EXPECT_EQ(startEnabledWhileOpen, (std::vector<bool>{false, false}));

    // A loan sets the cash to 1000, the bet to 50 and the top limit to 100, and restores the
    // trigger colour. The round's result stays a loss (Label8 is the loss count, Label9 the win
    // count).
    EXPECT_EQ(table.cash(), "1000");
    EXPECT_EQ(form.Label13->caption(), "50");
    EXPECT_EQ(form.HScroll1->value(), 50);
    EXPECT_EQ(form.HScroll1->maximum(), 100);
    EXPECT_EQ(form.Label15->foreColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(form.LoanDebt, 1000);
    EXPECT_EQ(form.Label8->caption(), "1");
    EXPECT_EQ(form.Label9->caption(), "0");
    EXPECT_EQ(table.status(), "YOU LOSE");
    // After the round and both boxes, no timer is left pending and the controls are back on.
    EXPECT_TRUE(table.scheduler.idle());
    EXPECT_TRUE(form.Command3->isEnabled());
    EXPECT_TRUE(form.HScroll1->isEnabled());

    // Lose it all again: the second loan owes 2000.
    form.Label10->setCaption("0");
    table.dialogs.answer(true);
    form.Label15->clickAsPlayer();
    // Four boxes: the first pair from the round, plus a second offer and its notice.
    ASSERT_EQ(table.dialogs.shown.size(), 4u);
    EXPECT_EQ(table.dialogs.shown[3].text, debtBox("2000"));
    EXPECT_EQ(form.LoanDebt, 2000);

    // Closing writes the shown cash and the stored debt back as the two lines of the file.
    table.close();
    EXPECT_EQ(table.readCashFile(), cashFile("1000", "2000"));
}

TEST(LoanShark, DeclinedLoanLeavesTheTableBrokeUntilTheTriggerIsClicked) {
    Table table;
    table.writeCashFile(cashFile("10"));
    Form1& form = table.open();
    // The player stays broke: the cash stays "0", the trigger stays red, the bet of 10 is
    // untouched and start remains enabled.
    table.playRound(StoodOn17Against19); // no answer queued: No

    EXPECT_EQ(table.boxTexts(), QStringList{LoanOffer});
    EXPECT_EQ(table.cash(), "0");
    EXPECT_EQ(form.Label15->foreColor(), Red);
    EXPECT_EQ(form.Label13->caption(), "10");
    EXPECT_EQ(form.LoanDebt, 0);
    EXPECT_TRUE(form.Command3->isEnabled());

    // Clicking the red trigger later repeats the offer; this time Yes lends 1000.
    table.dialogs.answer(true);
    form.Label15->clickAsPlayer();
    EXPECT_EQ(table.boxTexts(), (QStringList{LoanOffer, LoanOffer, debtBox("1000")}));
    EXPECT_EQ(table.cash(), "1000");
    EXPECT_EQ(form.LoanDebt, 1000);
}

// The offer depends on the cash caption being exactly the text "0". Padded, doubled, decimal,
// empty and signed zeros all get no box and no change to the cash or debt.
TEST(LoanShark, OffersOnlyWhileTheCashReadsExactlyZero) {
    for (const char* cash : {"1000", " 0", "0 ", "00", "0.0", "", "-0", "5"}) {
        // A fresh table for each caption, so no box or debt carries over between cases.
        Table table;
        Form1& form = table.open();
        form.Label10->setCaption(cash);
        table.dialogs.answer(true);
        form.Label15->clickAsPlayer();
        EXPECT_TRUE(table.dialogs.shown.empty()) << '"' << cash << '"';
        EXPECT_EQ(table.cash(), cash);
        EXPECT_EQ(form.LoanDebt, 0);
    }
}

// With 50000 in cash the table opens with a top limit of 10000. A loan still drops the limit to
// 100 and the bet to 50, whatever was set before.
TEST(LoanShark, LoanSetsTheTopLimitBackTo100AndTheBetTo50) {
    Table table;
    table.writeCashFile(cashFile("50000"));
    Form1& form = table.open();
    ASSERT_EQ(form.HScroll1->maximum(), 10000);
    form.HScroll1->setValue(5000);
    form.Label10->setCaption("0");
    table.dialogs.answer(true);
    form.Label15->clickAsPlayer();
    EXPECT_EQ(form.HScroll1->maximum(), 100);
    EXPECT_EQ(form.HScroll1->value(), 50);
    EXPECT_EQ(form.Label13->caption(), "50");
}

// A loan past 2147483647 can't be stored: the shark makes no offer and nothing changes.
TEST(LoanShark, NoLoanThatWouldCarryTheDebtPast32Bits) {
    {
        // A debt of 2147482648 cannot take 1000 more. The click shows nothing, leaves the bet at
        // its default of 10, and the file is saved unchanged.
        Table table;
        table.writeCashFile(cashFile("0", "2147482648"));
        Form1& form = table.open();
        table.dialogs.answer(true);
        form.Label15->clickAsPlayer();
        EXPECT_TRUE(table.dialogs.shown.empty());
        EXPECT_EQ(table.cash(), "0");
        EXPECT_EQ(form.LoanDebt, 2147482648);
        EXPECT_EQ(form.Label13->caption(), "10");
        table.close();
        EXPECT_EQ(table.readCashFile(), cashFile("0", "2147482648"));
    }
    {
        // 2147482647 is the largest debt that still takes a loan, landing exactly on 2147483647.
        Table table;
        table.writeCashFile(cashFile("0", "2147482647"));
        Form1& form = table.open();
        table.dialogs.answer(true);
        form.Label15->clickAsPlayer();
        EXPECT_EQ(table.boxTexts(), (QStringList{LoanOffer, debtBox("2147483647")}));
        EXPECT_EQ(form.LoanDebt, 2147483647);
    }
}

// Each row starts a round with Command3. An offer appears only when the cash passes the payback
// plus 1000. On Yes the payback is taken from the cash: 3000 with a debt of 1001 pays 1251 and
// keeps 1749.
TEST(LoanRepayment, OfferedOnceTheCashIsEnoughAndTakesTheDebtWithAQuarter) {
    const struct {
        const char* cash;
        const char* debt;
        bool offered;
        const char* cashAfter;
        const char* payback;
    } cases[] = {
        {"2250", "1000", false, "2250", nullptr},  {"2251", "1000", true, "1001", "1250"},
        {"3500", "2000", false, "3500", nullptr},  {"3600", "2000", true, "1100", "2500"},
        {"3000", "1001", true, "1749", "1251"},    {"5000", "0", false, "5000", nullptr},
        {"5000", "-1000", false, "5000", nullptr},
    };
    for (const auto& c : cases) {
        Table table;
        table.writeCashFile(cashFile(c.cash, c.debt));
        Form1& form = table.open();
        table.dialogs.answer(true);
        table.dialogs.answer(true);
        form.Command3->clickAsPlayer();
        // Labels each failure with its row, since every row runs in the same loop.
        const std::string row = std::string(c.cash) + " with debt " + c.debt;
        EXPECT_EQ(table.cash(), c.cashAfter) << row;
        if (!c.offered) {
            EXPECT_TRUE(table.dialogs.shown.empty()) << row;
            // Without an offer the debt stays as written in the file, parsed back from its text.
            EXPECT_EQ(form.LoanDebt, QString(c.debt).toInt()) << row;
            continue;
        }
        ASSERT_EQ(table.dialogs.shown.size(), 2u) << row;
        expectBox(table.dialogs.shown[0], RepaymentOffer, MessageBox::Buttons::YesNo,
                  MessageBox::Icon::None, SharkTitle);
        // The settlement box quotes the debt as stored and the payback it charged, for example
        // "Your dept was  1000 … makes  1250."
        expectBox(table.dialogs.shown[1],
                  QStringLiteral("Your dept was  %1 but we added 25% to that. So that makes  %2."
                                 "\rNice doing business with you!")
                      .arg(c.debt, c.payback),
                  MessageBox::Buttons::Ok, MessageBox::Icon::None, "Black Jack");
        EXPECT_EQ(form.LoanDebt, 0) << row;
        // After repayment the trigger turns this green.
        EXPECT_EQ(form.Label15->foreColor(), QColor(0, 128, 0)) << row;
    }
}

TEST(LoanRepayment, DeclinedOfferComesBackAtTheNextStartAndTheNextRun) {
    Table table;
    table.writeCashFile(cashFile("3000", "1000"));
    // 3000 against a debt of 1000 is above 1250 + 1000, so an offer is due at the end of the
    // round.
    Form1& form = table.open();
    // A tie: 18 against 18, so the cash doesn't move.
    table.stackRound({"10H", "8D"}, {"10S", "8C"});
    table.startAndDeal();
    form.Command2->clickAsPlayer();
    table.runToIdle();
    // The offer comes once the round settles; no answer is queued, so it is declined and the debt
    // stays.
    EXPECT_EQ(table.boxTexts(), QStringList{RepaymentOffer});
    EXPECT_EQ(table.cash(), "3000");
    EXPECT_EQ(form.LoanDebt, 1000);

    // Pressing start again brings the declined offer back before the next round.
    form.Command3->clickAsPlayer();
    EXPECT_EQ(table.boxTexts(), (QStringList{RepaymentOffer, RepaymentOffer}));

    table.close(); // mid-deal: the debt is saved as it stands
    EXPECT_EQ(table.readCashFile(), cashFile("3000", "1000"));
    // Reopening reads the saved file back, and the first start of the new run offers again, making
    // the third box.
    table.open();
    table->Command3->clickAsPlayer();
    EXPECT_EQ(table.boxTexts().size(), 3);
    EXPECT_EQ(table.boxTexts().last(), RepaymentOffer);
}

// Repayment can leave the cash below the bet. The bet is lowered to the cash, while the top limit
// of 10000 stays as it was.
TEST(LoanRepayment, BetCapSeesTheRepaidCash) {
    Table table;
    // 50000 owes 38000: the payback of 47500 leaves 2500, below a bet of 5000.
    table.writeCashFile(cashFile("50000", "38000"));
    Form1& form = table.open();
    form.HScroll1->setValue(5000);
    table.dialogs.answer(true);
    table.dialogs.answer(true);
    form.Command3->clickAsPlayer();
    EXPECT_EQ(table.cash(), "2500");
    EXPECT_EQ(form.HScroll1->value(), 2500);
    EXPECT_EQ(form.Label13->caption(), "2500");
    EXPECT_EQ(form.HScroll1->maximum(), 10000);
}

// The shuffle delay is counted from the moment the offer is answered, not from the click. The 5 s
// the player spends in the box show no dealt card and no "Dealing" status.
TEST(LoanRepayment, OpeningDealCountsFromTheAnswer) {
    Table table;
    table.writeCashFile(cashFile("3000", "1000"));
    Form1& form = table.open();
    table.dialogs.whileOpen = [&](const MessageBox&) {
        table.advance(5000); // the player takes his time
        EXPECT_TRUE(form.Picture1[0]->isHidden());
        EXPECT_NE(table.status(), "Dealing");
    };
    table.dialogs.answer(true);
    form.Command3->clickAsPlayer();
    table.dialogs.whileOpen = nullptr;
    ASSERT_EQ(table.dialogs.shown.size(), 2u);

    // 1999 ms after the answer the status still reads "Shuffling"; the next millisecond starts the
    // deal.
    table.advance(1999);
    EXPECT_EQ(table.status(), "Shuffling");
    EXPECT_TRUE(form.Picture1[0]->isHidden());
    table.advance(1);
    EXPECT_EQ(table.status(), "Dealing");
    EXPECT_FALSE(form.Picture1[0]->isHidden());
}

// 2400 plus a winning bet of 100 reaches 2500, the first rung, which raises the top limit from 100
// to 500 with a single Information box.
TEST(Ladder, WinThatReaches2500RaisesTheLimitTo500WithOneBox) {
    Table table;
    table.writeCashFile(cashFile("2400"));
    Form1& form = table.open();
    form.HScroll1->setValue(100);
    QString cashWhileOpen, wonWhileOpen;
    bool startEnabledWhileOpen = true;
    // Captured while the raise box is open, to show that the payout and the win count are already
    // applied and that start is held off.
    table.dialogs.whileOpen = [&](const MessageBox&) {
        cashWhileOpen = table.cash();
        wonWhileOpen = form.Label9->caption();
        startEnabledWhileOpen = form.Command3->isEnabled();
    };
    table.playRound(StoodOn19Against17);

    ASSERT_EQ(table.dialogs.shown.size(), 1u);
    expectBox(table.dialogs.shown[0], raiseBox(500), MessageBox::Buttons::Ok,
              MessageBox::Icon::Information, "Black Jack");
    EXPECT_EQ(cashWhileOpen, "2500") << "the winnings are in before the box";
    EXPECT_EQ(wonWhileOpen, "1");
    EXPECT_FALSE(startEnabledWhileOpen);
    EXPECT_EQ(form.HScroll1->maximum(), 500);
    // A raise changes only the top limit; the bet and its caption stay at 100.
    EXPECT_EQ(form.HScroll1->value(), 100);
    EXPECT_EQ(form.Label13->caption(), "100");
    EXPECT_TRUE(form.Command3->isEnabled());
}

// Each row sets the current limit and bet, then wins once. The raise goes to the highest rung the
// new cash reaches, and only if that rung is above the current limit. 24950 + 100 = 25050 passes
// several rungs but shows one box, for 5000.
TEST(Ladder, RaisesToTheHighestRungReachedAndNeverTwice) {
    const struct {
        const char* cash;
        int limit;
        int bet;
        int newLimit; // 0: no box
    } cases[] = {
        {"2399", 100, 100, 0},       // 2499
        {"4900", 500, 100, 1000},    // exactly 5000
        {"9900", 100, 100, 2500},    // exactly 10000, straight from 100
        {"9900", 2500, 100, 0},      // a rung already reached is passed
        {"24950", 100, 100, 5000},   // 25050: one box, not four
        {"49900", 1000, 100, 10000}, // exactly 50000
        {"60000", 10000, 1000, 0},   // the top
    };
    for (const auto& c : cases) {
        Table table;
        table.writeCashFile(cashFile(c.cash));
        Form1& form = table.open();
        form.HScroll1->setMaximum(c.limit);
        form.HScroll1->setValue(c.bet);
        table.playRound(StoodOn19Against17);
        const std::string row = std::string(c.cash) + " at limit " + std::to_string(c.limit);
        // Every row is a plain win that pays the bet once.
        EXPECT_EQ(table.cash(), QString::number(QString(c.cash).toInt() + c.bet)) << row;
        if (c.newLimit == 0) {
            EXPECT_TRUE(table.dialogs.shown.empty()) << row;
            EXPECT_EQ(form.HScroll1->maximum(), c.limit) << row;
        } else {
            EXPECT_EQ(table.boxTexts(), QStringList{raiseBox(c.newLimit)}) << row;
            EXPECT_EQ(form.HScroll1->maximum(), c.newLimit) << row;
        }
        // The bet never moves on a raise.
        EXPECT_EQ(form.HScroll1->value(), c.bet) << row;
    }
}

// 3000 is past the 2500 rung, but the round loses 10. The ladder is checked only after a win, and
// opening the table with that cash raised nothing either.
TEST(Ladder, OnlyAWonRoundClimbs) {
    Table table;
    table.writeCashFile(cashFile("3000"));
    Form1& form = table.open();
    table.playRound(StoodOn17Against19);
    EXPECT_EQ(table.cash(), "2990");
    EXPECT_TRUE(table.dialogs.shown.empty());
    EXPECT_EQ(form.HScroll1->maximum(), 100);
}

// Double-clicking Label16 switches cheat mode on with its own box; clicking Label17 then sets the
// cash to 10000 without any ladder check.
TEST(Ladder, CheatCashIsCaughtUpByTheNextWin) {
    Table table;
    Form1& form = table.open();
    form.Label16->doubleClickAsPlayer();
    ASSERT_EQ(table.boxTexts(), QStringList{"CHEAT MODE ON"});
    form.Label17->clickAsPlayer();
    EXPECT_EQ(table.cash(), "10000");
    EXPECT_EQ(form.HScroll1->maximum(), 100) << "the cheat alone raises nothing";

    // The next win takes 10000 + 10 = 10010 past the 10000 rung, so the limit jumps from 100
    // straight to 2500.
    table.playRound(StoodOn19Against17);
    EXPECT_EQ(table.cash(), "10010");
    EXPECT_EQ(form.HScroll1->maximum(), 2500);
    EXPECT_EQ(table.boxTexts(), (QStringList{"CHEAT MODE ON", raiseBox(2500)}));
}

// A natural pays twice the bet, 2400 + 2 × 50 = 2500, and the rung check sees the doubled payout.
TEST(Ladder, NaturalPaysTwiceBeforeTheLadderLooks) {
    Table table;
    table.writeCashFile(cashFile("2400"));
    Form1& form = table.open();
    form.HScroll1->setValue(50);
    table.playRound(NaturalAgainst17);
    EXPECT_EQ(table.cash(), "2500");
    EXPECT_EQ(table.boxTexts(), QStringList{raiseBox(500)});
    EXPECT_EQ(form.HScroll1->maximum(), 500);
}
