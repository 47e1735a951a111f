// English and Danish. The language is the hit button's caption; every text is chosen when written.

#include "table/form1.h"

namespace {
struct Captions {
    const char* hit;
    const char* stand;
    const char* rules;
    const char* bet;
    const char* chooser;
};
const Captions english{
    "&1  DEAL", "&2  STOP",
    "Black Jack Rules.  Dealer will bet until 17 or more. If same score no winner. If dealer go "
    "Black Jack he wins regardless player score.",
    "BET $", "Select Card Graphics"};
const Captions danish{
    "&1  EN TIL", "&2  STOP",
    "Black Jack Regler.  Jeg satser indtil 17 eller mere. Får jeg samme score vinder ingen. Får "
    "jeg Black Jack vinder jeg uanset din score.",
    "SATS $", "Vælg Kortbagside"};
} // namespace

void Form1::WriteCaptions(bool inEnglish) {
    const Captions& c = inEnglish ? english : danish;
    Command1->setCaption(QString::fromUtf8(c.hit));
    Command2->setCaption(QString::fromUtf8(c.stand));
    Label11->setCaption(QString::fromUtf8(c.rules));
    Label12->setCaption(QString::fromUtf8(c.bet));
    Frame4->setCaption(QString::fromUtf8(c.chooser));
}

void Form1::Picture4_Click(int index) {
    switch (index) {
    case 0:
        WriteCaptions(true);
        break;
    case 1:
        WriteCaptions(false);
        break;
    case 2:
        OpenBackChooser();
        break;
    default:
        break;
    }
}
