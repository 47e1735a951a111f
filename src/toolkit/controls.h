#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <functional>

// The window's controls in the game's own terms: captions that read back exactly as written,
// back and fore colours, and click procedures that run only while the control is shown and
// enabled, as a player's input would.

void setBackColor(QWidget* widget, const QColor& color);
void setForeColor(QWidget* widget, const QColor& color);
void setColors(QWidget* widget, const QColor& back, const QColor& fore);

class Label : public QLabel {
public:
    explicit Label(QWidget* parent);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QColor foreColor() const { return palette().color(QPalette::WindowText); }

    // Run the click procedures as a player's mouse would: only while shown and enabled.
    void clickAsPlayer();
    void doubleClickAsPlayer();
    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_releaseEndsDoubleClick = false;
};

class CommandButton : public QPushButton {
public:
    explicit CommandButton(QWidget* parent) : QPushButton(parent) {}

    // "&" before a letter gives the access key and stays part of the caption.
    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    // A click as a player makes it: only while shown and enabled.
    void clickAsPlayer();
};

class CheckBox : public QCheckBox {
public:
    explicit CheckBox(QWidget* parent) : QCheckBox(parent) {}
    // 1 while ticked, 0 otherwise.
    int value() const { return isChecked() ? 1 : 0; }
};

// The bet slider. Its change procedure runs on every change of the value, also one made by code
// while the slider is disabled; its scroll procedure runs while the thumb is dragged.
// It takes the focus by Tab and by click: Right and Up raise the value by the arrow step, Left
// and Down lower it, PageUp and PageDown move it by the page step, Home and End go to the ends.
class HScrollBar : public QScrollBar {
public:
    explicit HScrollBar(QWidget* parent);
    std::function<void()> Change;
    std::function<void()> Scroll;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Drawn by hand: a light thumb on a dark groove while enabled, all of it dimmed while
    // disabled, and a yellow ring while it holds the focus.
    void paintEvent(QPaintEvent* event) override;
};

// A frame with a caption along its top border, painted the same on every platform style.
class Frame : public QWidget {
public:
    explicit Frame(QWidget* parent) : QWidget(parent) {}
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_caption;
};

// A hidden list box: a list of strings; reading at or past the end gives the empty text.
class ListBox {
public:
    void clear() { m_items.clear(); }
    void addItem(const QString& item) { m_items.append(item); }
    QString list(int index) const {
        return index >= 0 && index < m_items.size() ? m_items[index] : QString();
    }

private:
    QStringList m_items;
};

// Design positions are in twips; the screen has 15 of them to a pixel.
constexpr int pixelsFromTwips(int twips) {
    return twips / 15;
}

inline void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
                        pixelsFromTwips(height));
}
