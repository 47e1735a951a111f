/*
 * Records each box, runs whileOpen, then pops the next queued answer, or No when none is left.
 */
#include "support/doubles/scripted_dialogs.h"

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
