// The second yardstick of the cold-start benchmark: a window of the table's size that shows the
// table's texts at its start, in the table's faces, sizes and colours, with a push button, a
// check box and a framed group. No images, no sound. What the game pays beyond it is its own;
// what it pays up to it, every table that shows these texts pays.

#include "table/colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace Colours;

struct Text {
    int x, y, width, height;
    const char* text;
    int pixelSize; // 0: the window's font
    bool serif, bold;
    QColor back, fore;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;
constexpr Qt::Alignment Right = Qt::AlignRight;

// clang-format off
const Text tableTexts[] = {
    {16, 200, 105, 33, "DEALER", 24, false, false, DarkGreen, BrightGreen, Left},
    {128, 200, 57, 33, "0", 24, false, false, Black, BrightGreen, Centre},
    {200, 200, 49, 33, "?", 24, false, false, Red, White, Centre},
    {16, 336, 105, 33, "PLAYER", 24, false, false, DarkGreen, BrightGreen, Left},
    {128, 336, 57, 33, "0", 24, false, false, Black, BrightGreen, Centre},
    {200, 336, 49, 33, "?", 24, false, false, Blue, White, Centre},
    {16, 240, 257, 89, "Black Jack Rules.  Dealer will bet until 17 or more. If same score no "
        "winner. If dealer go Black Jack he wins regardless player score.",
        19, true, false, TableGreen, MidGreen, Left},
    {536, 360, 25, 25, "$", 18, false, false, Black, BrightGreen, Centre},
    {560, 360, 113, 25, "1000", 18, false, false, Black, BrightGreen, Right},
};

// In the group, relative to it.
const Text groupTexts[] = {
    {8, 96, 41, 17, "BET $", 0, false, false, DarkGreen, MidGreen, Left},
    {56, 96, 57, 17, "10", 13, false, true, TableGreen, Yellow, Right},
    {120, 96, 9, 19, "$", 16, false, true, DarkGreen, TableGreen, Left},
};
// clang-format on

void colour(QWidget* widget, const QColor& back, const QColor& fore) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

QFont font(int pixelSize, bool serif, bool bold) {
    QFont font(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void addTexts(QWidget* parent, const Text* begin, const Text* end) {
    for (const Text* t = begin; t != end; ++t) {
        auto* label = new QLabel(QString::fromUtf8(t->text), parent);
        label->setGeometry(t->x, t->y, t->width, t->height);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(t->alignment | Qt::AlignTop);
        if (t->pixelSize)
            label->setFont(font(t->pixelSize, t->serif, t->bold));
        colour(label, t->back, t->fore);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Black Jack"));
    window.setFixedSize(695, 565);
    window.setFont(font(11, false, false));
    colour(&window, TableGreen, Black);
    addTexts(&window, std::begin(tableTexts), std::end(tableTexts));

    auto* start = new QPushButton(QStringLiteral("&Start"), &window);
    start->setGeometry(416, 200, 105, 49);
    start->setFont(font(18, false, false));

    auto* settings = new QGroupBox(QStringLiteral("Settings"), &window);
    settings->setGeometry(536, 232, 145, 121);
    colour(settings, DarkGreen, BrightGreen);
    auto* sounds = new QCheckBox(QStringLiteral("Sounds"), settings);
    sounds->setGeometry(8, 48, 65, 17);
    sounds->setChecked(true);
    colour(sounds, DarkGreen, MidGreen);
    addTexts(settings, std::begin(groupTexts), std::end(groupTexts));

    start->setFocus();
    window.show();
    return QApplication::exec();
}
