/*
 * Draws the five card-back designs and a small pale thumbnail of a back. Each design function
 * starts from an image made by newCard and paints on it with antialiasing. backArt chooses a
 * design by number, and drawBack passes the result to finishCard with an edge colour. Backs 2 to 5
 * start from marginAndFrame (white margin, coloured field kField, black frame) and then clip to
 * kField, so their patterns can run past the field without care. drawMiniBack shrinks back 5,
 * pales it, and sets its edge and corner pixels by hand.
 */
#include "paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace draw {

namespace {

// Field inside the white margin of backs 2 to 5.
const QRectF kField(7, 7, 106, 150);

// Paints the whole card white, then the field, then a 1-unit black frame. The frame rectangle is
// grown by half a unit on each side so the pen, centred on the path, covers exactly the pixel row
// just outside the field: the left edge at x 7 is stroked at 6.5 and fills 6.0 to 7.0, so no field
// pixel is touched.
void marginAndFrame(QPainter& p, const QColor& field) {
    p.fillRect(QRectF(0, 0, kCardW, kCardH), Qt::white);
    p.fillRect(kField, field);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kField.adjusted(-0.5, -0.5, 0.5, 0.5));
}

// A tongue of fire rising from the base line y = 0 towards +y, swaying
// sideways by lean and curling at the tip.
QPainterPath flame(double x, double w, double h, double lean) {
    // The outline starts at the left base corner, climbs the left side to a tip at (x + 0.6·lean,
    // h) and comes down the right side to (x + w/2, 0). Only the upper control points move with
    // lean, so however far the flame sways its base stays between x ± w/2.
    QPainterPath f;
    f.moveTo(x - w / 2, 0);
    f.cubicTo(x - w / 2, h * 0.35, x - w * 0.35 + lean * 0.6, h * 0.55, x - w * 0.05 + lean,
              h * 0.72);
    f.cubicTo(x + lean * 1.2, h * 0.8, x + lean * 1.6, h * 0.9, x + lean * 0.6, h);
    f.cubicTo(x + w * 0.3 + lean * 1.3, h * 0.85, x + w * 0.35 + lean * 0.5, h * 0.55, x + w * 0.4,
              h * 0.35);
    f.cubicTo(x + w * 0.46, h * 0.2, x + w / 2, h * 0.1, x + w / 2, 0);
    f.closeSubpath();
    return f;
}

void flameBorder(QPainter& p) {
    // Each edge gives a corner and a rotation that turns local x along the edge and local +y into
    // the card: top from (0, 0) at 0°, right from the top-right corner at 90°, bottom from the
    // bottom-right at 180°, left from the bottom-left at 270°. Every flame grows towards +y, so
    // all of them point inwards.
    struct Edge {
        double x, y, angle, length;
    };
    const Edge edges[4] = {{0, 0, 0, kCardW},
                           {kCardW, 0, 90, kCardH},
                           {kCardW, kCardH, 180, kCardW},
                           {0, kCardH, 270, kCardH}};
    const QColor deep(150, 0, 0), red(222, 30, 16), hot(250, 96, 20), core(255, 190, 60);
    for (const Edge& e : edges) {
        p.save();
        p.translate(e.x, e.y);
        p.rotate(e.angle);
        p.fillRect(QRectF(0, 0, e.length, 7), deep);
        // Rounding n and then dividing the length by it spaces the flames evenly, so both ends
        // land exactly on the corners. For an edge 120 long, n = round(10.9) = 11 and step ≈
        // 10.91, giving tall flames at 0, 10.91, …, 120 and short ones at the midpoints.
        const int n = int(std::round(e.length / 11.0));
        const double step = e.length / n;
        for (int pass = 0; pass < 2; ++pass) {
            // Tall flames first, short ones in the gaps on top.
            for (int i = pass; i <= n * 2; i += 2) {
                // Even i (pass 0) falls on multiples of step and odd i (pass 1) halfway between.
                // With i running to 2n, the tall row has n + 1 flames and the short row has n.
                const double x = i * step / 2;
                // The conditional binds more loosely than the addition, so short flames are always
                // 10 high, while tall ones alternate between 16 and 19 as i/2 alternates between
                // even and odd.
                const double tall = pass ? 10 : 16 + 3 * ((i / 2) % 2);
                // (i/2) % 3 cycles through 0, 1, 2, so the lean cycles through -2.5, 0 and 2.5.
                // Short flames add 1.5, which tips them to the right of the tall ones beside them.
                const double lean = ((i / 2) % 3 - 1) * 2.5 + (pass ? 1.5 : 0);
                const double w = pass ? 8 : 12;
                // Each flame is three nested copies on the same base point: a red body with a dark
                // outline, then an orange tongue at 55% of the width and 62% of the height, then a
                // yellow core.
                p.setPen(QPen(QColor(110, 0, 0), 0.7));
                p.setBrush(red);
                p.drawPath(flame(x, w, tall, lean));
                p.setPen(Qt::NoPen);
                p.setBrush(hot);
                p.drawPath(flame(x, w * 0.55, tall * 0.62, lean * 0.6));
                p.setBrush(core);
                p.drawPath(flame(x, w * 0.22, tall * 0.32, lean * 0.3));
            }
        }
        p.restore();
    }
}

