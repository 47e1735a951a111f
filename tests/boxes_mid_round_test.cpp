// Boxes the player opens while a round runs: the round waits behind them and then goes on with
// the time it had left.

#include "support/form_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a running round moves.
struct RoundState {
    // Status text and the three counters as shown on the form, compared as captions.
    QString status, cash, won, lost;
    int deckIndex = 0;
    int cardsShown = 0;
    // The number of sounds played so far; any sound behind an open box changes it.
    qsizetype sounds = 0;
    // The defaulted comparison lets EXPECT_EQ compare whole snapshots field by field, with PrintTo
    // showing both sides on failure.
    bool operator==(const RoundState&) const = default;
};

// Takes a snapshot of everything a running round can move, so one comparison catches any progress
// made behind a box.
RoundState stateOf(Table& table) {
    Form1& form = table.form();
    RoundState state{table.status(),           table.cash(),   form.Label9->caption(),
                     form.Label8->caption(),   form.DeckIndex, 0,
                     table.sound.played.size()};
    // Counts the visible cards in slots 0 to 4 of both hands; each visible picture adds 1, so the
    // count runs from 0 to 10.
    for (int slot = 0; slot < 5; ++slot)
        state.cardsShown += !form.Picture1[slot]->isHidden() + !form.Picture2[slot]->isHidden();
    return state;
}

// Beside the type, where GoogleTest looks for it.
void PrintTo(const RoundState& s, std::ostream* out) {
    *out << '{' << s.status.toStdString() << ", cash " << s.cash.toStdString() << ", won "
         << s.won.toStdString() << ", lost " << s.lost.toStdString() << ", deck " << s.deckIndex
         << ", cards " << s.cardsShown << ", sounds " << s.sounds << '}';
}

} // namespace

// Each row opens one box at one of two stages of a round, after an optional cheat-mode
// double-click, and checks that the round is frozen while the box is open.
TEST(BoxesMidRound, NothingMovesBehindAnOpenBoxAndTheRoundGoesOnWithTheTimeLeft) {
    enum class Stage { OpeningDeal, DealersTurn };
    const struct {
        Stage stage;
        bool cheat;
        std::function<void(Form1&)> open;
        const char* what;
    } cases[] = {
        {Stage::OpeningDeal, false, [](Form1& f) { f.Label11->clickAsPlayer(); }, "help box, deal"},
        {Stage::DealersTurn, false, [](Form1& f) { f.Label11->clickAsPlayer(); },
         "help box, dealer"},
        {Stage::OpeningDeal, false, [](Form1& f) { f.Picture1[11]->clickAsPlayer(); },
         "touch warning, deal"},
        {Stage::DealersTurn, false, [](Form1& f) { f.Picture1[0]->clickAsPlayer(); },
         "touch warning, dealer"},
        {Stage::OpeningDeal, true, [](Form1& f) { f.Picture1[0]->clickAsPlayer(); },
         "hole-card peek, deal"},
        {Stage::DealersTurn, true, [](Form1& f) { f.Picture1[11]->clickAsPlayer(); },
         "deck peek, dealer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table table;
        Form1& form = table.open();
        if (c.cheat)
            form.Label16->doubleClickAsPlayer();
        // The dealer's 15 draws the 4 and beats the player's 18 with 19.
        table.stackRound({"10H", "5D"}, {"10S", "8C"}, {"4C"});
        if (c.stage == Stage::OpeningDeal) {
            form.Command3->clickAsPlayer();
            // The deal begins 2000 ms after start, with a card every 500 ms, so at 2700 ms two
            // cards are out and 300 ms remain before the next.
            table.advance(2000 + 500 + 200); // two cards out, the third due in 300 ms
        } else {
            table.startAndDeal();
            form.Command2->clickAsPlayer();
            table.advance(500 + 200); // the hole card up, the draw due in 300 ms
        }
        // Counted here so the cheat-mode box, when present, is excluded from the one this row
        // opens.
        const qsizetype boxesBefore = table.dialogs.shown.size();
        const RoundState before = stateOf(table);
        RoundState behindTheBox;
        // Inside the box, 5 s pass on the clock, and the snapshot taken then must match the one
        // taken before the box.
        table.dialogs.whileOpen = [&](const MessageBox&) {
            table.advance(5000); // the player reads at leisure
            behindTheBox = stateOf(table);
        };
        c.open(form);
        table.dialogs.whileOpen = nullptr;
        ASSERT_EQ(table.dialogs.shown.size(), boxesBefore + 1);
        EXPECT_EQ(behindTheBox, before);

        // After the box the remaining 300 ms resume: nothing moves at 299 ms, and the next card is
        // drawn at 300 ms.
        table.advance(299);
        EXPECT_EQ(stateOf(table), before) << "the full interval started again";
        table.advance(1);
        EXPECT_EQ(form.DeckIndex, before.deckIndex + 1) << "the time left was lost";

        // The dealt rows still need the player to stand. Each row then ends with the player's 18
        // losing to the dealer's 19, which takes the default 1000 down by the bet of 10.
        table.runToIdle();
        if (c.stage == Stage::OpeningDeal)
            form.Command2->clickAsPlayer();
        table.runToIdle();
        EXPECT_EQ(table.status(), "YOU LOSE");
        EXPECT_EQ(form.Label8->caption(), "1");
        EXPECT_EQ(table.cash(), "990");
    }
}
