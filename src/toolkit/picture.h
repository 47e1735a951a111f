#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// An image as the controls share it: giving box A the picture of box B hands over the very
// object, so "the same picture" means the same object. The image is decoded on first use only,
// which keeps the 52 faces that sit unseen in the storage area from slowing the start.
class Picture {
public:
    explicit Picture(QString resource) : m_resource(std::move(resource)) {}

    const QPixmap& pixmap() const;

private:
    QString m_resource;
    mutable QPixmap m_pixmap;
    mutable bool m_decoded = false;
};

using PictureRef = std::shared_ptr<const Picture>;

// Loads a built-in PNG image by its resource path (":/back_5.png").
PictureRef loadPicture(const QString& resource);

// A picture box: shows its picture at the top-left and passes a click on to the game with the
// box's element index. Every box is designed at the size of the pictures it shows.
class PictureBox : public QWidget {
public:
    PictureBox(QWidget* parent, int index = 0);

    const PictureRef& picture() const { return m_picture; }
    void setPicture(PictureRef picture);
    // Takes over the picture object of another box.
    void takePictureOf(const PictureBox& other) { setPicture(other.picture()); }
    bool holdsSamePictureAs(const PictureBox& other) const;

    void setSunkenBorder(int pixels) { m_border = pixels; }

    // Runs the click procedure the way a player's click would: only while it and its frame are
    // shown and it is enabled.
    void clickAsPlayer();
    std::function<void(int)> Click;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    PictureRef m_picture;
    int m_border = 0;
};
