#include "toolkit/dialogs.h"

#include <QMessageBox>

bool QtDialogs::show(const MessageBox& box) {
    QMessageBox dialog(m_parent);
    dialog.setWindowTitle(box.title);
    dialog.setTextFormat(Qt::PlainText);
    QString text = box.text;
    dialog.setText(text.replace(u'\r', u'\n'));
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
    return dialog.exec() == QMessageBox::Yes;
}

bool ScriptedDialogs::show(const MessageBox& box) {
    shown.push_back(box);
    if (whileOpen)
        whileOpen(box);
    if (m_answers.empty())
        return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}
