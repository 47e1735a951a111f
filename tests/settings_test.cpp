// The settings and extras, played through the window: English and Danish, the card-back chooser,
// the sounds option, the help box, cheat mode and the clicks on the card slots.

#include "support/form_fixture.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// The rules caption the English flag writes into Label11, one of the five captions the language
// tests compare; Label11 is also what the help test clicks.
const QString EnglishRules = QStringLiteral(
    "Black Jack Rules.  Dealer will bet until 17 or more. If same score no winner. If dealer go "
    "Black Jack he wins regardless player score.");
// The Danish rules caption, written into Label11 by the Danish flag; its "Får" supplies the single
// code point U+00E5 that the first language test looks for.
const QString DanishRules = QStringLiteral(
    "Black Jack Regler.  Jeg satser indtil 17 eller mere. Får jeg samme score vinder ingen. Får "
    "jeg Black Jack vinder jeg uanset din score.");

// Text of the Critical box raised by a click on a shown dealer or deck slot while cheat mode is
// off.
const QString EnglishTouch = QStringLiteral("Only dealer is allowed to touch the cards!  :-P");
// Danish touch warning; the last card-slot test checks that it holds U+00E5 and U+00F8 as single
// code points.
const QString DanishTouch = QStringLiteral("Kun kortgiveren må røre kortene TAK!  :-P");

// Opens the chooser and picks a design, as the player does.
void chooseBack(Form1& form, int element) {
    // The first click opens Frame4, the chooser; further clicks on this button leave it open, and
    // only a pick in it closes it.
    form.Picture4[Form1::BackButton]->clickAsPlayer();
    // The designs are Picture1 elements, and the tests pick from 6 to 10; picking one hides Frame4
    // again.
    form.Picture1[element]->clickAsPlayer();
}

// Counts every deal.wav recorded so far. The tests compare this count between a control table and
// a disturbed one, because a repeated reveal adds exactly one deal sound.
int dealSounds(const Table& table) {
    return static_cast<int>(table.sound.played.count(QStringLiteral("deal.wav")));
}

// Everything a click could disturb, to show that it disturbed nothing.
struct TableState {
    // Status, cash and the other round figures as resultOf reads them; its PrintTo is the only
    // part shown when two states differ.
    RoundResult round;
    // Pointers, so equality means the very same Picture object is in the slot, not just a
    // similar-looking image.
    std::vector<const Picture*> pictures;
    // Parallel to pictures, one entry per slot, in the same order.
    std::vector<bool> hidden;
    // A click that starts or stops any of the three timers would change the round's pace, so their
    // enabled flags are part of the state.
    bool timer1 = false, timer2 = false, timer3 = false;
    bool hitEnabled = false, standEnabled = false, startEnabled = false;
    // Bet scrollbar value and maximum, so a click that moves the bet or its limit shows up.
    int bet = 0, betLimit = 0;
    QString betText, cheatMarker;
    // Label15's text colour; after a loss to zero cash it is red, and the cheat tests check that
    // it stays red.
    QColor loanTrigger;
    std::int32_t debt = 0;
    // Copied from the form's own fields and compared like the others.
    std::int16_t cheatMode = 0, dealerLastSlot = 0, playerLastSlot = 0;
    // Whether Frame4, the card-back chooser, is hidden.
    bool chooserHidden = true;
    // The list of sounds played so far, so a click that plays a sound makes the states differ.
    QStringList sounds;
    // The defaulted comparison checks every field member by member, so one changed field makes
    // EXPECT_EQ fail.
    bool operator==(const TableState&) const = default;
};

// gtest prints only the round part; a mismatch in any other field shows as unequal without that
// field's value.
void PrintTo(const TableState& s, std::ostream* os) {
    PrintTo(s.round, os);
}

// Reads the form through the table; Picture1 goes in before Picture2, so two snapshots line up
// slot for slot.
TableState stateOf(Table& table) {
    Form1& form = table.form();
    TableState s;
    s.round = resultOf(form);
    for (auto* box : form.Picture1) {
        s.pictures.push_back(box->picture().get());
        s.hidden.push_back(box->isHidden());
    }
    for (auto* box : form.Picture2) {
        s.pictures.push_back(box->picture().get());
        s.hidden.push_back(box->isHidden());
    }
    s.timer1 = form.Timer1->isEnabled();
    s.timer2 = form.Timer2->isEnabled();
    s.timer3 = form.Timer3->isEnabled();
    s.hitEnabled = form.Command1->isEnabled();
    s.standEnabled = form.Command2->isEnabled();
    s.startEnabled = form.Command3->isEnabled();
    s.bet = form.HScroll1->value();
    s.betLimit = form.HScroll1->maximum();
    s.betText = form.Label13->caption();
    s.cheatMarker = form.Label16->caption();
    s.loanTrigger = form.Label15->foreColor();
    s.debt = form.LoanDebt;
    s.cheatMode = form.CheatMode;
    s.dealerLastSlot = form.DealerLastSlot;
    s.playerLastSlot = form.PlayerLastSlot;
    s.chooserHidden = form.Frame4->isHidden();
    // A copy of the list at this moment; sounds played later do not reach an earlier snapshot.
    s.sounds = table.sound.played;
    return s;
}

} // namespace

// --- English and Danish ----------------------------------------------------------------------