void blossom(QPainter& p, QPointF c, double r, const QColor& petal, const QColor& rim,
             const QColor& heart) {
    // Each petal is a teardrop from the centre out to -r on the local y axis, turned by i·72° so
    // five petals close the circle. The save/restore around each petal keeps the rotations from
    // adding up. The heart disc goes on last to cover where the petals meet, and it leaves the
    // painter with no pen.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 72.0);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(r * 0.7, -r * 0.35, r * 0.55, -r, 0, -r);
        leaf.cubicTo(-r * 0.55, -r, -r * 0.7, -r * 0.35, 0, 0);
        p.setPen(QPen(rim, 0.7));
        p.setBrush(petal);
        p.drawPath(leaf);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.28, r * 0.28);
}

QImage back1() {
    QImage img = newCard(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange(250, 140, 20), deepOrange(190, 70, 0), blue(40, 110, 230),
        paleBlue(130, 190, 255), gold(255, 214, 90);
    // Staggered rows of blossoms joined by blue vines and leaves.
    const double sx = 26, sy = 22;
    // Rows -4 to 4 and columns -3 to 3 around (60, 82) reach y from -6 to 170 and x from -18 to
    // 151. The image bounds cut off whatever falls outside, and the flame border covers the rim.
    for (int row = -4; row <= 4; ++row) {
        for (int col = -3; col <= 3; ++col) {
            // row & 1 is 1 for every odd row, negative ones included, so each odd row shifts half
            // a column right to give the staggered grid.
            const QPointF c(60 + col * sx + ((row & 1) ? sx / 2 : 0), 82 + row * sy);
            p.setPen(QPen(blue, 1.2));
            p.setBrush(Qt::NoBrush);
            QPainterPath vine;
            vine.moveTo(c);
            // The vine ends at c + (sx/2, -sy). Whichever way this row is shifted, that point is
            // the centre of a blossom in the row above, so each blossom is tied up and to the
            // right to a neighbour.
            vine.cubicTo(c + QPointF(6, -8), c + QPointF(sx / 2 - 4, -sy + 6),
                         c + QPointF(sx / 2, -sy));
            p.drawPath(vine);
            for (int k = -1; k <= 1; k += 2) {
                p.save();
                // Both leaves sit near the middle of the vine, turned to -115° and -5°, one on
                // each side of it. The blue ellipse is the blade and the thin pale one its vein.
                p.translate(c + QPointF(sx / 4 + 1, -sy / 2 + 1));
                p.rotate(-60 + k * 55);
                p.setPen(Qt::NoPen);
                p.setBrush(blue);
                p.drawEllipse(QPointF(4, 0), 4.2, 1.8);
                p.setBrush(paleBlue);
                p.drawEllipse(QPointF(3.5, 0), 2.5, 0.5);
                p.restore();
            }
            // Blossoms are drawn after the vines and leaves so their petals hide the vine ends at
            // the centres.
            blossom(p, c, 8.5, orange, deepOrange, blue);
            p.setPen(Qt::NoPen);
            p.setBrush(gold);
            p.drawEllipse(c, 0.9, 0.9);
            // Small bud between blossoms.
            p.setBrush(paleBlue);
            // The bud sits at c + (sx/2, 0), halfway between two blossoms in the same row.
            p.drawEllipse(c + QPointF(sx / 2, 0), 1.8, 1.8);
            p.setBrush(blue);
            p.drawEllipse(c + QPointF(sx / 2, 0), 0.9, 0.9);
        }
    }
    // The border is painted last so its flames lie over the edges of the pattern.
    flameBorder(p);
    return img;
}

QImage back2() {
    QImage img = newCard();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    marginAndFrame(p, QColor(70, 0, 6));
    p.setClipRect(kField);
    const int cols = 10, rows = 14;
    // With 10 columns and 14 rows the cells are 10.6 by about 10.71 units. Each glow's radii are
    // 0.62 of that, so neighbouring glows overlap and leave no dark gaps.
    const double sx = kField.width() / cols, sy = kField.height() / rows;
    const QPointF centre = kField.center();
    // far is half the field diagonal, so a cell centre's distance divided by far stays below 1. b
    // = 1 - 0.8·d then runs from 1 in the middle down to about 0.2 in the corners.
    const double far = std::hypot(kField.width() / 2, kField.height() / 2);
    p.setPen(Qt::NoPen);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const QPointF c(kField.left() + (i + 0.5) * sx, kField.top() + (j + 0.5) * sy);
            const double d = std::hypot(c.x() - centre.x(), c.y() - centre.y()) / far;
            const double b = 1.0 - 0.8 * d;
            // Red rises with b while green and blue rise with b², so the middle glows warmest. d =
            // 0 gives (255, 80, 54), while d = 1 would give (147, 12, 15).
            const QColor tile(int(120 + 135 * b), int(10 + 70 * b * b), int(14 + 40 * b * b));
            QRadialGradient g(c, sx * 0.62);
            g.setColorAt(0, lighten(tile, 0.25 * b));
            g.setColorAt(0.5, tile);
            // The gradient runs from a lightened centre, through the tile colour at half radius,
            // to full transparency at the rim. Overlapping glows therefore blend into the field
            // without visible edges.
            g.setColorAt(1, QColor(tile.red(), tile.green(), tile.blue(), 0));
            p.setBrush(g);
            p.drawEllipse(c, sx * 0.62, sy * 0.62);
        }
    }
    return img;
}

