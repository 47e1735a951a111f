// Cheat mode: the switch, the cheat cash and the peeks at the hole card and the next card.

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

void Form1::Peek(int index) {
    PictureBox* slot = nullptr;
    QString code;
    if (index == 0) {
        slot = Picture1[0];
        code = List2.list(0);
    } else if (index == Deck) {
        slot = Picture1[Deck];
        code = List2.list(DeckIndex + 1);
    } else {
        return; // the dealer's other slots hide nothing worth a peek
    }
    // The face shows only while "CHEATER" is open; then the current back is put back.
    slot->takePictureOf(*Picture3[FaceIndex(code)]);
    MsgBox(QStringLiteral("CHEATER"), MessageBox::Buttons::Ok, MessageBox::Icon::None);
    slot->takePictureOf(*Picture1[CurrentBack]);
}