TEST(Language, FlagsWriteTheFiveCaptionsOfTheirLanguage) {
    Table table;
    Form1& form = table.open();
    // Start-up writes English, the chooser's design caption included.
    EXPECT_EQ(form.Frame4->caption(), "Select Card Graphics");

    // Indexed by flag: Picture4[0] sets English and Picture4[1] sets Danish, so captions[flag] is
    // what that click must write.
    const QStringList captions[2] = {
        {"&1  DEAL", "&2  STOP", EnglishRules, "BET $", "Select Card Graphics"},
        {"&1  EN TIL", "&2  STOP", DanishRules, "SATS $", QStringLiteral("Vælg Kortbagside")},
    };
    // Each flag from either language, and again from its own.
    for (int flag : {1, 1, 0, 0, 1}) {
        // The sequence {1, 1, 0, 0, 1} clicks each flag once from the other language and once more
        // from its own, so a flag that only toggles would fail.
        SCOPED_TRACE(flag);
        form.Picture4[flag]->clickAsPlayer();
        // Command1, Command2, Label11, Label12 and Frame4 are the five captions, compared in this
        // order.
        EXPECT_EQ(
            QStringList({form.Command1->caption(), form.Command2->caption(),
                         form.Label11->caption(), form.Label12->caption(), form.Frame4->caption()}),
            captions[flag]);
    }

    // The Danish letters are the single code points, not look-alikes.
    speakDanish(form);
    // U+00E6 comes from "Vælg" in the chooser's Danish caption.
    EXPECT_TRUE(form.Frame4->caption().contains(QChar(0x00E6)));
    EXPECT_TRUE(form.Label11->caption().contains(QChar(0x00E5)));
}

// Snapshots a round in the player's turn, switches language, then checks the whole state and the
// captions outside the five.
TEST(Language, SwitchRewritesOnlyTheFiveCaptions) {
    Table table;
    Form1& form = table.open();
    table.stackRound(Lost);
    table.startAndDeal();
    const TableState before = stateOf(table);

    speakDanish(form);

    EXPECT_EQ(stateOf(table), before);
    // The status line keeps its English text after the switch; status texts change only when a
    // tick writes them again, as the next tests show.
    EXPECT_EQ(form.Label5->caption(), "Your Turn");
    EXPECT_EQ(form.windowTitle(), "Black Jack");
    EXPECT_EQ(form.Command3->caption(), "&Start");
    EXPECT_EQ(form.Frame3->caption(), "Settings");
    EXPECT_EQ(form.Check1->text(), "Sounds");
    EXPECT_EQ(form.Label6->caption(), "DEALER");
    EXPECT_EQ(form.Label7->caption(), "PLAYER");
}

TEST(Language, HitAndStandKeepAltOneAndAltTwoInBothLanguages) {
    Table table;
    Form1& form = table.open();
    // Both buttons must answer Alt+1 and Alt+2 whichever language is set.
    const QKeySequence altOne(Qt::ALT | Qt::Key_1);
    const QKeySequence altTwo(Qt::ALT | Qt::Key_2);
    for (int flag : {1, 0}) {
        SCOPED_TRACE(flag == 1 ? "Danish" : "English");
        form.Picture4[flag]->clickAsPlayer();
        // The mnemonic comes from the & in the button text: "&1  DEAL" and "&1  EN TIL" both mark
        // the 1.
        EXPECT_EQ(QKeySequence::mnemonic(form.Command1->text()), altOne);
        EXPECT_EQ(form.Command1->shortcut(), altOne);
        // The stand caption is the same in both languages, as the captions table above also shows.
        EXPECT_EQ(form.Command2->caption(), "&2  STOP");
        EXPECT_EQ(form.Command2->shortcut(), altTwo);
    }
}

TEST(Language, SwitchBeforeTheFirstRoundRelabelsTheHiddenButtons) {
    Table table;
    Form1& form = table.open();
    // Before the first Start the hit and stand buttons are hidden, but the switch still relabels
    // them.
    ASSERT_TRUE(form.Command1->isHidden());

    speakDanish(form);
    EXPECT_EQ(form.Command1->caption(), "&1  EN TIL");

    table.stackRound(Lost);
    // Start writes the shuffle text at once in the language of the moment.
    form.Command3->clickAsPlayer();
    EXPECT_EQ(table.status(), "Blander kort");
    EXPECT_FALSE(form.Command1->isHidden());
    EXPECT_EQ(form.Command1->caption(), "&1  EN TIL");
    EXPECT_EQ(form.Command2->caption(), "&2  STOP");
    // 2000 ms brings the first card and, with it, the deal text.
    table.advance(2000);
    EXPECT_EQ(table.status(), "Uddeler kort");
}

