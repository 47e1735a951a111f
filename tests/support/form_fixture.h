#pragma once

// A table to play on in tests: the real window with a manual clock, scripted boxes, recorded
// sounds, a stackable deck and its own folder for the cash file.

#include "support/doubles/fixed_clock.h"
#include "support/doubles/manual_scheduler.h"
#include "support/doubles/queued_random.h"
#include "support/doubles/recorded_sound.h"
#include "support/doubles/scripted_dialogs.h"
#include "support/printers.h"
#include "table/form1.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// A stacked round: the dealer's two cards, the player's two, then the rest in the order they are
// dealt. The player hits `hits` times, then stands if the turn is still open.
struct Round {
    const char* name;
    QStringList dealer, player, rest;
    int hits;
    const char* englishResult;
    const char* danishResult;
};

// clang-format off
inline const Round Won{"won", {"10H", "7S"}, {"5D", "6C"}, {"9H"}, 1, "YOU WIN", "DU VANDT"};
// The dealer's 11 draws three cards to 20.
inline const Round Lost{"lost", {"5H", "6S"}, {"10D", "9C"}, {"2C", "3D", "4H"}, 0,
                        "YOU LOSE", "DU TABTE"};
inline const Round Tied{"tied", {"10H", "8S"}, {"10D", "8C"}, {}, 0, "SAME", "LIGE"};
inline const Round Natural{"natural", {"9S", "7C"}, {"AH", "KD"}, {}, 0, "Black Jack",
                           "Black Jack"};
inline const Round Bust{"bust", {"10H", "7S"}, {"10D", "6C"}, {"KH"}, 1, "YOU LOSE", "DU TABTE"};
// The dealer shows five cards and the player wins 19 to 14.
inline const Round FiveDealerCards{"five", {"2H", "3H"}, {"10D", "9C"}, {"2S", "3S", "4H"}, 0,
                                   "YOU WIN", "DU VANDT"};
// A stand at once, the dealer standing at the reveal.
inline const Round StoodOn19Against17{"19 against 17", {"10H", "7D"}, {"10S", "9C"}, {}, 0,
                                      "YOU WIN", "DU VANDT"};
inline const Round StoodOn17Against19{"17 against 19", {"10H", "9D"}, {"10S", "7C"}, {}, 0,
                                      "YOU LOSE", "DU TABTE"};
inline const Round NaturalAgainst17{"natural against 17", {"10H", "7D"}, {"AS", "KC"}, {}, 0,
                                    "Black Jack", "Black Jack"};
// clang-format on

// What the player can see of a round's end.
struct RoundResult {
    QString status, cash, playerTotal, dealerTotal, won, lost;
    QStringList dealerRanks, playerRanks;
    int deckIndex = 0;
    bool operator==(const RoundResult&) const = default;
};

RoundResult resultOf(const Form1& form);
void PrintTo(const RoundResult& r, std::ostream* os);

class Table {
public:
    Table();
    ~Table();

    // Creates the window (runs start-up). Write the cash file before this.
    Form1& open();
    Form1& form() { return *m_form; }
    Form1* operator->() { return m_form.get(); }

    QString cashPath() const;
    void writeCashFile(const QByteArray& bytes);
    QByteArray readCashFile() const;
    bool cashFileExists() const;
    // Closes the window as the player would.
    void close();

    // The next shuffle deals these cards first, in this order ("AH", "10S", "KD", ...), then
    // the rest of the deck in its reference order.
    void stackDeck(const QStringList& cards);
    // The round deck for a round: the dealer's two cards, the player's two, then what follows.
    void stackRound(const QStringList& dealer, const QStringList& player,
                    const QStringList& rest = {});
    void stackRound(const Round& round) { stackRound(round.dealer, round.player, round.rest); }

    // Presses the start button and lets the opening deal run to its end.
    void startAndDeal();
    // Hits the given number of times, then stands if the turn is still open.
    void hitThenStand(int hits);
    // Stacks the round, deals and plays it, and lets the clock run until the table is idle.
    RoundResult playRound(const Round& round);
    // Lets the clock run until no timer is on (bounded).
    void runToIdle();
    void advance(int ms) { scheduler.advance(ms); }

    QString status() const;
    QString cash() const;
    QStringList boxTexts() const;

    ManualScheduler scheduler;
    ScriptedDialogs dialogs;
    RecordedSound sound;
    QueuedRandom random;
    FixedClock clock;
    QTemporaryDir folder;

private:
    std::unique_ptr<Form1> m_form;
};

// The flags, clicked as the player clicks them.
void speakEnglish(Form1& form);
void speakDanish(Form1& form);

// The face of a card ("AH", "10S", ...): the very picture object a slot shows it with.
const PictureRef& faceOf(const Form1& form, const QString& card);

// What a hidden list holds, read as the game reads it: up to the first empty text.
QStringList listEntries(const ListBox& list);

// The card image index of a short name: "AH" 0, "KH" 12, "AD" 13, "KS" 51.
int cardIndex(const QString& name);

// Queues the values that make the next real shuffle deal these cards first, in this order, then
// the rest of the deck in its reference order.
void stackDeck(QueuedRandom& random, const QStringList& cards);
