// Start-up and the window's design: what the table looks like before the first round.

#include "support/form_fixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Checks what Form1 looks like and holds when the Table fixture opens it, before any round:
// timers, sound, captions, starting fields, and how the cash file sets the bet limit. Some tests
// read controls directly; others grab an offscreen image and compare pixels at design coordinates
// divided by 15. The last tests send real mouse events to find which control a click reaches.
// TableGreen is the table's colour, which the corners, hidden slots and dim loan trigger are
// compared against.
const QColor TableGreen(0, 128, 0);

// A control's rectangle in the window's coordinates, wherever it is nested.
QRect inWindow(const Form1& form, const QWidget* widget) {
    // Mapping the widget's origin to the form lets controls nested inside frames be compared with
    // the form's client rectangle.
    return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

QColor pixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

} // namespace

TEST(StartUp, TimesEveryStageTimerAndLeavesThemAllOff) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(form.Timer1->interval(), 2000);
    EXPECT_EQ(form.Timer2->interval(), 500);
    EXPECT_EQ(form.Timer3->interval(), 300);
    EXPECT_FALSE(form.Timer1->isEnabled());
    EXPECT_FALSE(form.Timer2->isEnabled());
    EXPECT_FALSE(form.Timer3->isEnabled());
    // The scheduler must hold nothing, which is why advancing 60 s changes neither the status nor
    // the dialogs.
    EXPECT_TRUE(table.scheduler.idle());
    // Nothing happens however long the idle table waits.
    table.advance(60000);
    EXPECT_EQ(table.status(), "");
    EXPECT_TRUE(table.dialogs.shown.empty());
}

TEST(StartUp, PlaysTheShuffleOnceAndShowsNoBox) {
    Table table;
    table.open();
    // Opening plays shuffle1.wav exactly once; the start shuffle comes only when Start is pressed.
    EXPECT_EQ(table.sound.played, QStringList{"shuffle1.wav"});
    EXPECT_TRUE(table.dialogs.shown.empty());
}

TEST(StartUp, MovesTheHiddenChooserUpUnderItsEnglishCaption) {
    Table table;
    Form1& form = table.open();
    // The design position 120, 2640 becomes 8, 176 in pixels.
    EXPECT_EQ(form.Frame4->pos(), QPoint(120 / 15, 2640 / 15));
    EXPECT_TRUE(form.Frame4->isHidden());
    EXPECT_EQ(form.Frame4->caption(), "Select Card Graphics");
}

TEST(StartUp, CurrentBackAndDeckSlotShareDesignFivesVeryPicture) {
    Table table;
    Form1& form = table.open();
    // Raw pointers are compared, so the current back and the deck slot must share design 5's one
    // Picture object, not hold equal copies.
    const Picture* design5 = form.Picture1[10]->picture().get();
    ASSERT_NE(design5, nullptr);
    EXPECT_EQ(form.Picture1[5]->picture().get(), design5);
    EXPECT_EQ(form.Picture1[11]->picture().get(), design5);
    EXPECT_TRUE(form.Picture1[11]->holdsSamePictureAs(*form.Picture1[5]));
}

TEST(StartUp, ClearsTheTableAndSetsTheFields) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(form.Label16->caption(), "  ");
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(form.Picture1[i]->isHidden()) << "dealer slot " << i;
        EXPECT_TRUE(form.Picture2[i]->isHidden()) << "player slot " << i;
        EXPECT_EQ(form.Label1[i]->caption(), "") << "dealer rank label " << i;
        EXPECT_EQ(form.Label2[i]->caption(), "") << "player rank label " << i;
    }
    EXPECT_EQ(form.CheatMode, 0);
    EXPECT_EQ(form.DealerStandTotal, 17);
    EXPECT_EQ(form.DeckIndex, 0);
    EXPECT_EQ(form.LoanDebt, 0);

    const std::array<QString, 13> names{"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
    // The ace counts 11 and the three face cards count 10 each.
    const std::array<std::int16_t, 13> points{11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    EXPECT_EQ(form.RankNames, names);
    EXPECT_EQ(form.RankPoints, points);
}

TEST(StartUp, LeavesOnlyTheStartButtonToPress) {
    Table table;
    Form1& form = table.open();
    EXPECT_TRUE(form.Command1->isHidden());
    EXPECT_TRUE(form.Command2->isHidden());
    EXPECT_TRUE(form.Command1->isEnabled()); // hidden, not disabled: the first round shows them
    EXPECT_TRUE(form.Command2->isEnabled());
    EXPECT_FALSE(form.Command3->isHidden());
    EXPECT_TRUE(form.Command3->isEnabled());
    EXPECT_EQ(form.Command3->caption(), "&Start");
    EXPECT_EQ(form.Label5->caption(), "");
    EXPECT_EQ(form.Label3->caption(), "?");
    EXPECT_EQ(form.Label4->caption(), "?");
    EXPECT_EQ(form.Label8->caption(), "0");
    EXPECT_EQ(form.Label9->caption(), "0");
    // The check box starts ticked, with value 1.
    EXPECT_EQ(form.Check1->value(), 1);
}

TEST(StartUp, WritesTheEnglishCaptions) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(form.Command1->caption(), "&1  DEAL");
    EXPECT_EQ(form.Command2->caption(), "&2  STOP");
    EXPECT_EQ(form.Label12->caption(), "BET $");
    EXPECT_EQ(form.Frame4->caption(), "Select Card Graphics");
    EXPECT_TRUE(form.Label11->caption().startsWith("Black Jack Rules."));
    EXPECT_TRUE(form.English());
}