TEST(Language, DealTextsFollowTheLanguageAtTheirTick) {
    // The deal's text is written at the first card and the turn's at the fourth; a switch in
    // between rewrites neither.
    enum class Flag { None, English, Danish };
    // Flag::None means no flag is clicked at that moment.
    const struct {
        const char* name;
        Flag atStart, afterTheFirstCard, afterTheThirdCard;
        const char* dealing;
    } cases[] = {
        {"English, Danish from the first card", Flag::None, Flag::Danish, Flag::None, "Dealing"},
        {"Danish, English from the first card, Danish again", Flag::Danish, Flag::English,
         Flag::Danish, "Uddeler kort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        Form1& form = table.open();
        const auto click = [&form](Flag flag) {
            if (flag == Flag::English)
                speakEnglish(form);
            if (flag == Flag::Danish)
                speakDanish(form);
        };
        // Two two-card groups stacked for the deal; no later draw is needed, since the test stops
        // at the player's turn.
        table.stackRound({"KH", "9S"}, {"5C", "7D"});
        click(c.atStart);
        form.Command3->clickAsPlayer();
        // The first card falls at 2000 ms; the deal text is written in the language set before
        // Start.
        table.advance(2000);
        EXPECT_EQ(table.status(), c.dealing);

        // A switch after the first card leaves the already-written deal text as it is.
        click(c.afterTheFirstCard);
        EXPECT_EQ(table.status(), c.dealing);
        // Two more 500 ms ticks bring the second and third cards; the text is still not rewritten.
        table.advance(500 + 500);
        EXPECT_EQ(table.status(), c.dealing);

        click(c.afterTheThirdCard);
        // The fourth card at 3500 ms writes the turn text; in both cases Danish is the language
        // then, so both end in "Din Tur".
        table.advance(500);
        EXPECT_EQ(table.status(), "Din Tur");
    }
}

TEST(Language, ResultFollowsTheLanguageAtTheSettlement) {
    // Both moments fall in the dealer's turn, before the settlement's tick writes the result.
    enum class Moment { AtTheStand, WithTheSettlementDue };
    for (const Round* round : {&Won, &Lost, &Tied}) {
        for (const Moment moment : {Moment::AtTheStand, Moment::WithTheSettlementDue}) {
            // One table per round and moment, reused for two rounds so that the second starts in
            // the language the first switched to.
            Table table;
            Form1& form = table.open();
            // To Danish in one round, back to English in the next.
            for (const bool toDanish : {true, false}) {
                // The trace names the round, the moment and the direction of the switch.
                SCOPED_TRACE(
                    std::string(round->name) +
                    (moment == Moment::AtTheStand ? ", at the stand" : ", settlement due") +
                    (toDanish ? ", to Danish" : ", to English"));
                table.stackRound(*round);
                table.startAndDeal();
                // The turn text follows the language of the previous iteration: English in the
                // first round, Danish in the second.
                EXPECT_EQ(table.status(), toDanish ? "Your Turn" : "Din Tur");
                table.hitThenStand(round->hits);
                if (moment == Moment::WithTheSettlementDue) {
                    // Steps to each next due time until Timer3, the settlement's timer, is
                    // enabled, giving up after 10 steps.
                    for (int step = 0; step < 10 && !form.Timer3->isEnabled(); ++step)
                        table.advance(table.scheduler.nextDue());
                    ASSERT_TRUE(form.Timer3->isEnabled());
                }

                // The switch comes in the dealer's turn, after the turn text and before the result
                // is written.
                toDanish ? speakDanish(form) : speakEnglish(form);
                table.runToIdle();
                // The result is written in the language chosen just before, not in the language
                // the round started in.
                EXPECT_EQ(table.status(),
                          QString::fromUtf8(toDanish ? round->danishResult : round->englishResult));
            }
        }
    }
}

// --- Sounds ------------------------------------------------------------------------------------

TEST(Sounds, UntickingMidDealSilencesTheRestAndTickingAgainSoundsTheNextDraw) {
    Table table;
    Form1& form = table.open();
    // The third group is the dealer's draw, the 9.
    table.stackRound({"5H", "6S"}, {"10D", "9C"}, {"9H"});
    form.Command3->clickAsPlayer();
    // Only the hole card has been dealt, with its deal sound, before the option is unticked.
    table.advance(2000); // the hole card
    form.Check1->setChecked(false);
    // The other three cards of the deal fall in these 1500 ms, in silence.
    table.advance(1500);
    form.Command2->clickAsPlayer();
    table.advance(500); // the reveal, silent
    // The dealer's 5 and 6 give 11 after the silent reveal.
    EXPECT_EQ(form.Label4->caption(), "11");
    // Only one deal.wav, the hole card's, between the shuffles and the untick.
    EXPECT_EQ(table.sound.played, QStringList({"shuffle1.wav", "shuffle2.wav", "deal.wav"}));

    form.Check1->setChecked(true);
    // With the option ticked again, the very next draw sounds.
    table.advance(500); // the dealer draws the 9
    EXPECT_EQ(form.Label1[2]->caption(), "9");
    table.runToIdle();
    // Dealer 11 plus 9 is 20 against the player's 10 plus 9, 19.
    EXPECT_EQ(table.status(), "YOU LOSE");
    EXPECT_EQ(table.sound.played,
              QStringList({"shuffle1.wav", "shuffle2.wav", "deal.wav", "deal.wav", "youlose.wav"}));
}

TEST(Sounds, NaturalPlaysFourDealsTheRevealThenYouWin) {
    Table table;
    table.open();
    EXPECT_EQ(table.playRound(Natural).status, "Black Jack");
    // Five deal sounds: four cards dealt and the reveal; then the win sound.
    EXPECT_EQ(table.sound.played,
              QStringList({"shuffle1.wav", "shuffle2.wav", "deal.wav", "deal.wav", "deal.wav",
                           "deal.wav", "deal.wav", "youwin.wav"}));
}

TEST(Sounds, RoundsPlayTheSameInSilenceWithTheOptionOff) {
    for (const Round* round : {&Won, &Lost, &Tied, &Natural, &Bust}) {
        SCOPED_TRACE(round->name);
        Table loud;
        loud.open();
        // The loud table sets the expected result, status and scheduler time.
        const RoundResult expected = loud.playRound(*round);
        EXPECT_EQ(expected.status, round->englishResult);

        Table quiet;
        quiet.open();
        // Unticked before Start, so the whole round plays with the option off.
        quiet->Check1->setChecked(false);
        EXPECT_EQ(quiet.playRound(*round), expected);
        // Silence changes no timing: both tables finish at the same scheduler time.
        EXPECT_EQ(quiet.scheduler.now(), loud.scheduler.now());
        // shuffle1.wav is the only sound recorded with the option off.
        EXPECT_EQ(quiet.sound.played, QStringList({"shuffle1.wav"}));
    }
}

// --- Card-back chooser -----------------------------------------------------------------------

TEST(CardBacks, ButtonOpensTheChooserAndOnlyAChoiceClosesIt) {
    Table table;
    Form1& form = table.open();
    // The chooser is hidden at start.
    ASSERT_TRUE(form.Frame4->isHidden());
    form.Picture4[Form1::BackButton]->clickAsPlayer();
    EXPECT_FALSE(form.Frame4->isHidden());
    // A second click on the button does not toggle the chooser shut.
    form.Picture4[Form1::BackButton]->clickAsPlayer();
    EXPECT_FALSE(form.Frame4->isHidden());
    // Flags and the sounds option leave it open too.
    speakDanish(form);
    // The sounds option leaves the chooser open too.
    form.Check1->setChecked(false);
    EXPECT_FALSE(form.Frame4->isHidden());
    // Picking design 7 is what closes it.
    form.Picture1[7]->clickAsPlayer();
    EXPECT_TRUE(form.Frame4->isHidden());
}

TEST(CardBacks, ChoiceBeforeTheFirstRoundShowsOnlyInTheDeckSlotUntilTheDeal) {
    // Each of the five designs, on a fresh table.
    for (int k = 6; k <= 10; ++k) {
        SCOPED_TRACE(k);
        Table table;
        Form1& form = table.open();
        const Picture* design = form.Picture1[k]->picture().get();
        ASSERT_NE(design, nullptr);

        chooseBack(form, k);

        EXPECT_TRUE(form.Frame4->isHidden());
        // The pick goes at once to slot 5 and to the deck slot 11.
        EXPECT_EQ(form.Picture1[5]->picture().get(), design);
        EXPECT_EQ(form.Picture1[11]->picture().get(), design);
        // Slot 0, the hole card, gets the design too but stays hidden until the deal.
        EXPECT_EQ(form.Picture1[0]->picture().get(), design);
        EXPECT_TRUE(form.Picture1[0]->isHidden());
        EXPECT_EQ(form.Picture1[k]->picture().get(), design); // the choice keeps its design

        table.stackRound(Lost);
        table.startAndDeal();
        // After the deal the hole card shows with the chosen back.
        EXPECT_FALSE(form.Picture1[0]->isHidden());
        EXPECT_EQ(form.Picture1[0]->picture().get(), design);
    }
}

TEST(CardBacks, ChoiceDuringThePlayersTurnShowsTheNewBackAndTheDealerStillTurnsItUp) {
    Table control;
    control.open();
    const RoundResult expected = control.playRound(Lost);

    Table table;
    Form1& form = table.open();
    table.stackRound(Lost);
    table.startAndDeal();
    // Picked during the player's turn, the new back replaces the old one on the face-down hole
    // card.
    chooseBack(form, 7);
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[7]->picture());
    EXPECT_FALSE(form.Picture1[0]->isHidden());

    form.Command2->clickAsPlayer();
    table.advance(500);
    // The stand's reveal still turns up the 5H despite the change.
    EXPECT_EQ(form.Picture1[0]->picture(), faceOf(form, "5H"));
    table.runToIdle();
    EXPECT_EQ(resultOf(form), expected);
    // Picking a design plays no deal sound: the count equals the control's.
    EXPECT_EQ(dealSounds(table), dealSounds(control));
}

