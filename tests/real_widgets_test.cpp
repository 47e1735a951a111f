// The real message boxes and the real keyboard on the shown window: what the stand-ins of the
// other tests can't show.

#include "support/form_fixture.h"
#include "toolkit/numbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// What a real box showed, read while it was open.
struct SeenBox {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool buttonIcons = false;
    QStringList rows;      // the lines the game gave the box
    QStringList shownRows; // the lines the box's label holds
    QStringList tooWide;   // lines wider than the label
    int labelHeight = 0;
    int rowHeight = 0;
};

// The real boxes, answered by key: each box that opens is read and then gets the next key
// (Enter when none is queued).
class KeyedBoxes : public QtDialogs {
public:
    bool show(const MessageBox& box) override {
        m_open = box;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
            auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            seen.push_back(read(*dialog));
            const Qt::Key key = m_keys.empty() ? Qt::Key_Return : m_keys.front();
            if (!m_keys.empty())
                m_keys.erase(m_keys.begin());
            QTest::keyClick(dialog, key);
        });
        poll.start();
        return QtDialogs::show(box);
    }
    void press(Qt::Key key) { m_keys.push_back(key); }

    std::vector<SeenBox> seen;

private:
    SeenBox read(QMessageBox& dialog) const {
        SeenBox s;
        s.title = dialog.windowTitle();
        s.icon = dialog.icon();
        s.buttons = dialog.standardButtons();
        if (QAbstractButton* b = dialog.defaultButton())
            s.defaultButton = dialog.standardButton(b);
        for (QAbstractButton* b : dialog.buttons())
            s.buttonIcons = s.buttonIcons || !b->icon().isNull();
        s.rows = m_open.text.split(u'\r');
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return s;
        // What the label shows, as plain text: its markup rendered, where it takes the text as
        // markup.
        QTextDocument document;
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            document.setHtml(label->text());
        else
            document.setPlainText(label->text());
        s.shownRows = document.toPlainText().split(u'\n');
        const QFontMetrics metrics(label->font());
        for (const QString& row : s.rows)
            if (metrics.horizontalAdvance(row) > label->contentsRect().width())
                s.tooWide.append(row);
        s.labelHeight = label->height();
        s.rowHeight = metrics.lineSpacing();
        return s;
    }

    MessageBox m_open;
    std::vector<Qt::Key> m_keys;
};

// The window shown with the real boxes, a manual clock and its own cash folder (one of that name
// in a temporary folder, when named).
struct RealTable {
    explicit RealTable(const QByteArray& cashFile = QByteArray(),
                       const QString& folderName = QString()) {
        const QString cashFolder = folder.filePath(folderName);
        QDir().mkpath(cashFolder);
        if (!cashFile.isEmpty()) {
            QFile file(QDir(cashFolder).filePath(QStringLiteral("BlackJack.cash")));
            file.open(QIODevice::WriteOnly);
            file.write(cashFile);
        }
        form =
            std::make_unique<Form1>(Services{scheduler, boxes, sound, random, clock, cashFolder});
        boxes.setParent(form.get());
        form->show();
    }
    ManualScheduler scheduler;
    KeyedBoxes boxes;
    RecordedSound sound;
    QueuedRandom random;
    FixedClock clock;
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
};

// A desktop style that puts icons on dialog buttons, as some desktops do.
class IconButtonsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

