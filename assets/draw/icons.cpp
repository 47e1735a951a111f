#include "paint.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <limits>

namespace draw {

namespace {

// One 16-colour palette covers all three icons.
const std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(191, 10, 48),   qRgb(10, 49, 97),
    qRgb(200, 16, 46),   qRgb(225, 0, 0),     qRgb(255, 110, 110), qRgb(128, 0, 0),
    qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(72, 72, 72),    qRgb(112, 136, 190),
    qRgb(255, 190, 190), qRgb(165, 0, 0),     qRgb(224, 224, 224), qRgb(96, 96, 96),
};

enum : int { Black, White, UsRed, UsBlue, DkRed, PaleBlue = 11 };

int nearest(QRgb c) {
    int best = 0;
    int bestDist = std::numeric_limits<int>::max();
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(c) - qRed(kPalette[i]);
        const int dg = qGreen(c) - qGreen(kPalette[i]);
        const int db = qBlue(c) - qBlue(kPalette[i]);
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

QImage blank(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Flags are drawn pixel by pixel so the stripes stay sharp at 16 px.
QImage usFlag(int size) {
    QImage img = blank(size);
    const int h = size == 32 ? 21 : 11;
    const int top = (size - h) / 2;
    const int inner = h - 2;
    const int cantonW = size == 32 ? 14 : 7;
    const int cantonH = size == 32 ? 10 : 5;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < size; ++x) {
            QRgb c;
            if (y == 0 || y == h - 1 || x == 0 || x == size - 1) {
                c = kPalette[Black];
            } else {
                const int iy = y - 1, ix = x - 1;
                const int stripe = iy * 13 / inner;
                c = kPalette[stripe % 2 == 0 ? UsRed : White];
                if (ix < cantonW && iy < cantonH) {
                    c = kPalette[UsBlue];
                    // Stars as a staggered grid of dots; at 16 px only a hint
                    // in pale blue, since white dots would swamp the canton.
                    const bool star = size == 32 ? iy % 2 == 0 && (ix + (iy / 2) % 2) % 3 == 1
                                                 : iy % 2 == 1 && (ix + iy) % 2 == 1;
                    if (star)
                        c = kPalette[size == 32 ? White : PaleBlue];
                }
            }
            img.setPixel(x, top + y, c);
        }
    }
    return img;
}

QImage dkFlag(int size) {
    QImage img = blank(size);
    const int h = size == 32 ? 24 : 12;
    const int top = (size - h) / 2;
    // Cross arm widths follow the flag's 12:4:21 by 12:4:12 proportions.
    const int bar = size == 32 ? 3 : 2;
    const int vx = size == 32 ? 10 : 5;
    const int hy = (h - bar) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < size; ++x) {
            QRgb c;
            if (y == 0 || y == h - 1 || x == 0 || x == size - 1)
                c = kPalette[Black];
            else if ((x >= vx && x < vx + bar) || (y >= hy && y < hy + bar))
                c = kPalette[White];
            else
                c = kPalette[DkRed];
            img.setPixel(x, top + y, c);
        }
    }
    return img;
}

QImage heartIcon(int size) {
    QImage img = blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    const QColor shadow(128, 128, 128);
    // Grey copy offset down-right reads as a shadow along the lower right edge.
    drawSuit(p, Hearts, 17.5 * s, 17.5 * s, 27 * s, 26 * s, false, shadow);
    drawSuit(p, Hearts, 16 * s, 16 * s, 27 * s, 26 * s, false, QColor(225, 0, 0));
    if (size == 32) {
        // Highlight on the upper lobe, on whole pixels so it survives the palette.
        p.fillRect(QRect(9, 9, 2, 3), QColor(255, 110, 110));
    }
    return img;
}

} // namespace

std::vector<Icon> drawIcons() {
    return {
        {QStringLiteral("flag_us"), usFlag(32), usFlag(16)},
        {QStringLiteral("flag_dk"), dkFlag(32), dkFlag(16)},
        {QStringLiteral("icon"), heartIcon(32), heartIcon(16)},
    };
}

// Every pixel either takes the nearest palette colour or, below half opacity, goes clear, as in
// a classic 4-bit icon with its AND mask.
QImage quantizeIcon(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_Indexed8);
    QList<QRgb> colours(kPalette.begin(), kPalette.end());
    const int clear = int(colours.size());
    colours.append(qRgba(0, 0, 0, 0));
    out.setColorTable(colours);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = src.pixel(x, y);
            out.setPixel(x, y, qAlpha(c) >= 128 ? nearest(c) : clear);
        }
    return out;
}

} // namespace draw