TEST(CardBacks, ChoiceAfterTheRevealTurnsTheHoleCardUpAgainAndChangesNoResult) {
    Table control;
    control.open();
    const RoundResult expected = control.playRound(Lost); // dealer 11 draws 2, 3 and 4 to 20

    Table table;
    Form1& form = table.open();
    table.stackRound(Lost);
    table.startAndDeal();
    form.Command2->clickAsPlayer();
    table.advance(500);
    // The hole card is already face up when the design is picked.
    ASSERT_EQ(form.Picture1[0]->picture(), faceOf(form, "5H"));

    // The pick turns the hole card face down again with design 6.
    chooseBack(form, 6);
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[6]->picture());
    const int deals = dealSounds(table);

    table.advance(500); // the reveal again, no draw
    EXPECT_EQ(form.Picture1[0]->picture(), faceOf(form, "5H"));
    // The repeated reveal draws nothing: card value, score, deck index and dealer's last slot are
    // as they were, and slot 2 stays empty.
    EXPECT_EQ(form.Label1[0]->caption(), "5");
    EXPECT_EQ(form.Label4->caption(), "11");
    EXPECT_EQ(dealSounds(table), deals + 1);
    EXPECT_EQ(form.DeckIndex, 3);
    EXPECT_EQ(form.DealerLastSlot, 1);
    EXPECT_TRUE(form.Picture1[2]->isHidden());

    // The next tick makes the draw the control made first, the 2.
    table.advance(500);
    EXPECT_EQ(form.Label1[2]->caption(), "2");

    table.runToIdle();
    EXPECT_EQ(resultOf(form), expected);
    // The extra reveal adds exactly one deal sound and one 500 ms tick.
    EXPECT_EQ(dealSounds(table), dealSounds(control) + 1);
    EXPECT_EQ(table.scheduler.now(), control.scheduler.now() + 500);
}