TEST(RealBoxes, AnswerByKey) {
    struct Case {
        MessageBox::Buttons buttons;
        Qt::Key key;
        bool yes;
    };
    const Case cases[] = {
        {MessageBox::Buttons::YesNo, Qt::Key_Return, true},
        {MessageBox::Buttons::YesNo, Qt::Key_Enter, true},
        {MessageBox::Buttons::YesNo, Qt::Key_Escape, false},
        {MessageBox::Buttons::YesNo, Qt::Key_N, false}, // the "&No" access key
        {MessageBox::Buttons::Ok, Qt::Key_Return, false},
        {MessageBox::Buttons::Ok, Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        KeyedBoxes boxes;
        boxes.press(c.key);
        EXPECT_EQ(boxes.show({"Question", c.buttons, MessageBox::Icon::None, "Black Jack"}), c.yes)
            << int(c.key);
        EXPECT_EQ(boxes.seen.size(), 1u);
    }
}

// Every box of the game, opened by the game's own procedures in both languages: its title,
// icon and buttons, no icons on the buttons, and every line on one row of its own.
TEST(RealBoxes, EveryBoxOfTheGameShowsEachLineOnOneRowWithItsTitle) {
    QApplication::setStyle(new IconButtonsStyle);
    using Icon = QMessageBox::Icon;
    const auto Ok = QMessageBox::StandardButtons(QMessageBox::Ok);
    const auto YesNo = QMessageBox::Yes | QMessageBox::No;
    const QString Game = QStringLiteral("Black Jack");
    const QString Shark = QStringLiteral("Black Jack - Loan Shark");
    struct Expected {
        QString title;
        Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    struct Case {
        const char* name;
        QByteArray cashFile;
        std::function<void(Form1&)> open;
        std::vector<Expected> boxes;
    };
    auto ladderCase = [&](const char* name, const char* cash) {
        auto climb = [](Form1& f) {
            f.HScroll1->setMaximum(100);
            f.ClimbLadder();
        };
        return Case{name, QByteArray(cash) + "\r\n0\r\n", climb, {{Game, Icon::Information, Ok}}};
    };
    const std::vector<Case> cases = {
        {"help", {}, [](Form1& f) { f.Label11_Click(); }, {{Game, Icon::Information, Ok}}},
        {"touch warning", {}, [](Form1& f) { f.Picture1_Click(11); }, {{Game, Icon::Critical, Ok}}},
        {"cheat mode and the peek",
         {},
         [](Form1& f) {
             f.Label16_DblClick();
             f.Picture1_Click(11);
         },
         {{Game, Icon::NoIcon, Ok}, {Game, Icon::NoIcon, Ok}}},
        {"loan",
         "0\r\n0\r\n",
         [](Form1& f) { f.Label15_Click(); },
         {{Shark, Icon::NoIcon, YesNo}, {Game, Icon::Critical, Ok}}},
        {"repayment",
         "2251\r\n1000\r\n",
         [](Form1& f) { f.Command3_Click(); },
         {{Shark, Icon::NoIcon, YesNo}, {Game, Icon::NoIcon, Ok}}},
        {"cash not saved",
         {},
         [](Form1& f) {
             QDir().mkpath(f.CashFilePath()); // a folder where the file should go
             f.close();
         },
         {{Game, Icon::Critical, Ok}}},
        ladderCase("limit 10000", "50000"),
        ladderCase("limit 5000", "25000"),
        ladderCase("limit 2500", "10000"),
        ladderCase("limit 1000", "5000"),
        ladderCase("limit 500", "2500"),
    };
    for (bool english : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? " in English" : " in Danish"));
            RealTable table(c.cashFile);
            table.form->Picture4_Click(english ? 0 : 1);
            c.open(*table.form);
            ASSERT_EQ(table.boxes.seen.size(), c.boxes.size());
            for (size_t i = 0; i < c.boxes.size(); ++i) {
                const SeenBox& box = table.boxes.seen[i];
                SCOPED_TRACE(box.rows.join(u'|').toStdString());
                EXPECT_EQ(box.title, c.boxes[i].title);
                EXPECT_EQ(box.icon, c.boxes[i].icon);
                EXPECT_EQ(box.buttons, c.boxes[i].buttons);
                if (box.buttons == YesNo) {
                    EXPECT_EQ(box.defaultButton, QMessageBox::Yes);
                }
                EXPECT_FALSE(box.buttonIcons);
                EXPECT_EQ(box.shownRows, box.rows);
                EXPECT_TRUE(box.tooWide.isEmpty()) << box.tooWide.join(u'|').toStdString();
                // A wrapped line would take a row more than the text has lines.
                EXPECT_LT(box.labelHeight, (box.rows.size() + 1) * box.rowHeight);
            }
        }
    }
    QApplication::setStyle(QStringLiteral("fusion"));
}

// A folder named with markup's own characters shows in the box as the player named it.
TEST(RealBoxes, CashNotSavedBoxShowsTheFolderAsNamed) {
    for (const char* name : {"<Games>", "Tom & Jerry", "&lt;b&gt; <b>bold</b>"}) {
        SCOPED_TRACE(name);
        RealTable table({}, QString::fromUtf8(name));
        const QString path = QDir::toNativeSeparators(table.form->CashFilePath());
        ASSERT_TRUE(path.contains(QString::fromUtf8(name)));
        QDir().mkpath(table.form->CashFilePath()); // a folder where the file should go
        table.form->close();
        ASSERT_EQ(table.boxes.seen.size(), 1u);
        const QStringList shown = table.boxes.seen[0].shownRows;
        ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown[1], QStringLiteral("File: ") + path);
    }
}

// --- The keyboard on the shown window ----------------------------------------------------------