void stoneWall(QPainter& p) {
    // The fixed seed makes the wall identical on every run. Each stone takes its numbers from rng
    // in turn, so adding or removing a range call changes every stone after it.
    Rng rng(1907);
    p.fillRect(kField, QColor(66, 42, 24));
    // Rows start 4 units above the field and continue until one would start past the bottom.
    // Together with the clip, this fills the field to every edge.
    double y = kField.top() - 4;
    int row = 0;
    while (y < kField.bottom()) {
        const double h = rng.range(10, 14);
        // Odd rows start 10 units left of the field and even rows 3, each minus a further
        // rng.range(0, 6). This offsets the vertical joints from one row to the next.
        double x = kField.left() - (row % 2 ? 10 : 3) - rng.range(0, 6);
        while (x < kField.right()) {
            const double w = rng.range(14, 24);
            // Each stone is inset 0.8 on every side, leaving 1.6-unit gaps where the dark fill
            // shows through as mortar.
            const QRectF stone(x + 0.8, y + 0.8, w - 1.6, h - 1.6);
            const int shade = int(rng.range(-22, 22));
            // A single shade value shifts red and green fully and blue by half.
            const QColor base(150 + shade, 104 + shade, 64 + shade / 2);
            QLinearGradient g(stone.topLeft(), stone.bottomRight());
            g.setColorAt(0, lighten(base, 0.18));
            g.setColorAt(0.6, base);
            g.setColorAt(1, base.darker(135));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(stone, 2.5, 2.5);
            x += w;
        }
        y += h;
        ++row;
    }
}

