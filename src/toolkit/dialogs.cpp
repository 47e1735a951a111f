#include "toolkit/dialogs.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

namespace {
// QMessageBox wraps plain text once it is wider than half the screen; as rich text that keeps
// its white space, every line of the text stays on one row.
QString unwrappedText(const QString& text) {
    QStringList rows;
    for (const QString& line : text.split(u'\r'))
        rows.append(line.toHtmlEscaped());
    return QStringLiteral("<p style=\"white-space:pre\">") + rows.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

// A short box is narrow, and the window manager shortens its title to make room for the title
// bar's icon and buttons. Keep the box wide enough for the whole title in a bolder, larger font
// than ours, beside that icon and three buttons.
void reserveTitleRoom(QMessageBox& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    QFont font = dialog.font();
    font.setBold(true);
    const int room = QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) * 3 / 2 + 120;
    // Laid over the text's row, so it widens the box without adding a row.
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0, 1,
                  grid->columnCount());
}
} // namespace

bool QtDialogs::show(const MessageBox& box) {
    QMessageBox dialog(m_parent);
    dialog.setWindowTitle(box.title);
    dialog.setTextFormat(Qt::RichText);
    dialog.setText(unwrappedText(box.text));
    switch (box.icon) {
    case MessageBox::Icon::None:
        dialog.setIcon(QMessageBox::NoIcon);
        break;
    case MessageBox::Icon::Information:
        dialog.setIcon(QMessageBox::Information);
        break;
    case MessageBox::Icon::Critical:
        dialog.setIcon(QMessageBox::Critical);
        break;
    }
    if (box.buttons == MessageBox::Buttons::YesNo) {
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        dialog.setDefaultButton(QMessageBox::Yes);
    } else {
        dialog.setStandardButtons(QMessageBox::Ok);
    }
    // Some desktops' styles put icons on dialog buttons; the game's buttons carry words only.
    for (QAbstractButton* button : dialog.buttons())
        button->setIcon(QIcon());
    reserveTitleRoom(dialog);
    return dialog.exec() == QMessageBox::Yes;
}