TEST(StartUp, ShrinksTheWindowToTheTableForGood) {
    Table table;
    Form1& form = table.open();
    // 10515 x 8850 twips outside, less a 45-twip frame and a 285-twip caption bar.
    EXPECT_EQ(form.size(), QSize(695, 565));
    EXPECT_EQ(form.minimumSize(), QSize(695, 565));
    EXPECT_EQ(form.maximumSize(), QSize(695, 565));
    EXPECT_EQ(form.windowTitle(), "Black Jack");
}

// The restore reads the cash the file has just placed: the file must come first.
TEST(StartUp, RestoresTheTopLimitFromTheCashFile) {
    const struct {
        const char* file; // nullptr: no file
        const char* cash;
        int limit;
        int bet;
        const char* betText;
    } cases[] = {
        {nullptr, "1000", 100, 10, "10"},
        {"49999\r\n0\r\n", "49999", 100, 10, "10"},
        {"50000\r\n0\r\n", "50000", 10000, 1000, "1000"},
        {" 75000 \r\n0\r\n", " 75000 ", 10000, 1000, "1000"}, // its number value counts
        {"0\r\n0\r\n", "0", 100, 10, "10"},
    };
    // Each case opens a fresh Table so cash from one case cannot leak into the next.
    for (const auto& c : cases) {
        Table table;
        if (c.file)
            table.writeCashFile(c.file);
        Form1& form = table.open();
        const char* name = c.file ? c.file : "no file";
        // The cash caption keeps the file's text as written, spaces included, while its numeric
        // value of 50000 or more raises the limit to 10000 and the bet to 1000.
        EXPECT_EQ(form.Label10->caption(), c.cash) << name;
        EXPECT_EQ(form.HScroll1->maximum(), c.limit) << name;
        EXPECT_EQ(form.HScroll1->value(), c.bet) << name;
        EXPECT_EQ(form.Label13->caption(), c.betText) << name;
        EXPECT_TRUE(table.dialogs.shown.empty()) << name;
    }
}

TEST(StartUp, CashOfZeroFromTheFileOffersNoLoanUntilTheTriggerIsClicked) {
    Table table;
    table.writeCashFile("0\r\n0\r\n");
    Form1& form = table.open();
    EXPECT_TRUE(table.dialogs.shown.empty());
    // A cash of zero leaves the loan trigger in the table's green. Only a click on it brings up
    // the loan box.
    EXPECT_EQ(form.Label15->foreColor(), TableGreen); // dim, not red
    form.Label15->clickAsPlayer();
    EXPECT_EQ(table.boxTexts(), QStringList{"Want to take a loan from our Casino bank?"});
}

// The window as the player first sees it, rendered offscreen.
TEST(Window, ShowsTheIdleTableAsDesigned) {
    Table table;
    Form1& form = table.open();
    form.show();
    // The window is shown before the grab so the image is the size it has on screen.
    const QImage image = form.grab().toImage();
    ASSERT_EQ(image.size(), QSize(695, 565));

    for (const QPoint corner : {QPoint(0, 0), QPoint(694, 0), QPoint(0, 564), QPoint(694, 564)})
        EXPECT_EQ(pixelAt(image, corner.x(), corner.y()), TableGreen)
            << corner.x() << "," << corner.y();

    // 3000 / 15 + 5 is 205: a point 5 px inside each label's top-left corner, where its colour
    // must show.
    EXPECT_EQ(pixelAt(image, 3000 / 15 + 5, 3000 / 15 + 5), QColor(255, 0, 0)) << "dealer's total";
    EXPECT_EQ(pixelAt(image, 3000 / 15 + 5, 5040 / 15 + 5), QColor(0, 0, 255)) << "player's total";
    EXPECT_EQ(pixelAt(image, 8400 / 15 + 5, 5400 / 15 + 5), QColor(0, 0, 0)) << "cash";
    // 1815 / 15 - 3 and 3495 / 15 - 3 give 118, 230: a point 3 px inside the bottom-right corner
    // of the area at 240, 3000 that is 1575 by 495.
    EXPECT_EQ(pixelAt(image, (240 + 1575) / 15 - 3, (3000 + 495) / 15 - 3), QColor(0, 64, 0))
        << "DEALER";

    // The deck slot shows design 5, pixel for pixel where the card lies.
    const QImage back = form.Picture1[10]->picture()->pixmap().toImage();
    const QPoint inCard(60, 80);
    // Requiring the pixel to differ from green first keeps the next check from passing on two
    // green pixels.
    EXPECT_NE(pixelAt(image, 4200 / 15 + inCard.x(), 3000 / 15 + inCard.y()), TableGreen);
    EXPECT_EQ(pixelAt(image, 4200 / 15 + inCard.x(), 3000 / 15 + inCard.y()),
              back.pixelColor(inCard));

    // Where the hidden dealer's slots lie the table shows through.
    EXPECT_EQ(pixelAt(image, 120 / 15 + 60, 120 / 15 + 80), TableGreen);
}

