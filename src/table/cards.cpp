// The card model: codes, rank tables, the two decks, the shuffle, putting a card on the table,
// and what a click on a card slot does.

#include "table/cards.h"

#include "table/form1.h"
#include "toolkit/numbers.h"

#include <array>

QString cardCode(int suit, int rank) {
    return QString::number(suit) + messageNumber(rank);
}

int rankIndexOfCode(const QString& code) {
    return *roundToInt16(numberValue(code.right(2)));
}

int shuffleIndex(float value) {
    // The float times 52 is exact in double, so the whole part never rounds up to 52.
    return static_cast<int>(static_cast<double>(value) * 52.0);
}

void Form1::FillRankTables() {
    RankNames = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    RankPoints = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
}

void Form1::ClearHands() {
    for (int i = 0; i < 5; ++i) {
        Picture1[i]->hide();
        Picture2[i]->hide();
        Label1[i]->setCaption(QString());
        Label2[i]->setCaption(QString());
    }
}

void Form1::PrepareRound() {
    PlayerDone = 0;
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    PlayerTotal = 0;
    DealerTotal = 0;
    Label3->setCaption(QString());
    Label4->setCaption(QString());
    Label5->setCaption(QString());
    DeckIndex = -1;
    List1.clear();
    // Card 13 * suit + rank, the same order as the face images.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank)
            List1.addItem(cardCode(suit, rank));
}

void Form1::ShuffleDeck() {
    List2.clear();
    m_services.random.reseed(static_cast<float>(m_services.clock.secondsSinceMidnight()));
    std::array<bool, 52> cardUsed{};
    for (int place = 0; place < 52; ++place) {
        int k = shuffleIndex(m_services.random.next());
        while (cardUsed[k])
            k = shuffleIndex(m_services.random.next());
        cardUsed[k] = true;
        List2.addItem(List1.list(k));
    }
}

std::int16_t Form1::FaceIndex(const QString& code) const {
    // Every entry is compared and the last match wins: before the first round both lists are
    // empty, every read gives the empty text, and the result is 51.
    std::int16_t index = 0;
    for (int i = 0; i < 52; ++i)
        if (List1.list(i) == code)
            index = static_cast<std::int16_t>(i);
    return index;
}

QString Form1::RankName(const QString& code) const {
    return RankNames[rankIndexOfCode(code)];
}

void Form1::PlaceCard(PictureBox* slot, Label* rankLabel) {
    ++DeckIndex;
    ShowCard(slot, rankLabel);
}

void Form1::ShowCard(PictureBox* slot, Label* rankLabel) {
    const QString code = List2.list(DeckIndex);
    rankLabel->setCaption(RankName(code));
    slot->takePictureOf(*Picture3[FaceIndex(code)]);
    slot->show();
}

void Form1::TouchCard(int index) {
    if (CheatMode != 0) {
        Peek(index);
        return;
    }
    MsgBox(LanguageText(Text::TouchWarning), MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
}

void Form1::Picture2_Click(int) {}
