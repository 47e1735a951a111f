#include "toolkit/picture.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

const QPixmap& Picture::pixmap() const {
    if (!m_decoded) {
        // Every built-in image is a PNG. Naming the format, and not letting the reader guess,
        // keeps it from loading each image plugin just to ask whether it reads PNG too.
        QImageReader reader(m_resource, "png");
        reader.setAutoDetectImageFormat(false);
        m_pixmap = QPixmap::fromImage(reader.read());
        m_decoded = true;
    }
    return m_pixmap;
}

PictureRef loadPicture(const QString& resource) {
    return std::make_shared<const Picture>(resource);
}

PictureBox::PictureBox(QWidget* parent, int index) : QWidget(parent), m_index(index) {}

void PictureBox::setPicture(PictureRef picture) {
    m_picture = std::move(picture);
    update();
}

bool PictureBox::holdsSamePictureAs(const PictureBox& other) const {
    return m_picture && m_picture == other.m_picture;
}

void PictureBox::clickAsPlayer() {
    if (isEnabled() && isVisibleTo(window()) && Click)
        Click(m_index);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_border > 0) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (m_picture)
        painter.drawPixmap(m_border, m_border, m_picture->pixmap());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        clickAsPlayer();
}
