/*
 * Gives Qt widgets back and fore colours and click callbacks that behave like the game's controls.
 * The colour helpers put the back colour in the Window role and the fore colour in every text
 * role, then make the widget paint that background itself. Label and CommandButton run their
 * callbacks only while enabled and not hidden within the window, whether the mouse or code asks.
 * HScrollBar forwards value changes and thumb drags to its two callbacks, maps keys so that Up
 * raises the value, and paints itself from fixed colours. Frame draws an etched border with its
 * caption cut into the top edge.
 */
#include "toolkit/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOption>

namespace {
void paintBack(QPalette& palette, const QColor& color) {
    palette.setColor(QPalette::Window, color);
}

void paintFore(QPalette& palette, const QColor& color) {
    palette.setColor(QPalette::WindowText, color);
    // All three text roles get the colour, so it reaches whichever role a given widget draws its
    // text in.
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
}

void fillBackground(QWidget* widget) {
    widget->setBackgroundRole(QPalette::Window); // buttons and check boxes default to Button
    // Without this a child widget paints nothing behind itself and its parent shows through,
    // whatever its Window colour.
    widget->setAutoFillBackground(true);
}
} // namespace

// Each helper copies the palette, changes its roles and sets it back, so every role it does not
// touch keeps its value.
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

Label::Label(QWidget* parent) : QLabel(parent) {
    // Plain text makes a caption show, and read back, exactly as set: an "&" or markup is never
    // interpreted.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::clickAsPlayer() {
    // isVisibleTo(window()) checks only the label and its parents below the window, so this works
    // before the window is shown; an unset Click does nothing.
    if (isEnabled() && isVisibleTo(window()) && Click)
        Click();
}

void Label::doubleClickAsPlayer() {
    if (isEnabled() && isVisibleTo(window()) && DblClick)
        DblClick();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a double-click is not a second click.
    if (m_releaseEndsDoubleClick) {
        m_releaseEndsDoubleClick = false;
        return;
    }
    // A press dragged off the label and released outside runs nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        clickAsPlayer();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_releaseEndsDoubleClick = true;
    doubleClickAsPlayer();
}

void CommandButton::clickAsPlayer() {
    if (isEnabled() && isVisibleTo(window()))
        click();
}

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    // StrongFocus lets the bar take the focus both by Tab and by a click.
    setFocusPolicy(Qt::StrongFocus);
    // valueChanged fires for every change, also from setValue while disabled, so Change runs for
    // code's changes too.
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (Change)
            Change();
    });
    // sliderMoved fires only while the thumb is dragged.
    connect(this, &QScrollBar::sliderMoved, this, [this] {
        if (Scroll)
            Scroll();
    });
}

void HScrollBar::keyPressEvent(QKeyEvent* event) {
    // A scroll bar's own keys follow the page it scrolls (Up moves towards the top, the
    // minimum); a bet goes up with Up and PageUp.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepSub;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        // Any other key keeps the base behaviour.
        QScrollBar::keyPressEvent(event);
        return;
    }
    // A key with Shift, Ctrl or Alt is passed on to the parent; the keypad modifier alone is
    // allowed, so keypad arrows still step.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();
        return;
    }
    // triggerAction keeps the value within the range: PageUp within one page of the maximum stops
    // at the maximum, and a change runs Change.
    triggerAction(action);
    event->accept();
}

namespace {
const QColor Groove(0, 24, 0);
const QColor Face(212, 208, 200);
const QColor DimFace(72, 96, 72);
const QColor DimArrow(120, 140, 120);
const QColor FocusRing(255, 255, 0);

// A raised button face, or a sunken one while pressed; flat while disabled.
void drawFace(QPainter& painter, const QRect& r, bool enabled, bool pressed) {
    // The style gives empty parts when the bar is too small for them; nothing is drawn then.
    if (r.isEmpty())
        return;
    if (!enabled) {
        painter.fillRect(r, DimFace);
        return;
    }
    painter.fillRect(r, Face);
    // Pressed swaps the light and dark edges, so the face looks sunken.
    const QColor light = pressed ? Face.darker(150) : Qt::white;
    const QColor dark = pressed ? Qt::white : Face.darker(200);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void drawArrow(QPainter& painter, const QRect& r, bool right, const QColor& color) {
    // The arrow's half-height is a third of the part's shorter side, at least 2: a 16 by 16 part
    // gives 5, a triangle 10 pixels tall and 5 wide.
    const int h = qMax(2, qMin(r.width(), r.height()) / 3);
    const QPoint c = r.center();
    QPolygon triangle;
    if (right)
        triangle << QPoint(c.x() - h / 2, c.y() - h) << QPoint(c.x() - h / 2, c.y() + h)
                 << QPoint(c.x() + h / 2 + 1, c.y());
    else
        triangle << QPoint(c.x() + h / 2, c.y() - h) << QPoint(c.x() + h / 2, c.y() + h)
                 << QPoint(c.x() - h / 2 - 1, c.y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
}
} // namespace

void HScrollBar::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    auto part = [&](QStyle::SubControl control) {
        // The style only supplies where each part lies; every pixel is drawn here.
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    };
    auto pressed = [&](QStyle::SubControl control) {
        // A part is pressed only while the mouse holds it down on that very part.
        return (option.state & QStyle::State_Sunken) && (option.activeSubControls & control);
    };
    const bool enabled = isEnabled();
    QPainter painter(this);
    // The whole bar is filled first, so the groove shows wherever no part lies.
    painter.fillRect(rect(), enabled ? Groove : DimFace.darker(140));

    const QRect left = part(QStyle::SC_ScrollBarSubLine);
    const QRect right = part(QStyle::SC_ScrollBarAddLine);
    drawFace(painter, left, enabled, pressed(QStyle::SC_ScrollBarSubLine));
    drawFace(painter, right, enabled, pressed(QStyle::SC_ScrollBarAddLine));
    drawArrow(painter, left, false, enabled ? Qt::black : DimArrow);
    drawArrow(painter, right, true, enabled ? Qt::black : DimArrow);
    // The thumb is never drawn pressed, also while dragged.
    drawFace(painter, part(QStyle::SC_ScrollBarSlider), enabled, false);

    if (hasFocus()) {
        painter.setPen(QPen(FocusRing, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 so the 2-pixel pen stays inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void Frame::setCaption(const QString& caption) {
    m_caption = caption;
    // The caption is drawn only in paintEvent, so a change needs a repaint.
    update();
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The border's top line runs half a text line down, through the middle of the caption.
    const int mid = metrics.height() / 2;
    // An etched border: a dark line with a light one just inside it.
    const QRect box = rect().adjusted(0, mid, -2, -2);
    painter.setPen(palette().color(QPalette::Window).darker(160));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Window).lighter(170));
    painter.drawRect(box.translated(1, 1));
    if (!m_caption.isEmpty()) {
        const int left = 6;
        // The caption's box is 4 pixels wider than its text and filled with the back colour, which
        // blanks the border beneath it.
        const QRect text(left, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter, m_caption);
    }
}
