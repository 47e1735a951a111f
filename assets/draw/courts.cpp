/*
 * Paints the court pictures for ranks 10, 11 and 12 and the decorated ace of spades through a card
 * QPainter. drawCourt paints one half-figure clipped to the part of kFrame above a slanted line,
 * paints the same half again turned a half turn, then strokes the divider and frame over both.
 * courtHalf fixes the layering: an optional sword, then hair, robe, collar, head, headwear, the
 * held item and the arms, all inside a frame mirrored for Diamonds and Spades. Colours come per
 * suit from paletteFor, and cloth fills garment shapes with one of five patterns before outlining
 * them.
 */
#include "paint.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace draw {

namespace {

const QColor kSkin{252, 224, 194};
const QColor kGold{240, 188, 36};
const QColor kBlue{36, 72, 170};
const QColor kInk{20, 20, 24};
const QColor kSteel{214, 220, 230};
const QColor kBrown{118, 66, 28};

// Frame of the court picture; the corner indexes sit left and right of it.
const QRectF kFrame(24.5, 8.5, 71, 147);

struct Palette {
    QColor main; // the suit's own colour
    // second colours sleeves, collar dots, braid buttons and most jewels; trim colours the front
    // panel, cuffs and the rank 10 brim.
    QColor second;
    QColor trim;
};

// The two red suits use blue and gold with their roles swapped. Clubs take blue as the second
// colour, and every other suit, Spades included, takes red.
Palette paletteFor(int suit) {
    switch (suit) {
    case Hearts:
        return {kRed, kBlue, kGold};
    case Diamonds:
        return {kRed, kGold, kBlue};
    case Clubs:
        return {kBlack, kBlue, kGold};
    default:
        return {kBlack, kRed, kGold};
    }
}

QPen inkPen(double w = 0.9) {
    return QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

enum class Weave { Dots, Zigzag, Stripes, Checks, Crosses };

// Fills a shape with a cloth pattern; the outline is drawn on top.
void cloth(QPainter& p, const QPainterPath& shape, const QColor& base, const QColor& ink,
           Weave weave, double outline = 0.8) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawPath(shape);
    // The pattern is drawn over the shape's bounds grown by 4 on each side and clipped to the
    // shape, intersected with any clip already set, such as the frame clip in courtHalf. Pattern
    // rows therefore start outside the shape and run cleanly to every edge.
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF r = shape.boundingRect().adjusted(-4, -4, 4, 4);
    switch (weave) {
    case Weave::Dots:
        p.setBrush(ink);
        // Dot rows are 4.5 apart, and every second row is shifted by half a spacing (2.25), giving
        // a staggered grid.
        for (double y = r.top(); y < r.bottom(); y += 4.5)
            for (double x = r.left() + (int((y - r.top()) / 4.5) % 2) * 2.25; x < r.right();
                 x += 4.5)
                p.drawEllipse(QPointF(x, y), 0.9, 0.9);
        break;
    case Weave::Zigzag:
        p.setPen(QPen(ink, 1.3));
        p.setBrush(Qt::NoBrush);
        for (double y = r.top(); y < r.bottom(); y += 5.5) {
            QPolygonF zig;
            // Points every 2.8 along x alternate between y and y + 2.2. x runs 3 past the right
            // edge so the last segment reaches it.
            for (double x = r.left(), k = 0; x <= r.right() + 3; x += 2.8, ++k)
                zig << QPointF(x, y + (int(k) % 2 ? 2.2 : 0));
            p.drawPolyline(zig);
        }
        break;
    case Weave::Stripes:
        p.setPen(QPen(ink, 1.2));
        for (double x = r.left(); x < r.right(); x += 3.5)
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        break;
    case Weave::Checks:
        p.setBrush(ink);
        // Squares 3 wide every 6 along a row, with odd rows shifted by 3, make a checkerboard.
        for (double y = r.top(), j = 0; y < r.bottom(); y += 3, ++j)
            for (double x = r.left() + (int(j) % 2) * 3; x < r.right(); x += 6)
                p.drawRect(QRectF(x, y, 3, 3));
        break;
    case Weave::Crosses:
        p.setPen(QPen(ink, 0.9));
        // Plus signs 3 wide sit on a 6-unit grid, with alternate rows shifted by 3.
        for (double y = r.top(); y < r.bottom(); y += 6)
            for (double x = r.left() + (int((y - r.top()) / 6) % 2) * 3; x < r.right(); x += 6) {
                p.drawLine(QPointF(x - 1.5, y), QPointF(x + 1.5, y));
                p.drawLine(QPointF(x, y - 1.5), QPointF(x, y + 1.5));
            }
        break;
    }
    // Restoring before the outline removes the shape clip, so the full width of the outline pen
    // shows rather than only its inner half. An outline of 0 or less leaves the shape unstroked.
    p.restore();
    if (outline > 0) {
        p.setPen(inkPen(outline));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

// addPolygon leaves the figure open, and closing it makes the outline stroke return to the first
// point.
QPainterPath polygonPath(const QPolygonF& poly) {
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

void hand(QPainter& p, QPointF at) {
    p.setPen(inkPen(0.7));
    p.setBrush(kSkin);
    p.drawEllipse(at, 3.4, 3.0);
    p.drawLine(at + QPointF(-1.6, 0.4), at + QPointF(1.2, 0.6));
}

void robe(QPainter& p, const Palette& pal, int rank) {
    // Shoulders widen from the neck to the frame; the cut at the diagonal
    // comes from the clip.
    QPainterPath body;
    // The body runs from the neck at y 47 out to the frame sides at x 26 and 94, then down to y
    // 100. That is below the diagonal cut at 74 to 90, so the clip in courtHalf gives the body its
    // lower edge.
    body.moveTo(51, 47);
    body.cubicTo(40, 49, 29, 52, 26, 62);
    body.lineTo(26, 100);
    body.lineTo(94, 100);
    body.lineTo(94, 62);
    body.cubicTo(91, 52, 80, 49, 69, 47);
    body.closeSubpath();
    const Weave sideWeave[3] = {Weave::Crosses, Weave::Dots, Weave::Stripes};
    // The pattern ink depends on whether the suit colour is kBlack: grey-blue on black robes, pale
    // red otherwise. headwear repeats the same rule for the rank 10 cap.
    const QColor sideInk = pal.main == kBlack ? QColor(90, 90, 110) : QColor(255, 120, 110);
    // rank must be 10, 11 or 12, because it indexes these three-element tables by rank - 10: 10
    // gets crosses, 11 dots and 12 stripes.
    cloth(p, body, pal.main, sideInk, sideWeave[rank - 10]);

    // Front panel, bordered like braided trim.
    const QPainterPath panel = polygonPath({{52, 50}, {68, 50}, {74, 100}, {46, 100}});
    const Weave panelWeave[3] = {Weave::Checks, Weave::Zigzag, Weave::Zigzag};
    // The panel is a trapezoid from 52..68 at the top to 46..74 at y 100. Rank 10 uses checks in
    // the second colour; ranks 11 and 12 use zigzags in the suit colour.
    cloth(p, panel, pal.trim, rank == 10 ? pal.second : pal.main, panelWeave[rank - 10]);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.second);
    // Buttons every 8 units from y 55 give six in all, the last at 95.
    for (double y = 55; y < 100; y += 8)
        p.drawEllipse(QPointF(60, y), 1.8, 1.8);
    for (int side = -1; side <= 1; side += 2) {
        // Each edge line runs from 60 ± 8 at y 50 to 60 ± 14 at y 100, along the panel's sides.
        // The wide ink stroke under the narrower gold dotted one reads as braid with a dark rim.
        QPolygonF edge{{60 + side * 8.0, 50}, {60 + side * 14.0, 100}};
        p.setPen(QPen(kInk, 2.6));
        p.drawPolyline(edge);
        p.setPen(QPen(kGold, 1.2, Qt::DotLine));
        p.drawPolyline(edge);
    }
}

void collar(QPainter& p, const Palette& pal, int rank) {
    QPainterPath c;
    if (rank == 12) {
        // Ermine cape over the shoulders.
        c.moveTo(38, 52);
        c.cubicTo(44, 63, 76, 63, 82, 52);
        c.cubicTo(76, 46, 66, 48, 60, 50);
        c.cubicTo(54, 48, 44, 46, 38, 52);
        p.setPen(inkPen(0.8));
        p.setBrush(Qt::white);
        p.drawPath(c);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // The seven black tails sit 6 apart from x 42. Every odd one is lowered by 1.8, and the
        // two outermost are raised by 1.5.
        for (int i = 0; i < 7; ++i) {
            const double x = 42 + i * 6;
            const double y = 54.5 + (i % 2 ? 1.8 : 0) + (i == 0 || i == 6 ? -1.5 : 0);
            p.drawPolygon(QPolygonF{{x, y - 1.6}, {x + 1, y + 1.6}, {x - 1, y + 1.6}});
        }
    } else if (rank == 11) {
        // Lace collar: scalloped edge.
        c.moveTo(41, 50);
        for (int i = 0; i < 9; ++i) {
            const double x = 41 + i * 38 / 9.0;
            // Nine scallops, each 38/9 wide, cover x 41 to 79. The control y of 61 - 1.2·|i - 4|
            // makes the middle scallop hang lowest (61) and the outer ones at 56.2. The bool (i ==
            // 8) lowers only the last end point to 50, the same height as the start.
            c.quadTo(x + 19 / 9.0, 61 - std::abs(i - 4) * 1.2, x + 38 / 9.0, 51 - (i == 8));
        }
        c.cubicTo(70, 44, 50, 44, 41, 50);
        p.setPen(inkPen(0.7));
        p.setBrush(Qt::white);
        p.drawPath(c);
        p.setPen(QPen(pal.main == kBlack ? kBlue : pal.main, 0.8));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock.
        // Starting at 200° and spanning 140° traces the lower part of the ellipse as a neckline
        // inside the lace, in blue for black suits.
        p.drawArc(QRectF(46, 42, 28, 10), 200 * 16, 140 * 16);
    } else {
        c.moveTo(47, 48);
        c.cubicTo(52, 55, 68, 55, 73, 48);
        c.lineTo(70, 46);
        c.cubicTo(65, 51, 55, 51, 50, 46);
        c.closeSubpath();
        // The rank 10 collar is a narrow white crescent, dotted in the second colour, with a
        // thinner outline.
        cloth(p, c, Qt::white, pal.second, Weave::Dots, 0.7);
    }
}

// Arm from the shoulder down to a hand in front of the robe; side is
// -1 for the left of the picture and 1 for the right.
void arm(QPainter& p, const Palette& pal, int side, QPointF at) {
    // w1 and w2 are the two ends of the cuff, above and below the hand and shifted towards the
    // body. The sleeve polygon runs from the shoulder to them and back out to the frame side at
    // at.y + 3.
    const QPointF w1(at.x() - side * 4.5, at.y() - 4.5);
    const QPointF w2(at.x() - side * 1.5, at.y() + 3.5);
    const QPainterPath sleeve = polygonPath(
        {{60 + side * 33.0, 61}, {60 + side * 23.0, 55}, w1, w2, {60 + side * 30.0, at.y() + 3}});
    cloth(p, sleeve, pal.second, lighten(pal.second, 0.45), Weave::Stripes);
    // back is 8% of the vector from the hand towards a point near the shoulder. Shifting the cuff
    // line by it keeps the band on the sleeve instead of over the hand. The 2.2-wide trim stroke
    // over the 3.8-wide ink stroke leaves a 0.8 dark edge on each side.
    const QPointF back = (QPointF(60 + side * 28.0, 58) - at) * 0.08;
    p.setPen(QPen(kInk, 3.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(w1 + back, w2 + back);
    p.setPen(QPen(pal.trim, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(w1 + back, w2 + back);
    // The hand is drawn last so it lies over the cuff.
    hand(p, at);
}

// Hair goes behind the collar and shoulders, so it is drawn first.
void hair(QPainter& p, int rank) {
    p.setPen(inkPen(0.7));
    if (rank == 11) {
        // Long hair falling in waves onto the shoulders.
        QPainterPath hair;
        hair.moveTo(51, 23);
        hair.cubicTo(45.5, 28, 47.5, 36, 46, 41);
        hair.cubicTo(44, 46, 44, 50, 40, 55);
        hair.lineTo(80, 55);
        hair.cubicTo(76, 50, 76, 46, 74, 41);
        hair.cubicTo(72.5, 36, 74.5, 28, 69, 23);
        hair.closeSubpath();
        p.setBrush(QColor(206, 140, 40));
        p.drawPath(hair);
        p.setPen(QPen(QColor(150, 90, 20), 0.6));
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath strand;
            strand.moveTo(60 + side * 11.5, 32);
            strand.cubicTo(60 + side * 13, 38, 60 + side * 12, 42, 60 + side * 13.5, 46);
            strand.cubicTo(60 + side * 15, 49, 60 + side * 12.5, 51, 60 + side * 13.5, 54);
            p.setBrush(Qt::NoBrush);
            p.drawPath(strand);
        }
        p.setPen(inkPen(0.7));
    } else {
        // Ranks other than 11 get three curls each side, at x 60 ± 10 to 11.2 and y 31 to 41. The
        // face drawn later in head covers all but their outer parts. Rank 12's curls are kBrown,
        // the beard's colour; the others are gold.
        p.setBrush(rank == 12 ? kBrown : kGold);
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k)
                p.drawEllipse(QPointF(60 + side * (10 + k * 0.6), 31 + k * 5), 3.4, 3.2);
    }
}

void head(QPainter& p, int rank) {
    const QPointF c(60, 34);
    p.setPen(inkPen(0.7));
    p.setBrush(kSkin);
    p.drawEllipse(c, 10, 12.5);

    // Features.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(56, 32.5), 2.2, 1.4);
    p.drawEllipse(QPointF(64, 32.5), 2.2, 1.4);
    p.setBrush(kBlue);
    // The pupils sit 0.4 to the right of the eye centres, so the figure looks towards the right of
    // its own frame. The mirror in courtHalf turns the gaze for Diamonds and Spades.
    p.drawEllipse(QPointF(56.4, 32.5), 1.2, 1.2);
    p.drawEllipse(QPointF(64.4, 32.5), 1.2, 1.2);
    p.setPen(inkPen(0.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(53.3, 29.6), QPointF(58.3, 29.2));
    p.drawLine(QPointF(61.7, 29.2), QPointF(66.7, 29.6));
    p.setPen(inkPen(0.6));
    p.drawPolyline(QPolygonF{{60, 33}, {58.8, 38}, {61, 38.4}});
    p.setPen(QPen(QColor(200, 40, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(57.8, 41.6), QPointF(62.2, 41.6));
    // Rank 11 alone gets pink cheeks.
    if (rank == 11) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 170, 160));
        p.drawEllipse(QPointF(53.8, 37.8), 1.8, 1.3);
        p.drawEllipse(QPointF(66.2, 37.8), 1.8, 1.3);
    }
    if (rank == 12) {
        // Moustache and beard.
        QPainterPath beard;
        beard.moveTo(50.5, 36);
        beard.cubicTo(51, 50, 57, 54, 60, 55);
        beard.cubicTo(63, 54, 69, 50, 69.5, 36);
        beard.cubicTo(67, 42, 63, 43.5, 60, 43.5);
        beard.cubicTo(57, 43.5, 53, 42, 50.5, 36);
        p.setPen(inkPen(0.7));
        p.setBrush(kBrown);
        p.drawPath(beard);
        QPainterPath tache;
        tache.moveTo(60, 39.6);
        tache.cubicTo(57, 38.5, 54, 40, 53, 42.5);
        tache.cubicTo(56, 41, 58, 41.5, 60, 41);
        tache.cubicTo(62, 41.5, 64, 41, 67, 42.5);
        tache.cubicTo(66, 40, 63, 38.5, 60, 39.6);
        p.drawPath(tache);
        p.setPen(QPen(QColor(70, 36, 12), 0.6));
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(60 + i * 2.6, 45), QPointF(60 + i * 2.2, 51 - std::abs(i)));
    }
}

void headwear(QPainter& p, const Palette& pal, int rank) {
    // Jewels use the second colour, or blue when the second colour is gold, so they stand apart
    // from the gold crowns.
    const QColor jewel = pal.second == kGold ? kBlue : pal.second;
    p.setPen(inkPen(0.8));
    if (rank == 12) {
        // Rank 12's crown has four points, the same four tips that get white pearls below, and a
        // band in the suit colour carrying three jewels.
        QPolygonF crown{{48.5, 26},  {47.5, 13}, {53, 19},   {56.5, 9.5}, {60, 18},
                        {63.5, 9.5}, {67, 19},   {72.5, 13}, {71.5, 26}};
        p.setBrush(kGold);
        p.drawPolygon(crown);
        p.setBrush(pal.main);
        p.drawRect(QRectF(48.5, 21.5, 23, 4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(jewel);
        for (double x : {52.5, 60.0, 67.5})
            p.drawEllipse(QPointF(x, 23.8), 1.4, 1.4);
        p.setBrush(Qt::white);
        for (QPointF tip :
             {QPointF(47.5, 13), QPointF(56.5, 9.5), QPointF(63.5, 9.5), QPointF(72.5, 13)})
            p.drawEllipse(tip, 1.4, 1.4);
    } else if (rank == 11) {
        QPainterPath crown;
        crown.moveTo(49, 26);
        crown.lineTo(49.5, 17.5);
        crown.quadTo(52.5, 13, 55.5, 17.5);
        crown.quadTo(60, 10, 64.5, 17.5);
        crown.quadTo(67.5, 13, 70.5, 17.5);
        crown.lineTo(71, 26);
        crown.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.main);
        p.drawEllipse(QPointF(60, 21.5), 2.4, 2.4);
        p.setBrush(jewel);
        p.drawEllipse(QPointF(53.2, 22), 1.4, 1.4);
        p.drawEllipse(QPointF(66.8, 22), 1.4, 1.4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(60, 12.5), 1.3, 1.3);
    } else {
        // Cap with a brim and a feather.
        QPainterPath feather;
        // For rank 10 the feather is drawn first, so the cap and brim cover its quill end.
        feather.moveTo(66, 19);
        feather.cubicTo(72, 9, 82, 8, 87, 12);
        feather.cubicTo(80, 13, 74, 17, 68, 23);
        feather.closeSubpath();
        p.setPen(inkPen(0.7));
        p.setBrush(Qt::white);
        p.drawPath(feather);
        p.setPen(QPen(pal.second, 0.8));
        p.drawLine(QPointF(69, 20), QPointF(84, 11.5));
        QPainterPath cap;
        cap.moveTo(47, 27);
        cap.cubicTo(46, 12, 74, 12, 73, 27);
        cap.closeSubpath();
        cloth(p, cap, pal.main, pal.main == kBlack ? QColor(90, 90, 110) : QColor(255, 120, 110),
              Weave::Dots);
        p.setPen(inkPen(0.8));
        p.setBrush(pal.trim);
        p.drawRoundedRect(QRectF(45, 23.5, 30, 4.5), 2, 2);
    }
}

void sword(QPainter& p) {
    // The sword stands at x 38, with its tip at y 10, cross-guard at 65 and pommel at 78.5.
    // courtHalf draws it before hair and robe so the figure covers most of the blade, and the left
    // hand at (38, 73) lands on the grip.
    const double x = 38;
    p.setPen(inkPen(0.8));
    p.setBrush(kSteel);
    p.drawPolygon(QPolygonF{{x - 2, 66}, {x - 2, 15}, {x, 10}, {x + 2, 15}, {x + 2, 66}});
    p.setPen(QPen(QColor(150, 156, 170), 0.6));
    p.drawLine(QPointF(x, 16), QPointF(x, 64));
    p.setPen(inkPen(0.8));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(x - 7.5, 65, 15, 3.2), 1.6, 1.6);
    p.drawRect(QRectF(x - 1.4, 68, 2.8, 9));
    p.drawEllipse(QPointF(x, 78.5), 2, 2);
}

void flower(QPainter& p, const Palette& pal) {
    p.setPen(QPen(QColor(30, 110, 40), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem;
    // The stem starts at (72, 73), just by the right hand at (72, 74) placed in courtHalf, and
    // rises to the bloom at (80, 44).
    stem.moveTo(72, 73);
    stem.cubicTo(74, 64, 78, 56, 80, 46);
    p.drawPath(stem);
    p.setPen(inkPen(0.6));
    p.setBrush(QColor(44, 140, 56));
    p.save();
    p.translate(77, 58);
    p.rotate(-30);
    p.drawEllipse(QPointF(-3, 0), 3.4, 1.5);
    p.restore();
    // Black suits get a red bloom, since a black one would not read as a flower.
    const QColor bloom = pal.main == kBlack ? kRed : pal.main;
    for (int i = 0; i < 6; ++i) {
        // Six petals sit 60° apart at radius 3.6 around (80, 44). The sine is subtracted because
        // the card's y axis points down. Alternate petals are lightened.
        const double a = qDegreesToRadians(90.0 + i * 60.0);
        p.setBrush(i % 2 ? lighten(bloom, 0.25) : bloom);
        p.drawEllipse(QPointF(80 + 3.6 * std::cos(a), 44 - 3.6 * std::sin(a)), 2.8, 2.8);
    }
    p.setBrush(kGold);
    p.drawEllipse(QPointF(80, 44), 2.3, 2.3);
}

void halberd(QPainter& p) {
    // The shaft stands at x 81 from y 20 to 100, past the diagonal cut. The hand in courtHalf is
    // placed on it at (81, 69).
    const double x = 81;
    p.setPen(inkPen(0.8));
    p.setBrush(QColor(150, 95, 45));
    p.drawRect(QRectF(x - 1.2, 20, 2.4, 80));
    QPainterPath axe;
    axe.moveTo(x + 1.2, 21);
    axe.cubicTo(88, 19, 92.5, 24, 92.5, 31);
    axe.cubicTo(90, 29, 87.5, 29, x + 1.2, 30);
    axe.closeSubpath();
    p.setBrush(kSteel);
    p.drawPath(axe);
    p.drawPolygon(QPolygonF{{x - 1.2, 21}, {x - 5, 24}, {x - 1.2, 27}});
    p.drawPolygon(QPolygonF{{x - 1.4, 20.5}, {x, 10}, {x + 1.4, 20.5}});
    p.setBrush(kGold);
    p.drawRect(QRectF(x - 1.8, 30, 3.6, 2.2));
}

void courtHalf(QPainter& p, int suit, int rank) {
    const Palette pal = paletteFor(suit);
    QPainterPath clip;
    // The clip keeps the part of the frame above a line from (left, 90) to (right, 74). That line
    // passes through the frame's centre (60, 82), so a half turn about that centre maps the line
    // onto itself.
    clip.addPolygon(QPolygonF{{kFrame.left(), kFrame.top()},
                              {kFrame.right(), kFrame.top()},
                              {kFrame.right(), 74},
                              {kFrame.left(), 90}});
    clip.closeSubpath();
    p.save();
    p.setClipPath(clip);

    // Cream ground so the white parts stand out from the card.
    p.fillRect(kFrame, QColor(255, 249, 228));

    p.save();
    // Mirroring maps x to kCardW - x for everything up to the inner restore, including the item
    // and arm positions. The suit sign is placed after that restore, in unmirrored coordinates.
    if (suit == Diamonds || suit == Spades) {
        // Face the other way for variety.
        p.translate(kCardW, 0);
        p.scale(-1, 1);
    }
    // The sword goes first of all so that hair, robe and head cover most of it.
    if (rank == 12)
        sword(p);
    hair(p, rank);
    robe(p, pal, rank);
    collar(p, pal, rank);
    head(p, rank);
    headwear(p, pal, rank);
    if (rank == 12) {
        arm(p, pal, -1, QPointF(38, 73));
        arm(p, pal, 1, QPointF(69, 75));
    } else if (rank == 11) {
        flower(p, pal);
        arm(p, pal, 1, QPointF(72, 74));
    } else {
        halberd(p);
        arm(p, pal, 1, QPointF(81, 69));
    }
    p.restore();

    // Small suit sign on the side away from the held item.
    const bool mirrored = suit == Diamonds || suit == Spades;
    // Unmirrored, rank 12's sword is on the left and the other ranks' items are on the right;
    // mirroring swaps that, which comparing the two bools captures. For example, Diamonds rank 11
    // is mirrored with its flower on the left, so itemOnRight is false and the sign goes at
    // kFrame.right() - 6.5 = 89.
    const bool itemOnRight = (rank != 12) != mirrored;
    drawSuit(p, suit, itemOnRight ? kFrame.left() + 6.5 : kFrame.right() - 6.5, kFrame.top() + 7.5,
             8, 9);
    p.restore();
}

} // namespace

void drawCourt(QPainter& p, int suit, int rank) {
    courtHalf(p, suit, rank);
    // The second half is the same drawing turned 180° about (kCardW/2, kCardH/2). Its clip is set
    // inside courtHalf in the turned coordinates, so it keeps only what lies on the other side of
    // the diagonal.
    p.save();
    p.translate(kCardW, kCardH);
    p.rotate(180);
    courtHalf(p, suit, rank);
    p.restore();

    // The divider and frame are stroked after both halves and outside their clips, so they cover
    // the seam. Black suits use ink, the others blue.
    p.setPen(QPen(suitColor(suit) == kBlack ? kInk : kBlue, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(kFrame.left(), 90), QPointF(kFrame.right(), 74));
    p.drawRect(kFrame);
}

void drawAceOfSpades(QPainter& p) {
    const QPointF c(kCardW / 2.0, kCardH / 2.0);

    // Laurel branches rising from below the foot around the spade; the
    // right one is the left one mirrored.
    const double rx = 35, ry = 54;
    // Branch points lie on an ellipse 35 wide and 54 high, centred 4 below the card centre. With y
    // pointing down, 90° is straight below that centre and 180° straight left, so degrees 100 to
    // 228 climb the left side from the bottom to the upper left.
    const QPointF wc(c.x(), c.y() + 4);
    auto onBranch = [&](double deg) {
        const double a = qDegreesToRadians(deg);
        return QPointF(wc.x() + rx * std::cos(a), wc.y() + ry * std::sin(a));
    };
    for (int side = 0; side < 2; ++side) {
        p.save();
        // The second pass mirrors about x = kCardW/2, which is also the ellipse's centre line, so
        // the right branch matches the left.
        if (side) {
            p.translate(kCardW, 0);
            p.scale(-1, 1);
        }
        QPainterPath stem;
        stem.moveTo(onBranch(100));
        for (double deg = 103; deg <= 228; deg += 3)
            stem.lineTo(onBranch(deg));
        p.setPen(QPen(kBlack, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        // Leaf pairs every 10.5° from 112° give eleven positions, the last at 217°.
        for (double deg = 112; deg <= 226; deg += 10.5) {
            // The derivative of (rx·cos a, ry·sin a) is (-rx·sin a, ry·cos a), which points the
            // way the angle grows, towards the branch tip. atan2 of it gives the heading for
            // rotate.
            const double a = qDegreesToRadians(deg);
            // Along the branch, towards its tip.
            const double heading =
                qRadiansToDegrees(std::atan2(ry * std::cos(a), -rx * std::sin(a)));
            for (int leaf = -1; leaf <= 1; leaf += 2) {
                p.save();
                p.translate(onBranch(deg));
                p.rotate(heading + leaf * 40);
                // Each leaf ellipse is centred 3.4 along its own axis, so it starts at the branch
                // and points 40° off the heading on either side.
                p.drawEllipse(QPointF(3.4, 0), 3.4, 1.3);
                p.restore();
            }
        }
        // The berry sits at 230°, just past the last stem point at 226°.
        p.drawEllipse(onBranch(230), 1.6, 1.6);
        p.restore();
    }
    // A bow where the branches cross.
    p.setPen(QPen(kBlack, 1.1));
    p.setBrush(Qt::NoBrush);
    // The bow sits one unit above where both branches start at 100°, which is about 6 units either
    // side of the centre line.
    const QPointF knot(c.x(), onBranch(100).y() - 1);
    p.drawEllipse(knot + QPointF(-4, 0), 3.6, 2.2);
    p.drawEllipse(knot + QPointF(4, 0), 3.6, 2.2);
    p.setBrush(kBlack);
    p.drawEllipse(knot, 1.4, 1.4);

    drawSuit(p, Spades, c.x(), c.y() - 2, 56, 66);

    // White inlay: the outline of a smaller blade and a rosette in its heart.
    p.save();
    p.translate(c.x(), c.y() - 6.5);
    p.scale(42, 46);
    // The pen width is given in the scaled frame, so dividing by about the scale keeps the stroke
    // near 1.2 units wide on the card.
    p.setPen(QPen(Qt::white, 1.2 / 44.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spadeBlade());
    p.restore();

    const QPointF r(c.x(), c.y() - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Eight petals, one every 45°, run from radius 2 to 9 around (c.x, c.y - 2). The white disc
    // and black dot drawn after them cap the centre.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(r);
        p.rotate(i * 45.0);
        QPainterPath petal;
        petal.moveTo(0, -2);
        petal.cubicTo(2.6, -4.5, 1.6, -8, 0, -9);
        petal.cubicTo(-1.6, -8, -2.6, -4.5, 0, -2);
        p.drawPath(petal);
        p.restore();
    }
    p.drawEllipse(r, 2.4, 2.4);
    p.setBrush(kBlack);
    p.drawEllipse(r, 1.1, 1.1);
    // Curls either side of the foot.
    p.setPen(QPen(Qt::white, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath curl;
        // Each curl starts at the middle of the foot, 17 below the centre, and sweeps out to 9
        // either side at 29 below.
        curl.moveTo(c.x(), c.y() + 17);
        curl.cubicTo(c.x() + side * 1, c.y() + 23, c.x() + side * 6, c.y() + 27, c.x() + side * 9,
                     c.y() + 29);
        p.drawPath(curl);
    }
}

} // namespace draw
