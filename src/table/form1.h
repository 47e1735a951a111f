#pragma once

// The Black Jack table: one window, its controls, and every procedure of the game.
// Controls keep the game's state (the cash is the text of Label10, the bet the value of HScroll1,
// the language the caption of Command1); the fields below hold the rest.

#include "settings/texts.h"
#include "toolkit/controls.h"
#include "toolkit/picture.h"
#include "toolkit/services.h"
#include "toolkit/timer.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class Form1 : public QWidget {
public:
    // table/startup.cpp: builds the controls, then runs Form_Load.
    explicit Form1(const Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // --- The table ---------------------------------------------------------------------------
    std::array<PictureBox*, 12> Picture1{}; // 0..4 the dealer's card slots (0 the hole card),
                                            // then these:
    static constexpr int CurrentBack = 5;   // the current card back (storage)
    static constexpr int FirstChoice = 6;   // 6..10 the five card-back choices in the chooser
    static constexpr int LastChoice = 10;   //   (the fifth design is the back at start-up)
    static constexpr int Deck = 11;         // the deck slot, showing the current back

    std::array<PictureBox*, 5> Picture2{}; // the player's card slots
    Label* Label6 = nullptr;               // "DEALER"
    Label* Label7 = nullptr;               // "PLAYER"
    Label* Label8 = nullptr;               // score counter: rounds the player lost
    Label* Label9 = nullptr;               // score counter: rounds the player won
    Label* Label4 = nullptr;               // the dealer's total
    Label* Label3 = nullptr;               // the player's total
    Label* Label11 = nullptr;              // the short rules text; opens the help box
    Label* Label5 = nullptr;               // status: Shuffling, Dealing, Your Turn, the result
    CommandButton* Command3 = nullptr;     // "&Start"
    CommandButton* Command1 = nullptr;     // hit; its caption is the language
    CommandButton* Command2 = nullptr;     // stand

    // --- Cash display --------------------------------------------------------------------------
    Label* Label14 = nullptr; // "$"
    Label* Label10 = nullptr; // the cash
    Label* Label18 = nullptr; // black filler

    // --- Settings frame ------------------------------------------------------------------------
    Frame* Frame3 = nullptr;               // "Settings"
    std::array<PictureBox*, 3> Picture4{}; // its three pictures:
    static constexpr int EnglishFlag = 0;
    static constexpr int DanishFlag = 1;
    static constexpr int BackButton = 2; // opens the card-back chooser

    CheckBox* Check1 = nullptr;     // "Sounds"
    HScrollBar* HScroll1 = nullptr; // the bet (value) and the betting limit (maximum)
    Label* Label12 = nullptr;       // "BET $"
    Label* Label13 = nullptr;       // the bet display
    Label* Label15 = nullptr;       // the loan trigger "$"

    // --- Card-back chooser ---------------------------------------------------------------------
    Frame* Frame4 = nullptr; // holds Picture1 6..10; hidden until the card-back button is clicked

    // --- Cheat labels --------------------------------------------------------------------------
    Label* Label16 = nullptr; // cheat marker under the dealer's first slot; double-click switches
    Label* Label17 = nullptr; // invisible "X" above the player's first slot: the cheat cash

    // --- Storage area (cut off by the window's size, never seen) --------------------------------
    std::array<Label*, 5> Label1{};         // the dealer's rank labels
    std::array<Label*, 5> Label2{};         // the player's rank labels
    std::array<PictureBox*, 52> Picture3{}; // the card faces, by card image index
    ListBox List1;                          // reference deck
    ListBox List2;                          // round deck
    std::array<Frame*, 2> Frame1{};         // empty frames, unused
    std::array<Frame*, 2> Frame2{};

    // --- Timers ----------------------------------------------------------------------------------
    std::unique_ptr<Timer> Timer1; // the opening deal
    std::unique_ptr<Timer> Timer2; // the dealer's turn
    std::unique_ptr<Timer> Timer3; // the settlement

    // --- Fields ----------------------------------------------------------------------------------
    std::int16_t PlayerDone = 0; // true = -1
    std::int16_t CheatMode = 0;  // true = -1
    std::int16_t DealerStandTotal = 0;
    std::int16_t DealerLastSlot = 0;
    std::int16_t PlayerLastSlot = 0;
    std::int16_t PlayerTotal = 0;
    std::int16_t DealerTotal = 0;
    std::int16_t DeckIndex = 0;
    std::int32_t LoanDebt = 0;
    std::array<QString, 13> RankNames;
    std::array<std::int16_t, 13> RankPoints{};

    // --- Procedures, by the file that defines them ----------------------------------------------
    // The design's private procedures are public too, so that tests can run them one by one.

    // table/window.cpp — the window's design values and layout
    void SetOuterSize(int widthTwips, int heightTwips); // in twips, frame and caption bar counted
    // Runs once, whatever closes the window (see main.cpp): saves the cash; never refuses.
    void Form_Unload();

protected:
    void showEvent(QShowEvent* event) override; // centres the window when it first shows
    // Form_Unload, then tells the player when his cash couldn't be saved.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls(); // creates every control with its design values and wires its events

public:
    // table/startup.cpp — start-up and the services every procedure uses
    void Form_Load(); // timers stopped, current back set, cash file read, English captions
    // Plays only while "Sounds" is ticked. The name goes to the sound player, blackjack-sound,
    // a process of its own (toolkit/sound.h), through a socket; the game never waits for it.
    void PlaySound(const QString& fileName);
    // A modal box; no round timer ticks while it is open. An empty title gives "Black Jack".
    bool MsgBox(const QString& text, MessageBox::Buttons buttons, MessageBox::Icon icon,
                const QString& title = QString());

    // table/cards.cpp — the card model, the decks, and clicks on the card slots
    void FillRankTables();
    void ClearHands();   // hides the ten card slots and empties their rank labels
    void PrepareRound(); // resets the turn, the totals and the status; rebuilds the reference deck
    void ShuffleDeck();  // the round deck: the reference deck in a fresh random order
    // The code's position in the reference deck: the last match, 51 while both decks are empty.
    std::int16_t FaceIndex(const QString& code) const;
    QString RankName(const QString& code) const;
    void PlaceCard(PictureBox* slot, Label* rankLabel); // advances DeckIndex, then ShowCard
    void ShowCard(PictureBox* slot, Label* rankLabel);  // the card at DeckIndex, face up
    void TouchCard(int index);      // a dealer's slot or the deck slot: warning, or a cheat peek
    void Picture2_Click(int index); // the player's slots ignore clicks

    // table/totals.cpp — hand totals
    void UpdatePlayerTotal(); // also ends the player's turn at 21 or more
    void UpdateDealerTotal();

    // table/round.cpp — a round, stage by stage; each timer-paced stage starts through its starter
    void Command3_Click(); // start: repayment offer, bet cap, shuffle, then the opening deal
    void StartOpeningDeal();
    // One card a tick; the fourth opens the player's turn, or on a natural the dealer's.
    void Timer1_Timer();
    void Command1_Click(); // hit; the fifth card ends the turn
    void Command2_Click(); // stand
    void StartDealerTurn();
    void Timer2_Timer(); // turns the hole card up, then draws while behind and below 17
    void StartSettlement();
    void Timer3_Timer(); // settles once: result, cash, score, then the ladder or the loan offer

    // bank/cash.cpp — cash and bet
    double CashValue() const;   // the number value of the cash text
    void SetCash(double value); // the cash written into Label10 as a plain number
    void HScroll1_Change();     // bet display follows the bet
    void HScroll1_Scroll();
    void CapBet(); // at a round start, lowers the bet to the cash

    // bank/cash_file.cpp — the cash file
    void ReadCashFile();     // at start-up: the cash and the loan debt
    void WriteCashFile();    // at close, in one step where it can; a failure goes to stderr
    void TellCashNotSaved(); // a box, when the close couldn't write the cash file
    QString CashFilePath() const;

    // bank/loan.cpp — the loan shark
    void Label15_Click();      // the loan offer, while the cash reads "0"
    void OfferLoanRepayment(); // at a round start, once the cash is large enough

    // bank/ladder.cpp — the betting-limit ladder
    void ClimbLadder();     // after a won round: raises the limit, with a box
    void RestoreTopLimit(); // at start-up: a rich cash gets the top limit back, without a box

    // settings/language.cpp — English and Danish
    bool English() const; // the language rule: English while the hit button reads "&1  DEAL"
    QString LanguageText(Text text) const; // its wording in the language of this moment
    void WriteCaptions(bool english);      // the five captions a flag switches
    void Picture4_Click(int index);        // the flags, and the card-back button

    // settings/card_backs.cpp — the card-back chooser
    void OpenBackChooser();
    void Picture1_Click(int index); // a choice sets the current back; the rest go to TouchCard

    // settings/help.cpp — the help box
    void Label11_Click();

    // settings/cheat.cpp — cheat mode
    void Label16_DblClick(); // cheat mode on/off
    void Label17_Click();    // the cheat cash
    void Peek(int index);    // the hole card (0) or the next card (11) while "CHEATER" is open

private:
    Services m_services;
    bool m_unloaded = false;
    QString m_saveFailure; // why the cash file couldn't be written; empty when it was
    bool m_centred = false;
};
