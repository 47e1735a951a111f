#pragma once

// A table to play on in tests: the real window with a manual clock, scripted boxes, recorded
// sounds, a stackable deck and its own folder for the cash file.

#include "support/printers.h"
#include "table/form1.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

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

    // Presses the start button and lets the opening deal run to its end.
    void startAndDeal();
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

// The card image index of a short name: "AH" 0, "KH" 12, "AD" 13, "KS" 51.
int cardIndex(const QString& name);

// Queues the values that make the next real shuffle deal these cards first, in this order, then
// the rest of the deck in its reference order.
void stackDeck(QueuedRandom& random, const QStringList& cards);
