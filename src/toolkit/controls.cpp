#include "toolkit/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

void setBackColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setBackgroundRole(QPalette::Window); // buttons and check boxes default to Button
    widget->setAutoFillBackground(true);
}

void setForeColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

Label::Label(QWidget* parent, int index) : QLabel(parent), m_index(index) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::click() {
    if (isEnabled() && isVisibleTo(window()) && Click)
        Click();
}

void Label::doubleClick() {
    if (isEnabled() && isVisibleTo(window()) && DblClick)
        DblClick();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a double-click is not a second click.
    if (m_releaseEndsDoubleClick) {
        m_releaseEndsDoubleClick = false;
        return;
    }
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_releaseEndsDoubleClick = true;
    doubleClick();
}

void CommandButton::press() {
    if (isEnabled() && isVisibleTo(window()))
        click();
}

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (Change)
            Change();
    });
    connect(this, &QScrollBar::sliderMoved, this, [this] {
        if (Scroll)
            Scroll();
    });
}

void Frame::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int mid = metrics.height() / 2;
    // An etched border: a dark line with a light one just inside it.
    const QRect box = rect().adjusted(0, mid, -2, -2);
    painter.setPen(palette().color(QPalette::Window).darker(160));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Window).lighter(170));
    painter.drawRect(box.translated(1, 1));
    if (!m_caption.isEmpty()) {
        const int left = 6;
        const QRect text(left, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter, m_caption);
    }
}
