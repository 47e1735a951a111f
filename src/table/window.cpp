// The window's design: every control with its place, size, colours, font and caption, as the
// window holds them when it is created. Start-up then prepares the table (startup.cpp).

#include "table/colours.h"
#include "table/form1.h"
#include "toolkit/window_frame.h"

#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QShortcut>

// The images are compiled into the core library; a static library must register them itself.
static void initImages() {
    Q_INIT_RESOURCE(assets);
}

using namespace Colours;

namespace {

struct FontDesign {
    const char* face; // nullptr: the window's font
    double points;
    bool bold;
};
const FontDesign WindowFont{nullptr, 0, false};

// The design names its faces as the old desktop had them. Times New Roman is drawn in Liberation
// Serif and every other face (Arial, and the bitmap MS Sans Serif) in Liberation Sans, whose
// widths are close to both, where DejaVu Sans is wide enough to push "Blander kort" onto a second
// line of the status label, out of sight.
QFont designFont(const FontDesign& design) {
    const QString face = design.face;
    QFont font(face == "Times New Roman" ? QStringLiteral("Liberation Serif")
                                         : QStringLiteral("Liberation Sans"));
    font.setPixelSize(qRound(design.points * 96.0 / 72.0));
    font.setBold(design.bold);
    return font;
}

struct LabelDesign {
    Label* Form1::*label;
    int left, top, width, height;
    const char* caption;
    QColor back, fore;
    FontDesign font;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;
constexpr Qt::Alignment Right = Qt::AlignRight;

// clang-format off
// Labels on the table.
const LabelDesign tableLabels[] = {
    {&Form1::Label6, 240, 3000, 1575, 495, "DEALER", DarkGreen, BrightGreen, {"MS Sans Serif", 18, false}, Left},
    {&Form1::Label8, 1920, 3000, 855, 495, "0", Black, BrightGreen, {"MS Sans Serif", 18, false}, Centre},
    {&Form1::Label4, 3000, 3000, 735, 495, "?", Red, White, {"MS Sans Serif", 18, false}, Centre},
    {&Form1::Label7, 240, 5040, 1575, 495, "PLAYER", DarkGreen, BrightGreen, {"MS Sans Serif", 18, false}, Left},
    {&Form1::Label9, 1920, 5040, 855, 495, "0", Black, BrightGreen, {"MS Sans Serif", 18, false}, Centre},
    {&Form1::Label3, 3000, 5040, 735, 495, "?", Blue, White, {"MS Sans Serif", 18, false}, Centre},
    {&Form1::Label11, 240, 3600, 3855, 1335, "", TableGreen, MidGreen, {"Times New Roman", 14.25, false}, Left},
    {&Form1::Label5, 8040, 3000, 2175, 495, "", DarkGreen, PaleGreen, {"MS Sans Serif", 18, false}, Centre},
    {&Form1::Label14, 8040, 5400, 375, 375, "$", Black, BrightGreen, {"MS Sans Serif", 13.5, false}, Centre},
    {&Form1::Label10, 8400, 5400, 1695, 375, "1000", Black, BrightGreen, {"MS Sans Serif", 13.5, false}, Right},
    {&Form1::Label18, 10095, 5400, 135, 375, "", Black, BrightGreen, {"MS Sans Serif", 13.5, false}, Centre},
    {&Form1::Label16, 120, 2640, 135, 195, "X", TableGreen, BrightGreen, WindowFont, Left},
    {&Form1::Label17, 120, 5640, 105, 195, "X", TableGreen, TableGreen, WindowFont, Left},
};

// Labels in the Settings frame (positions relative to the frame).
const LabelDesign settingsLabels[] = {
    {&Form1::Label12, 120, 1440, 615, 255, "BET $", DarkGreen, MidGreen, WindowFont, Left},
    {&Form1::Label13, 840, 1440, 855, 255, "10", TableGreen, Yellow, {"MS Sans Serif", 9.75, true}, Right},
    {&Form1::Label15, 1800, 1440, 135, 285, "$", DarkGreen, TableGreen, {"Arial", 12, true}, Left},
};

struct ButtonDesign {
    CommandButton* Form1::*button;
    int left, top, width, height;
    const char* caption;
    FontDesign font;
    bool visible;
};

// In tab order: the hit and stand buttons first, so the start button holds the focus at first.
const ButtonDesign buttons[] = {
    {&Form1::Command1, 6240, 3960, 1575, 615, "&1  DEAL", {"MS Sans Serif", 9.75, true}, false},
    {&Form1::Command2, 6240, 4800, 1575, 615, "&2  STOP", {"MS Sans Serif", 9.75, true}, false},
    {&Form1::Command3, 6240, 3000, 1575, 735, "&Start", {"MS Sans Serif", 13.5, false}, true},
};
// clang-format on

struct Place {
    int left, top, width, height;
};

const Place dealerSlot(int i) {
    return {120 + 2040 * i, 120, 1800, 2460};
}
const Place playerSlot(int i) {
    return {120 + 2040 * i, 5880, 1800, 2460};
}
const Place DeckSlot{4200, 3000, 1800, 2460};
const Place BackHolder{11160, 120, 1800, 2460};
const Place backChoice(int k) {
    return {240 + 1920 * k, 360, 1800, 2460};
} // k = element - 6
const Place dealerRankLabel(int i) {
    return {720 + 600 * i, 8520, 495, 735};
}
const Place playerRankLabel(int i) {
    return {5040 + 720 * i, 8520, 615, 735};
}
const Place faceImage(int i) {
    return {240 + 2160 * (i / 13), 9600 + 240 * (i % 13), 1860, 2520};
}

const Place SettingsFrame{8040, 3480, 2175, 1815};
const Place EnglishFlagPlace{120, 240, 480, 480};
const Place DanishFlagPlace{720, 240, 480, 480};
const Place BackButtonPlace{1440, 240, 480, 660};
const Place SoundsOption{120, 720, 975, 255};
const Place BetSlider{120, 1080, 1815, 255};
const Place Chooser{120, 5760, 10095, 3135};
// The four unused frames lie in the storage area.
const Place unusedFrame(int i) {
    return {10680 + 600 * i, 3000, 480, 480};
}

const int DesignClientWidth = 13290;
const int DesignClientHeight = 15150;

void place(QWidget* widget, const Place& p) {
    placeTwips(widget, p.left, p.top, p.width, p.height);
}

QString faceResource(int i) {
    return QStringLiteral(":/face_%1.png").arg(i, 2, 10, QChar(u'0'));
}

} // namespace

void Form1::BuildControls() {
    initImages();
    setWindowTitle(QStringLiteral("Black Jack"));
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(loadPicture(QStringLiteral(":/icon_%1.png").arg(size))->pixmap());
    setWindowIcon(icon);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setBackColor(this, TableGreen);
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setFixedSize(pixelsFromTwips(DesignClientWidth), pixelsFromTwips(DesignClientHeight));
    askWindowManagerFrame(this); // answered while the rest is built, read when it first shows

    auto makeSlot = [this](int index, const Place& p) {
        auto* box = new PictureBox(this, index);
        place(box, p);
        return box; // no background of its own: a box is shown only with a card covering it
    };
    for (int i = 0; i < 5; ++i) {
        Picture1[i] = makeSlot(i, dealerSlot(i));
        Picture2[i] = makeSlot(i, playerSlot(i));
    }
    Picture1[11] = makeSlot(11, DeckSlot);
    Picture1[5] = makeSlot(5, BackHolder);

    auto makeLabel = [this](const LabelDesign& d, QWidget* parent) {
        auto* label = new Label(parent);
        placeTwips(label, d.left, d.top, d.width, d.height);
        label->setCaption(QString::fromUtf8(d.caption));
        setColors(label, d.back, d.fore);
        if (d.font.face)
            label->setFont(designFont(d.font));
        label->setAlignment(d.alignment | Qt::AlignTop);
        this->*d.label = label;
    };
    for (const auto& d : tableLabels)
        makeLabel(d, this);

    for (const auto& d : buttons) {
        auto* button = new CommandButton(this);
        placeTwips(button, d.left, d.top, d.width, d.height);
        button->setCaption(QString::fromUtf8(d.caption));
        button->setFont(designFont(d.font));
        button->setVisible(d.visible);
        this->*d.button = button;
    }
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    Command3->setFocus();

    Frame3 = new Frame(this);
    place(Frame3, SettingsFrame);
    Frame3->setCaption(QStringLiteral("Settings"));
    setColors(Frame3, DarkGreen, BrightGreen);

    auto makeSettingsPicture = [this](int index, const Place& p, const QString& resource) {
        auto* box = new PictureBox(Frame3, index);
        place(box, p);
        box->setPicture(loadPicture(resource));
        return box;
    };
    Picture4[EnglishFlag] =
        makeSettingsPicture(EnglishFlag, EnglishFlagPlace, QStringLiteral(":/flag_us_32.png"));
    Picture4[DanishFlag] =
        makeSettingsPicture(DanishFlag, DanishFlagPlace, QStringLiteral(":/flag_dk_32.png"));
    Picture4[BackButton] =
        makeSettingsPicture(BackButton, BackButtonPlace, QStringLiteral(":/back_mini.png"));
    // The table shows through the flags' transparent parts.
    setBackColor(Picture4[EnglishFlag], DarkGreen);
    setBackColor(Picture4[DanishFlag], DarkGreen);

    Check1 = new CheckBox(Frame3);
    place(Check1, SoundsOption);
    Check1->setText(QStringLiteral("Sounds"));
    Check1->setChecked(true);
    setColors(Check1, DarkGreen, MidGreen);

    HScroll1 = new HScrollBar(Frame3);
    place(HScroll1, BetSlider);
    HScroll1->setMinimum(0);
    HScroll1->setMaximum(100);
    HScroll1->setValue(10);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(10); // clicks beside the thumb move the bet by 10

    for (const auto& d : settingsLabels)
        makeLabel(d, Frame3);

    Frame4 = new Frame(this);
    place(Frame4, Chooser);
    Frame4->setCaption(QStringLiteral("Vælg Kortbagside"));
    setColors(Frame4, TableGreen, White);
    for (int k = 0; k < 5; ++k) {
        auto* box = new PictureBox(Frame4, 6 + k);
        place(box, backChoice(k));
        box->setPicture(loadPicture(QStringLiteral(":/back_%1.png").arg(k + 1)));
        Picture1[6 + k] = box;
    }
    Frame4->hide();
    Frame4->raise(); // lies over everything on the table while shown

    for (int i = 0; i < 5; ++i) {
        Label1[i] = new Label(this);
        place(Label1[i], dealerRankLabel(i));
        Label1[i]->setCaption(QStringLiteral("Label1"));
        Label2[i] = new Label(this);
        place(Label2[i], playerRankLabel(i));
        Label2[i]->setCaption(QStringLiteral("Label2"));
    }
    for (int i = 0; i < 52; ++i) {
        auto* box = new PictureBox(this, i);
        place(box, faceImage(i));
        box->setSunkenBorder(2);
        box->setPicture(loadPicture(faceResource(i)));
        Picture3[i] = box;
    }
    for (int i = 0; i < 2; ++i) {
        Frame1[i] = new Frame(this);
        place(Frame1[i], unusedFrame(i));
        Frame2[i] = new Frame(this);
        place(Frame2[i], unusedFrame(2 + i));
    }

    // The storage area lies beyond the window's edge and only keeps data; its controls stay
    // hidden so that showing the window has no work with them.
    for (auto* box : Picture3)
        box->hide();
    for (auto* label : Label1)
        label->hide();
    for (auto* label : Label2)
        label->hide();
    for (auto* frame : Frame1)
        frame->hide();
    for (auto* frame : Frame2)
        frame->hide();
    Picture1[5]->hide();

    // Timers: on at design with an interval of 0, so none ticks before start-up times them.
    for (auto* timer : {&Timer1, &Timer2, &Timer3}) {
        *timer = std::make_unique<Timer>(m_services.scheduler);
        (*timer)->setEnabled(true);
    }

    // Events.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Timer1->Tick = [this] { Timer1_Timer(); };
    Timer2->Tick = [this] { Timer2_Timer(); };
    Timer3->Tick = [this] { Timer3_Timer(); };
    HScroll1->Change = [this] { HScroll1_Change(); };
    HScroll1->Scroll = [this] { HScroll1_Scroll(); };
    Label11->Click = [this] { Label11_Click(); };
    Label15->Click = [this] { Label15_Click(); };
    Label16->DblClick = [this] { Label16_DblClick(); };
    Label17->Click = [this] { Label17_Click(); };
    for (auto* box : Picture1)
        box->Click = [this](int index) { Picture1_Click(index); };
    for (auto* box : Picture2)
        box->Click = [this](int index) { Picture2_Click(index); };
    for (auto* box : Picture4)
        box->Click = [this](int index) { Picture4_Click(index); };

    // The start button is the window's default button: Enter starts a round.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
                focused && focused != Command3)
                focused->animateClick();
            else
                Command3->clickAsPlayer();
        });
    }
}

void Form1::SetOuterSize(int widthTwips, int heightTwips) {
    // The outer size counts a 45-twip frame left, right and below and a 285-twip caption bar.
    setFixedSize(pixelsFromTwips(widthTwips - 90), pixelsFromTwips(heightTwips - 375));
}

void Form1::showEvent(QShowEvent* event) {
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen()) {
            // Centre the whole window, frame and caption bar included. The frame is not drawn
            // yet: the window manager was asked how wide it will be while the window was built.
            // The window is placed by its client area, which sits inside the frame.
            const QMargins frame = windowManagerFrame(this);
            QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
            outer.moveCenter(screen->availableGeometry().center());
            setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
        }
    }
    QWidget::showEvent(event);
}

void Form1::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    WriteCashFile();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A close that ends the session has saved already (see main.cpp) and shows no box; the
    // player who closed the window learns here that his cash is lost.
    const bool saving = !m_unloaded;
    Form_Unload();
    if (saving)
        TellCashNotSaved();
    event->accept();
}
