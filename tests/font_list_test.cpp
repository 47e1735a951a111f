// The font list is read on a thread of its own while the window is built. Text drawn meanwhile
// waits for the list and comes out exactly as text drawn once it is read.

#include "toolkit/controls.h"
#include "toolkit/fonts.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage drawn(const QString& caption) {
    QWidget window;
    Label label(&window);
    label.setGeometry(0, 0, 130, 33);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(24);
    label.setFont(font);
    label.setCaption(caption);
    return label.grab().toImage();
}

} // namespace

TEST(FontList, TextDrawnWhileTheListIsReadLooksAsAfterwards) {
    QImage whileReading;
    {
        const FontListLoader fonts; // the first use of fonts in this process
        whileReading = drawn(QStringLiteral("DEALER"));
    }
    const QImage afterwards = drawn(QStringLiteral("DEALER"));
    EXPECT_EQ(whileReading, afterwards);
    EXPECT_NE(afterwards, drawn(QString())) << "no text was drawn";
}
