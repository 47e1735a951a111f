#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

// Modal message boxes. Line breaks in a text are single carriage returns.
struct MessageBox {
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Information, Critical };
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box and returns once it is closed: true for Yes, false for anything else.
    virtual bool show(const MessageBox& box) = 0;
};

class QtDialogs : public Dialogs {
public:
    void setParent(QWidget* parent) { m_parent = parent; }
    bool show(const MessageBox& box) override;

private:
    QWidget* m_parent = nullptr;
};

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