void showActive(Form1& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Keys go where a player's keys go: to the widget with the focus, shortcuts first.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), k, modifiers);
}

TEST(Keyboard, EnterStartsExactlyOneRoundWhereverTheFocusIs) {
    for (bool onSlider : {false, true}) {
        SCOPED_TRACE(onSlider ? "focus on the bet slider" : "focus on the start button");
        Table table;
        table.open();
        showActive(table.form());
        if (onSlider)
            table->HScroll1->setFocus();
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the round runs: the start button takes no second press
        EXPECT_EQ(table.sound.played.count(QStringLiteral("shuffle2.wav")), 1);
        EXPECT_EQ(table.status(), QStringLiteral("Shuffling"));
        EXPECT_FALSE(table->Command3->isEnabled());
    }
}

TEST(Keyboard, AltKeysStartHitAndStand) {
    Table table;
    table.stackRound({"10S", "7H"}, {"2C", "3D"}, {"4S"});
    table.open();
    showActive(table.form());
    // An access key presses its button as a click would, a moment later.
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return table.status() == QStringLiteral("Shuffling"); }));
    table.advance(2000 + 3 * 500);
    ASSERT_EQ(table.status(), QStringLiteral("Your Turn"));
    key(Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->PlayerTotal == 9; }));
    EXPECT_TRUE(table->Picture2[2]->isVisible());
    EXPECT_FALSE(table->Timer2->isEnabled());
    key(Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->Timer2->isEnabled(); }));
    EXPECT_FALSE(table->Command1->isEnabled());
}

TEST(BetSlider, TabAndClickGiveItTheFocus) {
    Table table;
    table.open();
    showActive(table.form());
    ASSERT_EQ(QApplication::focusWidget(), table->Command3);
    for (int i = 0; i < 10 && QApplication::focusWidget() != table->HScroll1; ++i)
        key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table->HScroll1);

    table->Command3->setFocus();
    QTest::mouseClick(table->HScroll1, Qt::LeftButton, {}, table->HScroll1->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), table->HScroll1);
}

TEST(BetSlider, KeysMoveTheBetAndTheBetDisplayFollows) {
    struct Case {
        Qt::Key key;
        int bet;
    };
    const Case cases[] = {
        {Qt::Key_Right, 51},  {Qt::Key_Up, 51},       {Qt::Key_Left, 49}, {Qt::Key_Down, 49},
        {Qt::Key_PageUp, 60}, {Qt::Key_PageDown, 40}, {Qt::Key_Home, 0},  {Qt::Key_End, 100},
    };
    Table table;
    table.open();
    showActive(table.form());
    table->HScroll1->setFocus();
    for (const Case& c : cases) {
        table->HScroll1->setValue(50);
        key(c.key);
        EXPECT_EQ(table->HScroll1->value(), c.bet) << int(c.key);
        EXPECT_EQ(table->Label13->caption(), labelNumber(c.bet));
    }
}

// The slider as drawn: a pixel at the middle of its thumb and one of its groove.
struct SliderLook {
    QImage image;
    QRgb thumb, groove;
};
SliderLook look(HScrollBar* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    option.pageStep = slider->pageStep();
    option.singleStep = slider->singleStep();
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                        QStyle::SC_ScrollBarSlider, slider);
    const QRect page = slider->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                       QStyle::SC_ScrollBarAddPage, slider);
    const QImage image = slider->grab().toImage();
    return {image, image.pixel(thumb.center()), image.pixel(page.center())};
}

double lightness(QRgb c) {
    return QColor(c).lightnessF();
}

TEST(BetSlider, ThumbStandsOutFocusShowsAndARoundDisablesIt) {
    Table table;
    table.open();
    showActive(table.form());
    HScrollBar* slider = table->HScroll1;
    slider->setValue(10);

    const SliderLook idle = look(slider);
    EXPECT_GT(std::abs(lightness(idle.thumb) - lightness(idle.groove)), 0.4);

    slider->setFocus();
    const SliderLook focused = look(slider);
    EXPECT_NE(focused.image, idle.image);

    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slider->isEnabled(); }));
    EXPECT_FALSE(slider->hasFocus());
    const SliderLook disabled = look(slider);
    EXPECT_NE(disabled.image, idle.image);
    EXPECT_LT(std::abs(lightness(disabled.thumb) - lightness(disabled.groove)),
              std::abs(lightness(idle.thumb) - lightness(idle.groove)));
    slider->setFocus(); // a disabled slider takes no focus and no key
    key(Qt::Key_End);
    EXPECT_EQ(slider->value(), 10);
}

} // namespace