void feather(QPainter& p, QPointF root, double angle, double length) {
    // Everything below works in a frame turned by angle degrees about root, so the feather runs
    // along +x. In the card's y-down axes, 90° points down the card and 270° points up.
    p.save();
    p.translate(root);
    p.rotate(angle);
    // Along +x from the root.
    QPainterPath vane;
    vane.moveTo(0, 0);
    vane.cubicTo(length * 0.3, -4.8, length * 0.85, -4.6, length, 0);
    vane.cubicTo(length * 0.85, 4.6, length * 0.3, 4.8, 0, 0);
    p.setPen(QPen(QColor(90, 70, 50), 0.6));
    p.setBrush(QColor(248, 244, 232));
    p.drawPath(vane);
    p.save();
    // Clipping to the vane lets the dark tip (from 72% of the length onwards) and the red band
    // (66% to 72%) be drawn as plain rectangles. The inner save/restore drops that clip again
    // before the shaft line is drawn.
    p.setClipPath(vane);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 22, 18));
    p.drawRect(QRectF(length * 0.72, -6, length, 12));
    p.setBrush(QColor(190, 40, 30));
    p.drawRect(QRectF(length * 0.66, -6, length * 0.06, 12));
    p.restore();
    p.setPen(QPen(QColor(120, 100, 80), 0.5));
    p.drawLine(QPointF(1, 0), QPointF(length * 0.95, 0));
    p.restore();
}

