#include "toolkit/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {
void paintBack(QPalette& palette, const QColor& color) {
    palette.setColor(QPalette::Window, color);
}

void paintFore(QPalette& palette, const QColor& color) {
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
}

void fillBackground(QWidget* widget) {
    widget->setBackgroundRole(QPalette::Window); // buttons and check boxes default to Button
    widget->setAutoFillBackground(true);
}
} // namespace

void setBackColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    paintBack(p, color);
    widget->setPalette(p);
    fillBackground(widget);
}

void setForeColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    paintFore(p, color);
    widget->setPalette(p);
}

void setColors(QWidget* widget, const QColor& back, const QColor& fore) {
    QPalette p = widget->palette();
    paintBack(p, back);
    paintFore(p, fore);
    widget->setPalette(p);
    fillBackground(widget);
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
