/*
 * Defines the four suit signs as paths in a unit box with y growing downward, and drawSuit maps
 * one into any pixel box, optionally turned. suitPath builds all four once and then reuses them.
 * newCard gives the blank art. finishCard, run last, cuts the rounded corners to exact table
 * green, draws the edge and keeps every other pixel off that green. rankFont loads the index font
 * from a fixed file and exits if it is absent.
 */
#include "paint.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace draw {

namespace {

QPainterPath heartShape() {
    QPainterPath p;
    // Starts at the bottom point. The lobes reach y = -0.5 and meet in a notch at (0, -0.3).
    p.moveTo(0, 0.5);
    p.cubicTo(-0.14, 0.3, -0.5, 0.1, -0.5, -0.2);
    p.cubicTo(-0.5, -0.39, -0.38, -0.5, -0.25, -0.5);
    p.cubicTo(-0.11, -0.5, -0.02, -0.41, 0, -0.3);
    p.cubicTo(0.02, -0.41, 0.11, -0.5, 0.25, -0.5);
    p.cubicTo(0.38, -0.5, 0.5, -0.39, 0.5, -0.2);
    p.cubicTo(0.5, 0.1, 0.14, 0.3, 0, 0.5);
    p.closeSubpath();
    return p;
}

QPainterPath diamondShape() {
    QPainterPath p;
    // Tips at y = ±0.5 but sides only at x = ±0.4, and drawFace and drawPips give diamonds a wider
    // box.
    p.moveTo(0, -0.5);
    p.quadTo(0.16, -0.22, 0.4, 0);
    p.quadTo(0.16, 0.22, 0, 0.5);
    p.quadTo(-0.16, 0.22, -0.4, 0);
    p.quadTo(-0.16, -0.22, 0, -0.5);
    p.closeSubpath();
    return p;
}

// Flared foot shared by clubs and spades.
QPainterPath stemShape() {
    QPainterPath p;
    p.moveTo(-0.05, 0.02);
    p.quadTo(-0.04, 0.4, -0.22, 0.5);
    p.lineTo(0.22, 0.5);
    p.quadTo(0.04, 0.4, 0.05, 0.02);
    p.closeSubpath();
    return p;
}

QPainterPath clubShape() {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const double r = 0.235;
    // With r = 0.235 the top lobe spans y -0.5 to -0.03 and the side lobes reach x = ±0.5.
    // WindingFill and simplified() merge them and the small centre disc into one outline.
    p.addEllipse(QPointF(0, -0.5 + r), r, r);
    p.addEllipse(QPointF(-0.5 + r, 0.1), r, r);
    p.addEllipse(QPointF(0.5 - r, 0.1), r, r);
    p.addEllipse(QPointF(0, 0.0), 0.14, 0.14);
    return p.simplified().united(stemShape());
}

} // namespace

QPainterPath spadeBlade() {
    // An inverted heart, a little squat, so the stem fits below it.
    QTransform t;
    t.translate(0, -0.115);
    // Points are scaled first, then moved. The heart's bottom tip at 0.5 becomes -0.385 and then
    // -0.5, and its lobe tops at -0.5 become 0.385 and then 0.27, which leaves 0.27 to 0.5 for the
    // stem.
    t.scale(1.0, -0.77);
    return t.map(heartShape());
}

namespace {

QPainterPath spadeShape() {
    return spadeBlade().united(stemShape());
}

} // namespace

QPainterPath suitPath(int suit) {
    // Built once, on the first call. suit must be 0 to 3, because it indexes this array.
    static const QPainterPath paths[4] = {heartShape(), diamondShape(), clubShape(), spadeShape()};
    return paths[suit];
}

void drawSuit(QPainter& p, int suit, double cx, double cy, double w, double h, bool upsideDown,
              const QColor& color) {
    p.save();
    p.translate(cx, cy);
    if (upsideDown)
        p.rotate(180);
    p.scale(w, h);
    p.setPen(Qt::NoPen);
    // The default, invalid colour falls back to the suit colour.
    p.setBrush(color.isValid() ? color : suitColor(suit));
    p.drawPath(suitPath(suit));
    p.restore();
}

QImage newCard(const QColor& fill) {
    QImage img(kCardW, kCardH, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QImage finishCard(const QImage& art, const QColor& edge) {
    QImage img = art.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();

    // Count of table pixels in the first rows, measured from the side edge.
    static constexpr int cut[5] = {5, 3, 2, 1, 1};
    auto isCut = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        // Taking distances to the nearer row edge and column edge makes all four corners alike.
        // Row 0 cuts 5 pixels, so (4, 0) is cut and (5, 0) is not.
        const int row = std::min(y, h - 1 - y);
        const int col = std::min(x, w - 1 - x);
        return row < 5 && col < cut[row];
    };
    auto nearCut = [&](int x, int y, bool diagonal) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const bool diag = dx != 0 && dy != 0;
                if ((dx || dy) && diag == diagonal && isCut(x + dx, y + dy))
                    return true;
            }
        return false;
    };

    // The game paints cards straight onto the table, so the corners outside the rounded outline
    // must be exactly the table colour.
    const QRgb green = Colours::TableGreen.rgb();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (isCut(x, y))
                continue;
            const bool onBorder = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // A pixel touching a cut pixel side-on takes the edge colour. One touching only at a
            // corner takes a 55 % blend towards it.
            if (onBorder || nearCut(x, y, false))
                line[x] = edge.rgb();
            else if (nearCut(x, y, true))
                line[x] = mix(QColor::fromRgb(line[x]), edge, 0.55).rgb();
            // Nothing drawn may pass for the table.
            if ((line[x] & 0xffffff) == (green & 0xffffff))
                line[x] = qRgb(0, 129, 0);
        }
    }
    // A second pass, so cut pixels get exactly the table green and skip the substitution above.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isCut(x, y))
                img.setPixel(x, y, green);
    return img.convertToFormat(QImage::Format_RGB888);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Rounds to nearest: taking a channel of 255 towards the edge's 40 by 0.55 gives 255 - 118.25
    // = 136.75, stored as 137. Alpha is not carried over.
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

QColor lighten(const QColor& c, double t) {
    return mix(c, Qt::white, t);
}

QFont rankFont(int pixelSize) {
    // Load the file itself so a missing font fails loudly instead of
    // silently falling back to something else.
    static const QString family = [] {
        const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            std::fprintf(stderr, "draw_assets: cannot load %s (fonts-dejavu-core)\n", path);
            std::exit(1);
        }
        return families.first();
    }();
    QFont f(family);
    f.setBold(true);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace draw