QImage back3() {
    QImage img = newCard();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    marginAndFrame(p, QColor(66, 42, 24));
    p.save();
    p.setClipRect(kField);
    stoneWall(p);

    // The figure is drawn at a comfortable size and grown from the bottom centre.
    p.translate(60, kField.bottom());
    // Together with the translates either side, the 1.18 scale grows the figure about (60,
    // kField.bottom()), the middle of the field's lower edge. That edge stays put while the figure
    // grows upwards and sideways. The restore at the end undoes both this scale and the clip.
    p.scale(1.18, 1.18);
    p.translate(-60, -kField.bottom());
    const QPointF crown(60, 98);
    // Fan of feathers behind the head, longest at the top.
    for (int i = 0; i <= 12; ++i) {
        // a runs from 192° to 348° in 13 steps of 13°, and 270° points straight up. The sine's
        // argument maps 192..348 onto 0..180 degrees, so the lengths are 40 at both ends and 48 at
        // a = 270.
        const double a = 192 + i * (156.0 / 12);
        const double len = 40 + 8 * std::sin(qDegreesToRadians((a - 192) * 180.0 / 156.0));
        feather(p, crown, a, len);
    }
    // Trailers hanging beside the face.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k)
            feather(p, QPointF(60 + side * (17 + k * 3.5), 104 + k * 9), 90 - side * (6 + k * 4),
                    26);

    // Shoulders.
    QPainterPath body;
    // The shoulders reach one unit below the field, so the clip, not the path, gives them a clean
    // lower edge.
    body.moveTo(30, kField.bottom() + 1);
    body.cubicTo(34, 138, 46, 134, 60, 134);
    body.cubicTo(74, 134, 86, 138, 90, kField.bottom() + 1);
    body.closeSubpath();
    p.setPen(QPen(QColor(40, 24, 14), 0.8));
    p.setBrush(QColor(150, 92, 52));
    p.drawPath(body);
    // Bead necklace.
    const QColor beads[4] = {QColor(200, 30, 30), Qt::white, QColor(30, 90, 190),
                             QColor(240, 190, 40)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 11; ++i) {
        // t runs from -1 to 1 over the eleven beads, so they span x 44 to 76. The offset 4·(1 -
        // t²) makes the string sag 4 units at the middle, and the colours repeat every four beads.
        const double t = (i - 5) / 5.0;
        p.setBrush(beads[i % 4]);
        p.drawEllipse(QPointF(60 + t * 16, 138 + 4 * (1 - t * t)), 1.4, 1.4);
    }

    // Neck and face.
    const QColor skin(184, 118, 76), shade(150, 90, 56);
    p.setPen(QPen(QColor(70, 40, 24), 0.7));
    p.setBrush(shade);
    p.drawRect(QRectF(54, 120, 12, 16));
    // Hair falling behind the face.
    p.setBrush(QColor(22, 18, 16));
    // Hair is drawn after the neck but before the face ellipse, so it shows only around the head.
    p.drawRoundedRect(QRectF(43, 96, 34, 30), 8, 8);
    p.setBrush(skin);
    p.drawEllipse(QPointF(60, 110), 13, 16);
    // Features.
    p.setPen(QPen(QColor(40, 22, 12), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 105.5), QPointF(57, 105));
    p.drawLine(QPointF(63, 105), QPointF(68, 105.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(55, 108), 2.2, 1.3);
    p.drawEllipse(QPointF(65, 108), 2.2, 1.3);
    p.setBrush(QColor(40, 22, 12));
    p.drawEllipse(QPointF(55, 108), 1.1, 1.1);
    p.drawEllipse(QPointF(65, 108), 1.1, 1.1);
    p.setPen(QPen(QColor(110, 60, 34), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{60, 108}, {58.6, 115}, {61.4, 115.5}});
    p.setPen(QPen(QColor(120, 40, 30), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(56.5, 119.5), QPointF(63.5, 119.5));
    // Paint stripes on the cheeks.
    p.setPen(QPen(QColor(200, 40, 30), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 112), QPointF(54, 112.5));
    p.drawLine(QPointF(66, 112.5), QPointF(70, 112));

    // Beaded brow band where the feathers are fixed.
    const QRectF band(45, 96, 30, 5);
    p.setPen(QPen(QColor(40, 24, 14), 0.6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(band, 2, 2);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // (i * 2) % 4 is only ever 0 or 2, so the band's seven beads alternate red and blue.
        p.setBrush(beads[(i * 2) % 4 == 1 ? 2 : (i * 2) % 4]);
        p.drawRect(QRectF(band.left() + 1.5 + i * 4, band.top() + 1.2, 2.6, 2.6));
    }
    p.restore();
    return img;
}

// Diagonal lattice with rosettes; used in blue for back 4 and red for back 5.
QImage ornamentBack(const QColor& ink) {
    QImage img = newCard();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    marginAndFrame(p, ink);
    p.save();
    p.setClipRect(kField);

    const QPointF c = QPointF(kCardW / 2.0, kCardH / 2.0);
    const double step = 15;
    p.setPen(QPen(Qt::white, 1.1));
    // Each pass draws one line of slope +1 and one of slope -1 through (c.x + k·15, c.y), 200
    // units each way. k from -16 to 16 reaches far past the field, and the clip trims the excess.
    for (int k = -16; k <= 16; ++k) {
        const double o = k * step;
        p.drawLine(QPointF(c.x() + o - 100, c.y() - 100), QPointF(c.x() + o + 100, c.y() + 100));
        p.drawLine(QPointF(c.x() + o + 100, c.y() - 100), QPointF(c.x() + o - 100, c.y() + 100));
    }
    p.setPen(Qt::NoPen);
    for (int j = -8; j <= 8; ++j) {
        for (int i = -6; i <= 6; ++i) {
            // Lattice crossings: rings.
            const QPointF x(c.x() + i * step, c.y() + j * step);
            // Points on the 15-unit grid alternate like a checkerboard between rings and
            // four-petal rosettes. For a negative odd sum, % gives -1, which still takes the else
            // branch.
            if ((i + j) % 2 == 0) {
                p.setBrush(Qt::white);
                p.drawEllipse(x, 3.0, 3.0);
                p.setBrush(ink);
                p.drawEllipse(x, 1.6, 1.6);
            } else {
                // Cell centres: four small petals.
                p.setBrush(Qt::white);
                for (int q = 0; q < 4; ++q) {
                    p.save();
                    p.translate(x);
                    p.rotate(q * 90);
                    p.drawEllipse(QPointF(0, -2.6), 1.3, 2.3);
                    p.restore();
                }
            }
        }
    }

    // Inner border: white line with a row of dots.
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(Qt::NoBrush);
    // The inner border is drawn before the medallion, which then covers the lattice in the middle.
    const QRectF inner = kField.adjusted(3.5, 3.5, -3.5, -3.5);
    p.drawRect(inner);

    // Medallion.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // An ink disc 2.5 smaller than the white disc leaves a white ring. The 24 dots, one every 15°
    // at radius 22, sit in the ink just inside that ring.
    p.drawEllipse(c, 27, 27);
    p.setBrush(ink);
    p.drawEllipse(c, 24.5, 24.5);
    p.setBrush(Qt::white);
    for (int i = 0; i < 24; ++i) {
        const double a = qDegreesToRadians(i * 15.0);
        p.drawEllipse(QPointF(c.x() + 22 * std::cos(a), c.y() + 22 * std::sin(a)), 1.1, 1.1);
    }
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30.0);
        QPainterPath petal;
        petal.moveTo(0, -4);
        // The twelve petals, one every 30°, run from radius 4 to 18.5. The ink slits drawn next at
        // radius 11 are cut into them, and the centre discs cover their inner tips.
        petal.cubicTo(4.5, -9, 3, -15, 0, -18.5);
        petal.cubicTo(-3, -15, -4.5, -9, 0, -4);
        p.drawPath(petal);
        p.restore();
    }
    p.setBrush(ink);
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30.0);
        p.drawEllipse(QPointF(0, -11), 0.9, 3.2);
        p.restore();
    }
    p.setBrush(Qt::white);
    p.drawEllipse(c, 5, 5);
    p.setBrush(ink);
    p.drawEllipse(c, 3, 3);
    p.restore();
    return img;
}

