// English and Danish. The language is the hit button's caption; every text is chosen when written.

#include "settings/texts.h"
#include "table/form1.h"

#include <iterator>

namespace {

// One row of the wordings table: the text it serves and its two wordings. A row is found by the
// text's position in the table, never by searching its text field.
struct Wording {
    Text text;
    const char* english;
    const char* danish;
};

// The row for a text must sit at that text's numeric value. A row added anywhere but the end, or
// for a text declared in another order, moves the rows after it, and the check below then stops
// the build.
constexpr Wording wordings[] = {
    {Text::HitCaption, "&1  DEAL", "&1  EN TIL"},
    {Text::StandCaption, "&2  STOP", "&2  STOP"},
    {Text::RulesCaption,
     "Black Jack Rules.  Dealer will bet until 17 or more. If same score no winner. If dealer go "
     "Black Jack he wins regardless player score.",
     "Black Jack Regler.  Jeg satser indtil 17 eller mere. Får jeg samme score vinder ingen. Får "
     "jeg Black Jack vinder jeg uanset din score."},
    {Text::BetCaption, "BET $", "SATS $"},
    {Text::ChooserCaption, "Select Card Graphics", "Vælg Kortbagside"},

    {Text::Shuffling, "Shuffling", "Blander kort"},
    {Text::Dealing, "Dealing", "Uddeler kort"},
    {Text::YourTurn, "Your Turn", "Din Tur"},
    {Text::YouWin, "YOU WIN", "DU VANDT"},
    {Text::YouLose, "YOU LOSE", "DU TABTE"},
    {Text::Same, "SAME", "LIGE"},

    {Text::TouchWarning, "Only dealer is allowed to touch the cards!  :-P",
     "Kun kortgiveren må røre kortene TAK!  :-P"},

    // Lines end with a lone carriage return; an empty line comes before the rules and before the
    // credits.
    {Text::Help,
     "The rules of this table are those of the classic casino Black Jack table.\r"
     "Reason I made this game, is all Black Jack games for PC seem to be ONLINE \r"
     "and with only one purpose: To steal REAL cash from online gamers worldwide.\r"
     "\r"
     "The point of Black Jack is to get closer to 21 than the dealer.\r"
     "If you get over 21 you lose. If you get Black Jack (21) you win no matter what.\r"
     "If dealer get Black Jack, he wins even if you get 21 (unless you get Black Jack).\r"
     "Black Jack = Getting 21 with only 2 cards.\r"
     "\r"
     "Written in C++ with Qt, first dealt on 31 January 2005.\r"
     "Made by the Black Jack table team.",
     "Reglerne ved dette bord er dem fra det klassiske casinos Black Jack-bord.\r"
     "Grunden til at lave dette spil var at de eneste versioner af spillet man kan finde\r"
     "på internettet, lader til at være for kommercielle firmaer der ripper folk penge.\r"
     "\r"
     "Målet med Black Jack er at komme nærmere 21 end kortgiveren.\r"
     "Får du over 21 taber du. Får du Black Jack (21 med 2 kort) vinder du uanset hvad.\r"
     "Får kortgiver Black Jack, vinder han selv om du har summen 21 med 3 eller flere kort.\r"
     "Black Jack = Få 21 med 10+11 (2 kort).\r"
     "\r"
     "Skrevet i C++ med Qt, første gang givet den 31. januar 2005.\r"
     "Lavet af holdet bag Black Jack-bordet."},

    {Text::CashNotSaved, "Your cash could not be saved!\rFile: %1\rReason: %2",
     "Dine penge kunne ikke gemmes!\rFil: %1\rÅrsag: %2"},
};

// This is true only when the table has exactly Text::Count rows and row i names the text whose
// value is i. A missing, duplicated or swapped row makes it false at compile time.
constexpr bool oneWordingPerTextInOrder() {
    if (std::size(wordings) != static_cast<std::size_t>(Text::Count))
        return false;
    for (std::size_t i = 0; i < std::size(wordings); ++i)
        if (wordings[i].text != static_cast<Text>(i))
            return false;
    return true;
}
static_assert(oneWordingPerTextInOrder(),
              "every text needs its two wordings, in the order of Text");

// The row is read at the text's index with no bounds check, so the text must be below Count. The
// wording is decoded as UTF-8, which the Danish letters need.
QString wording(Text text, bool inEnglish) {
    const Wording& w = wordings[static_cast<std::size_t>(text)];
    return QString::fromUtf8(inEnglish ? w.english : w.danish);
}

} // namespace

// The language has no field of its own. English holds only while the hit caption equals the
// English hit wording exactly, so the Danish caption or any other caption counts as Danish.
bool Form1::English() const {
    return Command1->caption() == wording(Text::HitCaption, true);
}

// English() is asked anew on each call. So a text written after a flag click comes out in the new
// language, while texts already on screen, such as the status label, keep their old wording until
// they are written again.
QString Form1::LanguageText(Text text) const {
    return wording(text, English());
}

// The language itself switches with the first line, because English() reads that caption. The four
// captions after it only follow along. The status label and open boxes are not rewritten here.
void Form1::WriteCaptions(bool inEnglish) {
    Command1->setCaption(wording(Text::HitCaption, inEnglish));
    Command2->setCaption(wording(Text::StandCaption, inEnglish));
    Label11->setCaption(wording(Text::RulesCaption, inEnglish));
    Label12->setCaption(wording(Text::BetCaption, inEnglish));
    Frame4->setCaption(wording(Text::ChooserCaption, inEnglish));
}

// A flag changes the language only through the captions it writes, so clicking the flag already in
// use rewrites the same texts. Indexes other than the three pictures do nothing.
void Form1::Picture4_Click(int index) {
    switch (index) {
    case EnglishFlag:
        WriteCaptions(true);
        break;
    case DanishFlag:
        WriteCaptions(false);
        break;
    case BackButton:
        OpenBackChooser();
        break;
    default:
        break;
    }
}
