#pragma once

#include <QString>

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