TEST(CardBacks, ChoiceAfterTheRoundTurnsTheHoleCardDownUntilTheNextStart) {
    Table table;
    Form1& form = table.open();
    const RoundResult before = table.playRound(Lost);
    ASSERT_EQ(form.Picture1[0]->picture(), faceOf(form, "5H"));

    // After the round the pick covers the revealed hole card again and changes the deck slot.
    chooseBack(form, 9);
    EXPECT_FALSE(form.Picture1[0]->isHidden());
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[9]->picture());
    EXPECT_EQ(form.Picture1[11]->picture(), form.Picture1[9]->picture());
    EXPECT_EQ(resultOf(form), before);
    // The scheduler is idle, so nothing turns the hole card up again.
    EXPECT_TRUE(table.scheduler.idle());

    table.stackRound(Tied);
    form.Command3->clickAsPlayer();
    // The next Start hides the hole card, as at the start of any round.
    EXPECT_TRUE(form.Picture1[0]->isHidden());
}

TEST(CardBacks, ThirdChoiceLiesOverTheDeckSlot) {
    Table table;
    Form1& form = table.open();
    // Before the chooser opens, the deck slot is the child at its own centre.
    const QPoint deckCentre = form.Picture1[11]->geometry().center();
    EXPECT_EQ(form.childAt(deckCentre), form.Picture1[11]);

    form.Picture4[Form1::BackButton]->clickAsPlayer();
    // Opened, the chooser's third design, Picture1[8], is the child found there.
    EXPECT_EQ(form.childAt(deckCentre), form.Picture1[8]);
    // mapTo gives Picture1[8]'s top-left corner in form coordinates, which must be the deck slot's
    // position.
    EXPECT_EQ(form.Picture1[8]->mapTo(&form, QPoint(0, 0)), form.Picture1[11]->pos());
}

// --- Help box ------------------------------------------------------------------------------------