const QColor kBackBlue(24, 60, 160);
const QColor kBackRed(140, 10, 24);

// Numbers 1 to 4 each pick their own design. Any other value, including 0 and negatives, falls
// through to the red ornament back.
QImage backArt(int number) {
    switch (number) {
    case 1:
        return back1();
    case 2:
        return back2();
    case 3:
        return back3();
    case 4:
        return ornamentBack(kBackBlue);
    default:
        return ornamentBack(kBackRed);
    }
}

} // namespace

QImage drawBack(int number) {
    // Back 1 is painted on a black card, so its finishing edge is black; every other number uses
    // kEdge.
    return finishCard(backArt(number), number == 1 ? QColor(Qt::black) : kEdge);
}

QImage drawMiniBack() {
    // The image is scaled to 32 by 44 ignoring the aspect ratio, then converted to RGB32 so pixel
    // and setPixel work on plain 32-bit colours.
    QImage small = backArt(5)
                       .scaled(32, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    // Every pixel is lightened by 0.45. The edge colour below is lightened by the same amount so
    // it matches the paled card.
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, lighten(QColor::fromRgb(small.pixel(x, y)), 0.45).rgb());
    // Same outline as the full-size cards, paled like the rest.
    const QRgb edge = lighten(kEdge, 0.45).rgb();
    for (int x = 0; x < small.width(); ++x) {
        small.setPixel(x, 0, edge);
        small.setPixel(x, small.height() - 1, edge);
    }
    for (int y = 0; y < small.height(); ++y) {
        small.setPixel(0, y, edge);
        small.setPixel(small.width() - 1, y, edge);
    }
    const QRgb corner = Colours::DarkGreen.rgb(); // the Settings frame behind the button
    // These corner coordinates are fixed to the 32 by 44 size, so changing the scaled size means
    // changing them too. The four corner pixels take the colour behind the button instead of the
    // edge colour.
    for (QPoint pt : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 43), QPoint(31, 43)})
        small.setPixel(pt, corner);
    return small.convertToFormat(QImage::Format_RGB888);
}

} // namespace draw