TEST(Window, KeepsTheStorageAreaOutOfViewAndTheTableWhole) {
    Table table;
    Form1& form = table.open();
    form.show();
    const QRect client = form.rect();
    ASSERT_EQ(client, QRect(0, 0, 695, 565));

    // Every one of these controls must lie wholly outside the client area, so not even an edge of
    // them shows.
    std::vector<const QWidget*> storage{form.Picture1[5]};
    for (int i = 0; i < 5; ++i) {
        storage.push_back(form.Label1[i]);
        storage.push_back(form.Label2[i]);
    }
    for (const PictureBox* face : form.Picture3)
        storage.push_back(face);
    for (int i = 0; i < 2; ++i) {
        storage.push_back(form.Frame1[i]);
        storage.push_back(form.Frame2[i]);
    }
    for (const QWidget* widget : storage)
        EXPECT_FALSE(inWindow(form, widget).intersects(client))
            << widget->metaObject()->className() << " at " << inWindow(form, widget).x() << ","
            << inWindow(form, widget).y();

    // The far edges of the table: the fifth slots and the cash display's filler.
    for (const QWidget* widget :
         {static_cast<const QWidget*>(form.Picture1[4]),
          static_cast<const QWidget*>(form.Picture2[4]), static_cast<const QWidget*>(form.Label18),
          static_cast<const QWidget*>(form.Frame3)})
        EXPECT_TRUE(client.contains(inWindow(form, widget)));
}

TEST(Window, StartButtonHoldsTheFocusWhenFirstShown) {
    Table table;
    Form1& form = table.open();
    form.show();
    EXPECT_EQ(form.focusWidget(), form.Command3);
}

// Centred as a whole: frame and caption bar count, not only the client area.
TEST(Window, IsFirstShownCentredOnTheScreen) {
    Table table;
    Form1& form = table.open();
    form.show();
    // Available geometry leaves out desktop panels. An offset of up to 1 px allows for halving an
    // odd size.
    const QRect area = form.screen()->availableGeometry();
    const QRect outer = form.frameGeometry();
    const QPoint offset = outer.center() - area.center();
    EXPECT_LE(offset.manhattanLength(), 1)
        << "outer " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
        << outer.height() << " on a screen area " << area.width() << "x" << area.height();
}

TEST(Window, ChooserCoversTheDeckSlotAndTakesItsClick) {
    Table table;
    Form1& form = table.open();
    form.show();
    form.Frame4->show();

    // The third choice lies exactly over the deck slot.
    EXPECT_EQ(inWindow(form, form.Picture1[8]), inWindow(form, form.Picture1[11]));

    const QPoint deckCentre = inWindow(form, form.Picture1[11]).center();
    // childAt returns the topmost visible child, so the shown chooser's third choice must cover
    // the deck slot.
    QWidget* hit = form.childAt(deckCentre);
    ASSERT_EQ(hit, form.Picture1[8]);

    // A real click there chooses design 3; the deck slot never hears of it.
    const QPointF local = hit->mapFrom(&form, deckCentre);
    const QPointF global = form.mapToGlobal(deckCentre);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Both events go straight to the hit widget, a press and then a release making one click, so
    // the deck slot underneath cannot receive them.
    QApplication::sendEvent(hit, &press);
    QApplication::sendEvent(hit, &release);

    EXPECT_TRUE(table.dialogs.shown.empty()) << "the touch warning came up";
    // Design 3 becomes both the current back and the deck slot's picture, and choosing hides the
    // chooser again.
    EXPECT_EQ(form.Picture1[5]->picture(), form.Picture1[8]->picture());
    EXPECT_EQ(form.Picture1[11]->picture(), form.Picture1[8]->picture());
    EXPECT_TRUE(form.Frame4->isHidden());
}
