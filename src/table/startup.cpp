// Start-up and the small services every procedure uses.

#include "table/form1.h"


Form1::Form1(const Services& services, QWidget* parent) : QWidget(parent), m_services(services) {
    BuildControls();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    Timer1->setInterval(2000);
    Timer1->setEnabled(false);
    Timer2->setInterval(500);
    Timer2->setEnabled(false);
    Timer3->setInterval(300);
    Timer3->setEnabled(false);

    Frame4->move(Frame4->x(), pixelsFromTwips(2640));

    // The start-up shuffle plays whatever the sounds option says.
    m_services.sound.play(QStringLiteral("shuffle1.wav"));

    Label16->setCaption(QStringLiteral("  "));

    Picture1[CurrentBack]->takePictureOf(*Picture1[LastChoice]);
    Picture1[Deck]->takePictureOf(*Picture1[CurrentBack]);

    CheatMode = 0;

    SetOuterSize(10515, 8850);

    DealerStandTotal = 17;
    DeckIndex = 0;

    ClearHands();

    FillRankTables();
    ReadCashFile();
    RestoreTopLimit();
    WriteCaptions(true);
}

void Form1::PlaySound(const QString& fileName) {
    if (Check1->value() == 1)
        m_services.sound.play(fileName);
}

bool Form1::MsgBox(const QString& text, MessageBox::Buttons buttons, MessageBox::Icon icon,
                   const QString& title) {
    // Nothing of a round moves behind a box: its timers wait, keeping the time they had left.
    m_services.scheduler.pause();
    const bool yes = m_services.dialogs.show(
        {text, buttons, icon, title.isEmpty() ? QStringLiteral("Black Jack") : title});
    m_services.scheduler.resume();
    return yes;
}
