// The help box behind the rules text.

#include "table/form1.h"

namespace {
const char* const englishHelp[9] = {
    "The rules of this table are those of the classic casino Black Jack table.",
    "Reason I made this game, is all Black Jack games for PC seem to be ONLINE ",
    "and with only one purpose: To steal REAL cash from online gamers worldwide.",
    "The point of Black Jack is to get closer to 21 than the dealer.",
    "If you get over 21 you lose. If you get Black Jack (21) you win no matter what.",
    "If dealer get Black Jack, he wins even if you get 21 (unless you get Black Jack).",
    "Black Jack = Getting 21 with only 2 cards.",
    "Written in C++ with Qt, first dealt on 31 January 2005.",
    "Made by the Black Jack table team.",
};
const char* const danishHelp[9] = {
    "Reglerne ved dette bord er dem fra det klassiske casinos Black Jack-bord.",
    "Grunden til at lave dette spil var at de eneste versioner af spillet man kan finde",
    "på internettet, lader til at være for kommercielle firmaer der ripper folk penge.",
    "Målet med Black Jack er at komme nærmere 21 end kortgiveren.",
    "Får du over 21 taber du. Får du Black Jack (21 med 2 kort) vinder du uanset hvad.",
    "Får kortgiver Black Jack, vinder han selv om du har summen 21 med 3 eller flere kort.",
    "Black Jack = Få 21 med 10+11 (2 kort).",
    "Skrevet i C++ med Qt, første gang givet den 31. januar 2005.",
    "Lavet af holdet bag Black Jack-bordet.",
};
} // namespace

void Form1::Label11_Click() {
    const char* const* lines = English() ? englishHelp : danishHelp;
    const QString cr(u'\r');
    QString text;
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            text += cr;
        if (i == 3 || i == 7)
            text += cr; // an empty line before the rules and before the credits
        text += QString::fromUtf8(lines[i]);
    }
    MsgBox(text, MessageBox::Buttons::Ok, MessageBox::Icon::Information);
}
