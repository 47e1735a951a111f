// Cheat mode, the touch warning and the player's card slots, which ignore clicks.

#include "table/form1.h"

void Form1::Label16_DblClick() {
    CheatMode = static_cast<std::int16_t>(~CheatMode);
    if (CheatMode != 0) {
        Label16->setCaption(QStringLiteral("X"));
        MsgBox(QStringLiteral("CHEAT MODE ON"), MessageBox::Buttons::Ok, MessageBox::Icon::None);
    } else {
        Label16->setCaption(QString());
    }
}

void Form1::Label17_Click() {
    if (CheatMode != 0)
        Label10->setCaption(QStringLiteral("10000"));
}

void Form1::Picture2_Click(int) {}

void Form1::TouchCard(int index) {
    if (CheatMode == 0) {
        MsgBox(English() ? QStringLiteral("Only dealer is allowed to touch the cards!  :-P")
                         : QStringLiteral("Kun kortgiveren må røre kortene TAK!  :-P"),
               MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
        return;
    }
    if (index == 0)
        Peek(Picture1[0], List2.list(0));
    else if (index == 11)
        Peek(Picture1[11], List2.list(DeckIndex + 1));
}

void Form1::Peek(PictureBox* slot, const QString& code) {
    // The face shows only while "CHEATER" is open; then the current back is put back.
    slot->takePictureOf(*Picture3[FaceIndex(code)]);
    MsgBox(QStringLiteral("CHEATER"), MessageBox::Buttons::Ok, MessageBox::Icon::None);
    slot->takePictureOf(*Picture1[5]);
}