TEST(Help, BoxHoldsNineLinesInTheLanguageOfTheMoment) {
    const struct {
        const char* language;
        int flag;
        QStringList middle; // lines 2 to 7
    } cases[] = {
        {"English",
         0,
         {QStringLiteral(
              "Reason I made this game, is all Black Jack games for PC seem to be ONLINE "),
          QStringLiteral(
              "and with only one purpose: To steal REAL cash from online gamers worldwide."),
          QStringLiteral("The point of Black Jack is to get closer to 21 than the dealer."),
          QStringLiteral(
              "If you get over 21 you lose. If you get Black Jack (21) you win no matter what."),
          QStringLiteral(
              "If dealer get Black Jack, he wins even if you get 21 (unless you get Black Jack)."),
          QStringLiteral("Black Jack = Getting 21 with only 2 cards.")}},
        {"Danish",
         1,
         {QStringLiteral(
              "Grunden til at lave dette spil var at de eneste versioner af spillet man kan finde"),
          QStringLiteral(
              "på internettet, lader til at være for kommercielle firmaer der ripper folk penge."),
          QStringLiteral("Målet med Black Jack er at komme nærmere 21 end kortgiveren."),
          QStringLiteral(
              "Får du over 21 taber du. Får du Black Jack (21 med 2 kort) vinder du uanset hvad."),
          QStringLiteral("Får kortgiver Black Jack, vinder han selv om du har summen 21 med 3 "
                         "eller flere kort."),
          QStringLiteral("Black Jack = Få 21 med 10+11 (2 kort).")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Table table;
        Form1& form = table.open();
        // Sets the language before the help click, so the box follows the language of the moment.
        form.Picture4[c.flag]->clickAsPlayer();

        // A click on Label11, the rules caption, opens the help box.
        form.Label11->clickAsPlayer();

        ASSERT_EQ(table.dialogs.shown.size(), 1u);
        const MessageBox& box = table.dialogs.shown[0];
        EXPECT_EQ(box.buttons, MessageBox::Buttons::Ok);
        EXPECT_EQ(box.icon, MessageBox::Icon::Information);
        EXPECT_EQ(box.title, "Black Jack");
        // Rows are split by CR alone: 10 CRs give 11 rows, with no LF anywhere.
        EXPECT_EQ(box.text.count(u'\r'), 10);
        EXPECT_FALSE(box.text.contains(u'\n'));

        const QStringList rows = box.text.split(u'\r');
        ASSERT_EQ(rows.size(), 11);
        // Rows 3 and 8 are blank separators; the other nine rows are the nine lines.
        EXPECT_EQ(rows[3], "");
        EXPECT_EQ(rows[8], "");
        const QStringList lines{rows[0], rows[1], rows[2], rows[4], rows[5],
                                rows[6], rows[7], rows[9], rows[10]};
        EXPECT_EQ(lines.mid(1, 6), c.middle);
        for (int i : {0, 7, 8}) {
            EXPECT_FALSE(lines[i].trimmed().isEmpty()) << "line " << i + 1;
        }
        // No leading or trailing blanks around the box's text.
        EXPECT_EQ(lines[0], lines[0].trimmed()); // nothing before line 1
        EXPECT_EQ(lines[8], lines[8].trimmed()); // nor after line 9
        EXPECT_TRUE(lines[7].contains("2005"));
    }
}

TEST(Help, OpeningItDuringARoundChangesNothing) {
    Table control;
    control.open();
    const RoundResult expected = control.playRound(Lost);

    Table table;
    Form1& form = table.open();
    table.stackRound(Lost);
    form.Command3->clickAsPlayer();
    // 2500 ms: the first card at 2000 and the second at 2500.
    table.advance(2500); // two cards out
    // Three stages: mid-deal, the player's turn, and the dealer's turn after one draw.
    for (int stage = 0; stage < 3; ++stage) {
        // A fresh snapshot before each help click; the box must change nothing.
        const TableState before = stateOf(table);
        form.Label11->clickAsPlayer();
        EXPECT_EQ(stateOf(table), before) << "stage " << stage;
        if (stage == 0)
            table.advance(1000); // the player's turn
        if (stage == 1) {
            form.Command2->clickAsPlayer();
            table.advance(1000); // the dealer has turned up and drawn once
        }
    }
    table.runToIdle();
    EXPECT_EQ(resultOf(form), expected);
    // The three boxes delay nothing: the round ends at the control's time, three boxes shown.
    EXPECT_EQ(table.scheduler.now(), control.scheduler.now());
    EXPECT_EQ(table.dialogs.shown.size(), 3u);
}

// --- Cheat mode ------------------------------------------------------------------------------

TEST(Cheat, EachDoubleClickSwitchesTheMode) {
    Table table;
    Form1& form = table.open();
    // Off at start, the marker is two spaces.
    ASSERT_EQ(form.Label16->caption(), "  ");

    form.Label16->doubleClickAsPlayer();
    EXPECT_EQ(form.Label16->caption(), "X");
    // Cheat mode on is -1 and off is 0.
    EXPECT_EQ(form.CheatMode, -1);
    ASSERT_EQ(table.dialogs.shown.size(), 1u);
    EXPECT_EQ(table.dialogs.shown[0].text, "CHEAT MODE ON");
    EXPECT_EQ(table.dialogs.shown[0].buttons, MessageBox::Buttons::Ok);
    EXPECT_EQ(table.dialogs.shown[0].icon, MessageBox::Icon::None);
    EXPECT_EQ(table.dialogs.shown[0].title, "Black Jack");

    form.Label16->doubleClickAsPlayer();
    // Switched off, the marker is an empty string rather than the two spaces of the start, and no
    // box is shown.
    EXPECT_EQ(form.Label16->caption(), "");
    EXPECT_EQ(form.CheatMode, 0);
    EXPECT_EQ(table.dialogs.shown.size(), 1u);

    form.Label16->doubleClickAsPlayer();
    EXPECT_EQ(form.Label16->caption(), "X");
    // Only switching on shows a box, once each time.
    EXPECT_EQ(table.boxTexts(), QStringList({"CHEAT MODE ON", "CHEAT MODE ON"}));
}

TEST(Cheat, CashLabelWorksOnlyInCheatModeAndChangesOnlyTheCash) {
    Table table;
    Form1& form = table.open();
    table.stackRound(Lost);
    table.startAndDeal();

    // Outside cheat mode a click on Label17 changes nothing and shows no box.
    TableState expected = stateOf(table);
    form.Label17->clickAsPlayer();
    EXPECT_EQ(stateOf(table), expected);
    EXPECT_TRUE(table.dialogs.shown.empty());

    form.Label16->doubleClickAsPlayer();
    // The snapshot comes after the double-click, which has already changed the marker, the mode
    // and the box list.
    expected = stateOf(table);
    form.Label17->clickAsPlayer();
    // The one expected change: the cash becomes 10000.
    expected.round.cash = QStringLiteral("10000");
    EXPECT_EQ(stateOf(table), expected);
    EXPECT_EQ(table.dialogs.shown.size(), 1u); // only "CHEAT MODE ON"
}

TEST(Cheat, CashDuringThePlayersTurnIsWhatTheWinPaysOnto) {
    Table table;
    Form1& form = table.open();
    table.stackRound(FiveDealerCards);
    table.startAndDeal();
    form.Label16->doubleClickAsPlayer();
    // The cash is set to 10000 during the player's turn, with the bet already placed.
    form.Label17->clickAsPlayer();
    form.Command2->clickAsPlayer();
    table.runToIdle();
    EXPECT_EQ(table.status(), "YOU WIN");
    // The win pays onto the 10000 set mid-round, not onto the cash held before.
    EXPECT_EQ(table.cash(), "10010");
}

TEST(Cheat, CashLeavesTheLoanTriggerRedAfterALossToZero) {
    Table table;
    // Ten in cash and no debt, so losing the round leaves zero and brings the loan offer.
    table.writeCashFile("10\r\n0\r\n");
    Form1& form = table.open();
    table.playRound(Lost); // the loan offer is answered No
    ASSERT_EQ(table.cash(), "0");
    ASSERT_EQ(table.boxTexts(), QStringList({"Want to take a loan from our Casino bank?"}));
    const QColor red(255, 0, 0);
    ASSERT_EQ(form.Label15->foreColor(), red);

    form.Label16->doubleClickAsPlayer();
    // The cash jumps to 10000, but Label15 stays red and the debt stays zero: the cash label
    // touches no loan state.
    form.Label17->clickAsPlayer();
    EXPECT_EQ(table.cash(), "10000");
    EXPECT_EQ(form.Label15->foreColor(), red);
    EXPECT_EQ(form.LoanDebt, 0);
}

TEST(Cheat, CashKeepsTheDebtAndTheNextStartOffersTheRepayment) {
    Table table;
    table.writeCashFile("10\r\n0\r\n");
    Form1& form = table.open();
    // Answered yes before the round, so the loan offer after the loss is accepted.
    table.dialogs.answer(true); // take the loan
    table.playRound(Lost);
    ASSERT_EQ(table.cash(), "1000");
    ASSERT_EQ(form.LoanDebt, 1000);

    form.Label16->doubleClickAsPlayer();
    form.Label17->clickAsPlayer();
    // The cheat cash leaves the debt as it was.
    EXPECT_EQ(form.LoanDebt, 1000);

    // The index of the first box the next Start shows.
    const auto boxesBefore = table.dialogs.shown.size();
    table.dialogs.answer(true); // pay back
    table.stackRound(Tied);
    // With debt and enough cash, Start first offers the repayment.
    form.Command3->clickAsPlayer();
    ASSERT_GT(table.dialogs.shown.size(), boxesBefore);
    EXPECT_EQ(table.dialogs.shown[boxesBefore].text,
              "We can see your economy is better now. Want to pay back loan?");
    // The cash and debt after the repayment was accepted.
    EXPECT_EQ(table.cash(), "8750");
    EXPECT_EQ(form.LoanDebt, 0);
}

// --- Card-slot clicks --------------------------------------------------------------------------

TEST(CardSlots, TouchWarningFollowsTheLanguageAtTheClick) {
    Table table;
    Form1& form = table.open();

    // Before the first round only the deck slot is shown; the hidden slots take no click.
    form.Picture1[0]->clickAsPlayer();
    // The hidden hole-card slot takes no click before the first round, so no box is shown.
    EXPECT_TRUE(table.dialogs.shown.empty());

    // This round leaves dealer slots 0 to 4 and the deck slot shown.
    table.playRound(FiveDealerCards);
    ASSERT_EQ(table.status(), "YOU WIN");
    // The cheat mode switched on and off again is off as at start.
    form.Label16->doubleClickAsPlayer();
    // Off again, so the clicks below meet normal mode.
    form.Label16->doubleClickAsPlayer();
    // The cheat box is cleared so that only the clicks' boxes are counted.
    table.dialogs.shown.clear();

    // Flipped before every click, so each slot is clicked once in Danish and then once in English.
    bool inDanish = false;
    // Dealer slots 0 to 4 and the deck slot 11.
    for (int slot : {0, 1, 2, 3, 4, 11}) {
        for (int turn = 0; turn < 2; ++turn) {
            inDanish = !inDanish;
            SCOPED_TRACE(std::to_string(slot) + (inDanish ? " Danish" : " English"));
            inDanish ? speakDanish(form) : speakEnglish(form);
            ASSERT_FALSE(form.Picture1[slot]->isHidden());
            const TableState before = stateOf(table);
            table.dialogs.shown.clear();

            form.Picture1[slot]->clickAsPlayer();

            ASSERT_EQ(table.dialogs.shown.size(), 1u);
            const MessageBox& box = table.dialogs.shown[0];
            EXPECT_EQ(box.text, inDanish ? DanishTouch : EnglishTouch);
            EXPECT_EQ(box.buttons, MessageBox::Buttons::Ok);
            EXPECT_EQ(box.icon, MessageBox::Icon::Critical);
            EXPECT_EQ(box.title, "Black Jack");
            // The warning changes nothing else on the table.
            EXPECT_EQ(stateOf(table), before);
        }
    }
    EXPECT_TRUE(DanishTouch.contains(QChar(0x00E5)));
    EXPECT_TRUE(DanishTouch.contains(QChar(0x00F8)));
}

TEST(CardSlots, DealerSlotsOneToFourIgnoreClicksInCheatMode) {
    Table table;
    Form1& form = table.open();
    table.playRound(FiveDealerCards);
    form.Label16->doubleClickAsPlayer();
    table.dialogs.shown.clear();
    const TableState before = stateOf(table);
    // In cheat mode these four slots show no box and change nothing; slots 0 and 11 peek instead.
    for (int slot = 1; slot <= 4; ++slot) {
        ASSERT_FALSE(form.Picture1[slot]->isHidden());
        form.Picture1[slot]->clickAsPlayer();
    }
    EXPECT_TRUE(table.dialogs.shown.empty());
    EXPECT_EQ(stateOf(table), before);
}

TEST(CardSlots, HoleCardPeekShowsTheFaceOnlyWhileCheaterIsOpen) {
    Table control;
    control.open();
    const RoundResult expected = control.playRound(Lost);

    Table table;
    Form1& form = table.open();
    // Design 7 is picked before the round, so the hole card's back is that design.
    chooseBack(form, 7);
    table.stackRound(Lost);
    table.startAndDeal();
    form.Label16->doubleClickAsPlayer();
    table.dialogs.shown.clear();

    std::vector<const Picture*> whileOpen;
    // Records the hole card's picture at the moment the box is open.
    table.dialogs.whileOpen = [&](const MessageBox&) {
        whileOpen.push_back(form.Picture1[0]->picture().get());
    };
    form.Picture1[0]->clickAsPlayer();
    // Cleared so that later boxes are not recorded.
    table.dialogs.whileOpen = nullptr;

    ASSERT_EQ(table.dialogs.shown.size(), 1u);
    const MessageBox& box = table.dialogs.shown[0];
    EXPECT_EQ(box.text, "CHEATER");
    EXPECT_EQ(box.buttons, MessageBox::Buttons::Ok);
    EXPECT_EQ(box.icon, MessageBox::Icon::None);
    EXPECT_EQ(box.title, "Black Jack");
    // Exactly one capture, and it is the 5H face.
    EXPECT_EQ(whileOpen, std::vector<const Picture*>{faceOf(form, "5H").get()});
    // Once the box closes, the hole card is back to the back shared by slot 5 and design 7.
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[5]->picture());
    EXPECT_EQ(form.Picture1[0]->picture(), form.Picture1[7]->picture());

    table.hitThenStand(Lost.hits);
    table.runToIdle();
    // The peek leaves the result and deal-sound count as in the control round.
    EXPECT_EQ(resultOf(form), expected);
    EXPECT_EQ(dealSounds(table), dealSounds(control));
}

TEST(CardSlots, DeckPeekShowsTheCardTheNextDealTakes) {
    Table table;
    Form1& form = table.open();
    // The third group is what the deck gives next: the player's hit 5C, then the dealer's draw 8D.
    table.stackRound({"5H", "6S"}, {"10D", "2C"}, {"5C", "8D"});
    table.startAndDeal();
    form.Label16->doubleClickAsPlayer();

    std::vector<const Picture*> peeked;
    // Only CHEATER boxes are recorded; the CHEAT MODE ON box also passes through whileOpen.
    table.dialogs.whileOpen = [&](const MessageBox& box) {
        if (box.text == "CHEATER")
            peeked.push_back(form.Picture1[11]->picture().get());
    };

    form.Picture1[11]->clickAsPlayer(); // the player's next hit
    // After the box the deck slot shows the back again.
    EXPECT_EQ(form.Picture1[11]->picture(), form.Picture1[5]->picture());
    // The hit takes the very card the peek showed.
    form.Command1->clickAsPlayer();
    EXPECT_EQ(form.Picture2[2]->picture(), faceOf(form, "5C"));

    form.Command2->clickAsPlayer();
    table.advance(500);                 // the reveal
    // In the dealer's turn the peek shows his next draw.
    form.Picture1[11]->clickAsPlayer(); // the dealer's next draw
    EXPECT_EQ(form.Picture1[11]->picture(), form.Picture1[5]->picture());
    table.advance(500);
    EXPECT_EQ(form.Picture1[2]->picture(), faceOf(form, "8D"));

    // Two peeks, each the face of the card dealt next.
    EXPECT_EQ(peeked,
              (std::vector<const Picture*>{faceOf(form, "5C").get(), faceOf(form, "8D").get()}));
    table.runToIdle();
    EXPECT_EQ(table.status(), "YOU LOSE"); // 17 against 19
}

TEST(CardSlots, DeckPeekBeforeTheFirstRoundShowsTheKingOfSpades) {
    Table table;
    Form1& form = table.open();
    // Cheat mode on before any round, so the deck peek has no stacked card to show.
    form.Label16->doubleClickAsPlayer();
    const Picture* peeked = nullptr;
    table.dialogs.whileOpen = [&](const MessageBox&) {
        peeked = form.Picture1[11]->picture().get();
    };
    form.Picture1[11]->clickAsPlayer();
    // The peek shows Picture3[51]'s picture.
    EXPECT_EQ(peeked, form.Picture3[51]->picture().get());
    EXPECT_EQ(form.Picture1[11]->picture(), form.Picture1[5]->picture());
    // Both boxes: the mode switch and the peek.
    EXPECT_EQ(table.boxTexts(), QStringList({"CHEAT MODE ON", "CHEATER"}));
}

TEST(CardSlots, PlayerSlotsNeverReact) {
    Table table;
    Form1& form = table.open();
    table.stackRound(Won);
    table.startAndDeal();
    // The hit leaves three player cards shown.
    form.Command1->clickAsPlayer(); // three player cards out
    // Once in normal mode, then once in cheat mode.
    for (bool cheat : {false, true}) {
        SCOPED_TRACE(cheat ? "cheat mode" : "normal");
        if (cheat)
            form.Label16->doubleClickAsPlayer();
        table.dialogs.shown.clear();
        const TableState before = stateOf(table);
        for (int slot = 0; slot < 5; ++slot) {
            // A player's click reaches only the shown slots.
            form.Picture2[slot]->clickAsPlayer();
            // Calling the handler directly reaches the hidden slots as well.
            form.Picture2_Click(slot); // hidden slots too
        }
        EXPECT_TRUE(table.dialogs.shown.empty());
        // Neither a box nor any change, in both modes.
        EXPECT_EQ(stateOf(table), before);
    }
}
