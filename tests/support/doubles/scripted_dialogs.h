#pragma once

#include "toolkit/dialogs.h"

#include <deque>
#include <functional>
#include <vector>

// The tests' boxes: records every box and gives the answers queued (No when none is left).
class ScriptedDialogs : public Dialogs {
public:
    bool show(const MessageBox& box) override;
    void answer(bool yes) { m_answers.push_back(yes); }

    std::vector<MessageBox> shown;
    // Runs while a box is open, before it is answered.
    std::function<void(const MessageBox&)> whileOpen;

private:
    std::deque<bool> m_answers;
};
