#pragma once

// The Black Jack table: one window, its controls, and every procedure of the game.
// Controls keep the game's state (the cash is the text of Label10, the bet the value of HScroll1,
// the language the caption of Command1); the fields below hold the rest.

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
    explicit Form1(const Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // --- The table ---------------------------------------------------------------------------
    std::array<PictureBox*, 12> Picture1{}; // 0..4 dealer's card slots (0 the hole card),
                                            // 5 current card back (storage), 6..10 the five
                                            // card-back choices, 11 the deck slot
    std::array<PictureBox*, 5> Picture2{};  // the player's card slots
    Label* Label6 = nullptr;                // "DEALER"
    Label* Label7 = nullptr;                // "PLAYER"
    Label* Label8 = nullptr;                // score counter: rounds the player lost
    Label* Label9 = nullptr;                // score counter: rounds the player won
    Label* Label4 = nullptr;                // the dealer's total
    Label* Label3 = nullptr;                // the player's total
    Label* Label11 = nullptr;               // the short rules text; opens the help box
    Label* Label5 = nullptr;                // status: Shuffling, Dealing, Your Turn, the result
    CommandButton* Command3 = nullptr;      // "&Start"
    CommandButton* Command1 = nullptr;      // hit; its caption is the language
    CommandButton* Command2 = nullptr;      // stand

    // --- Cash display --------------------------------------------------------------------------
    Label* Label14 = nullptr; // "$"
    Label* Label10 = nullptr; // the cash
    Label* Label18 = nullptr; // black filler

    // --- Settings frame ------------------------------------------------------------------------
    Frame* Frame3 = nullptr;               // "Settings"
    std::array<PictureBox*, 3> Picture4{}; // 0 English flag, 1 Danish flag, 2 card-back button
    CheckBox* Check1 = nullptr;            // "Sounds"
    HScrollBar* HScroll1 = nullptr;        // the bet (value) and the betting limit (maximum)
    Label* Label12 = nullptr;              // "BET $"
    Label* Label13 = nullptr;              // the bet display
    Label* Label15 = nullptr;              // the loan trigger "$"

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
    std::array<QString, 52> DeckNames;
    std::array<QString, 13> RankNames;
    std::array<std::int16_t, 13> RankPoints{};
    std::array<std::int16_t, 52> CardUsed{};

    // --- Event procedures ------------------------------------------------------------------------
    void Form_Load();       // start-up
    void Form_Unload();     // writes the cash file; the close is never refused
    void Command3_Click();  // round start
    void Timer1_Timer();    // opening deal
    void Command1_Click();  // hit
    void Command2_Click();  // stand
    void Timer2_Timer();    // dealer's turn
    void Timer3_Timer();    // settlement
    void HScroll1_Change(); // bet display follows the bet
    void HScroll1_Scroll();
    void Label15_Click();           // loan offer
    void Picture4_Click(int index); // flags and the card-back button
    void Picture1_Click(int index); // card-back choices, touch warning, cheat peeks
    void Picture2_Click(int index); // does nothing
    void Label11_Click();           // help box
    void Label16_DblClick();        // cheat mode on/off
    void Label17_Click();           // cheat cash

    // --- Private procedures (public so tests can run them one by one) ----------------------------
    void StartOpeningDeal();
    void StartDealerTurn();
    void StartSettlement();
    void PrepareRound();
    void ShuffleDeck();
    void UpdatePlayerTotal();
    void UpdateDealerTotal();

    // Card operations shared by the stages.
    void ClearHands(); // hides the ten card slots and empties their rank labels
    std::int16_t FaceIndex(const QString& code) const;
    QString RankName(const QString& code) const;
    void PlaceCard(PictureBox* slot, Label* rankLabel); // advances DeckIndex, then ShowCard
    void ShowCard(PictureBox* slot, Label* rankLabel);  // the card at DeckIndex, face up

    // Steps that other procedures run.
    void FillRankTables();
    void ReadCashFile();
    void TellCashNotSaved(); // a box, when the close couldn't write the cash file
    void RestoreTopLimit();
    void OfferLoanRepayment();
    void CapBet();
    void ClimbLadder();
    void WriteCaptions(bool english);
    void PlaySound(const QString& fileName); // plays only while "Sounds" is ticked

    bool English() const; // the language rule: English while the hit button reads "&1  DEAL"
    QString CashFilePath() const;

    // A modal box; no round timer ticks while it is open. An empty title gives "Black Jack".
    bool MsgBox(const QString& text, MessageBox::Buttons buttons, MessageBox::Icon icon,
                const QString& title = QString());

    // The window at its client size, for start-up.
    void SetOuterSize(int widthTwips, int heightTwips);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();      // the window's design values (window.cpp)
    void TouchCard(int index); // warning, or a peek in cheat mode
    void Peek(PictureBox* slot, const QString& code);

    Services m_services;
    bool m_unloaded = false;
    QString m_saveFailure; // why the cash file couldn't be written; empty when it was
    bool m_centred = false;
};
