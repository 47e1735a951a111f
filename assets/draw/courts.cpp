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

// Frame of the court picture; the corner indexes sit left and right of it.
const QRectF kFrame(24.5, 8.5, 71, 147);

struct Palette {
    QColor main;    // the suit's own colour
    QColor second;
    QColor trim;
};

Palette paletteFor(int suit)
{
    switch (suit) {
    case Hearts: return {kRed, kBlue, kGold};
    case Diamonds: return {kRed, kGold, kBlue};
    case Clubs: return {kBlack, kBlue, kGold};
    default: return {kBlack, kRed, kGold};
    }
}

QPen inkPen(double w = 0.9)
{
    return QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void robe(QPainter& p, const Palette& pal, int rank)
{
    // Shoulders widen from the neck to the frame; the cut-off at the
    // diagonal comes from the clip.
    QPainterPath body;
    body.moveTo(53, 47);
    body.cubicTo(44, 50, 32, 52, 27, 62);
    body.lineTo(27, 96);
    body.lineTo(93, 96);
    body.lineTo(93, 62);
    body.cubicTo(88, 52, 76, 50, 67, 47);
    body.closeSubpath();
    p.setPen(inkPen());
    p.setBrush(pal.main);
    p.drawPath(body);

    // Centre panel with a zig-zag band, the classic court-card weave.
    QPainterPath panel;
    panel.moveTo(52, 52);
    panel.lineTo(68, 52);
    panel.lineTo(71, 96);
    panel.lineTo(49, 96);
    panel.closeSubpath();
    p.setBrush(pal.trim);
    p.drawPath(panel);
    p.save();
    p.setClipPath(panel, Qt::IntersectClip);
    p.setPen(QPen(pal.main, 1.6));
    for (double y = 56; y < 96; y += 7) {
        QPolygonF zig;
        for (int i = 0; i <= 8; ++i)
            zig << QPointF(48 + i * 3, y + ((i % 2) ? 2.5 : 0));
        p.drawPolyline(zig);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(pal.second);
    for (double y = 59.5; y < 96; y += 7)
        p.drawEllipse(QPointF(60, y), 1.4, 1.4);
    p.restore();

    // Side panels in the second colour with dots.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath sp;
        const double x0 = 60 + side * 13.5;
        sp.moveTo(x0, 58);
        sp.lineTo(x0 + side * 12, 60);
        sp.lineTo(x0 + side * 13, 96);
        sp.lineTo(x0 + side * 2, 96);
        sp.closeSubpath();
        p.setPen(inkPen(0.7));
        p.setBrush(pal.second);
        p.drawPath(sp);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (double y = 64; y < 96; y += 6)
            for (double dx = 3; dx < 12; dx += 4.5)
                p.drawEllipse(QPointF(x0 + side * (dx + (y - 60) / 30), y), 0.9, 0.9);
    }

    // Collar: ermine for the king, lace for the queen, plain for the jack.
    QPainterPath collar;
    collar.moveTo(47, 49);
    collar.cubicTo(52, 56, 68, 56, 73, 49);
    collar.lineTo(70, 46);
    collar.cubicTo(65, 51, 55, 51, 50, 46);
    collar.closeSubpath();
    p.setPen(inkPen(0.7));
    p.setBrush(rank == 11 ? pal.trim : Qt::white);
    p.drawPath(collar);
    if (rank == 12) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(51.5 + i * 4.2, 50.5 + (i == 0 || i == 4 ? -1 : 0.8)), 0.7, 0.7);
    }
}

void head(QPainter& p, const Palette& pal, int rank)
{
    const QPointF c(60, 36);
    // Hair behind the face.
    p.setPen(inkPen(0.7));
    if (rank == 11) {
        QPainterPath hair;
        hair.moveTo(49, 28);
        hair.cubicTo(45, 40, 46, 50, 43, 55);
        hair.lineTo(77, 55);
        hair.cubicTo(74, 50, 75, 40, 71, 28);
        hair.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(hair);
    } else {
        p.setBrush(rank == 12 ? QColor(120, 70, 30) : kGold);
        p.drawEllipse(QPointF(50.5, 38), 3.5, 7);
        p.drawEllipse(QPointF(69.5, 38), 3.5, 7);
    }

    p.setBrush(kSkin);
    p.drawEllipse(c, 9.5, 11);

    // Beard for the king.
    if (rank == 12) {
        QPainterPath beard;
        beard.moveTo(51, 38);
        beard.cubicTo(52, 50, 57, 52, 60, 53);
        beard.cubicTo(63, 52, 68, 50, 69, 38);
        beard.cubicTo(66, 43, 54, 43, 51, 38);
        p.setBrush(QColor(120, 70, 30));
        p.drawPath(beard);
        p.setPen(QPen(QColor(70, 40, 15), 0.6));
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(60 + i * 2.5, 44), QPointF(60 + i * 2.2, 49));
        p.setPen(inkPen(0.7));
    }

    // Eyes, brows, nose and mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(56.3, 35), 1.0, 1.0);
    p.drawEllipse(QPointF(63.7, 35), 1.0, 1.0);
    p.setPen(inkPen(0.7));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(54.3, 32.4), QPointF(58, 32));
    p.drawLine(QPointF(62, 32), QPointF(65.7, 32.4));
    p.drawPolyline(QPolygonF{{60, 35.5}, {59, 39.5}, {60.8, 39.8}});
    if (rank == 12) {
        p.drawLine(QPointF(56.5, 42), QPointF(63.5, 42));
    } else {
        p.setPen(QPen(pal.main == kBlack ? kRed : pal.main, 1.0));
        p.drawLine(QPointF(58, 42.5), QPointF(62, 42.5));
    }
    if (rank == 11) {
        // A touch of colour on the cheeks.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 170, 160));
        p.drawEllipse(QPointF(54.5, 39), 1.6, 1.2);
        p.drawEllipse(QPointF(65.5, 39), 1.6, 1.2);
    }
}

void headwear(QPainter& p, const Palette& pal, int rank)
{
    p.setPen(inkPen(0.8));
    if (rank == 12) {
        // Crown with five points and jewels.
        QPolygonF crown{{49.5, 27}, {49, 15}, {53.5, 21}, {56.5, 12}, {60, 20},
                        {63.5, 12}, {66.5, 21}, {71, 15}, {70.5, 27}};
        p.setBrush(kGold);
        p.drawPolygon(crown);
        p.setBrush(pal.main);
        p.drawRect(QRectF(49.5, 23.5, 21, 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(pal.second == kGold ? kBlue : pal.second);
        for (double x : {53.0, 60.0, 67.0})
            p.drawEllipse(QPointF(x, 25.2), 1.2, 1.2);
        p.setBrush(Qt::white);
        for (QPointF tip : {QPointF(49, 15), QPointF(56.5, 12), QPointF(63.5, 12), QPointF(71, 15)})
            p.drawEllipse(tip, 1.3, 1.3);
    } else if (rank == 11) {
        // Lower crown with rounded tops.
        QPainterPath crown;
        crown.moveTo(50, 28);
        crown.lineTo(50.5, 20);
        crown.quadTo(53, 16, 55.5, 20);
        crown.quadTo(60, 14, 64.5, 20);
        crown.quadTo(67, 16, 69.5, 20);
        crown.lineTo(70, 28);
        crown.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.main);
        p.drawEllipse(QPointF(60, 24), 2.2, 2.2);
        p.setBrush(pal.second == kGold ? kBlue : pal.second);
        p.drawEllipse(QPointF(53.5, 24.5), 1.3, 1.3);
        p.drawEllipse(QPointF(66.5, 24.5), 1.3, 1.3);
    } else {
        // Cap with a brim and a feather.
        QPainterPath feather;
        feather.moveTo(66, 21);
        feather.cubicTo(74, 12, 82, 12, 86, 16);
        feather.cubicTo(80, 16, 74, 19, 68, 24);
        feather.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(feather);
        QPainterPath cap;
        cap.moveTo(48, 28);
        cap.cubicTo(48, 16, 72, 16, 72, 28);
        cap.closeSubpath();
        p.setBrush(pal.main);
        p.drawPath(cap);
        p.setBrush(pal.trim);
        p.drawRoundedRect(QRectF(46.5, 25, 27, 4), 2, 2);
    }
}

void heldItem(QPainter& p, const Palette& pal, int rank)
{
    p.setPen(inkPen(0.8));
    if (rank == 12) {
        // Sword raised behind the shoulder.
        QPolygonF blade{{33, 66}, {33, 20}, {35, 15}, {37, 20}, {37, 66}};
        p.setBrush(kSteel);
        p.drawPolygon(blade);
        p.drawLine(QPointF(35, 22), QPointF(35, 64));
        p.setBrush(kGold);
        p.drawRoundedRect(QRectF(28, 65, 14, 3), 1.5, 1.5);
        p.drawRect(QRectF(33.5, 68, 3, 7));
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(35, 72), 3.6, 3.2);
    } else if (rank == 11) {
        // A flower held up near the shoulder.
        p.setPen(QPen(QColor(30, 110, 40), 1.2));
        p.drawLine(QPointF(80, 70), QPointF(82, 46));
        p.setPen(inkPen(0.6));
        p.setBrush(QColor(40, 140, 50));
        p.drawEllipse(QPointF(79, 56), 3, 1.4);
        for (int i = 0; i < 5; ++i) {
            const double a = qDegreesToRadians(90.0 + i * 72.0);
            p.setBrush(pal.main == kBlack ? kRed : pal.main);
            p.drawEllipse(QPointF(82 + 3.4 * std::cos(a), 43 - 3.4 * std::sin(a)), 2.8, 2.8);
        }
        p.setBrush(kGold);
        p.drawEllipse(QPointF(82, 43), 2.2, 2.2);
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(80, 71), 3.6, 3.2);
    } else {
        // Halberd: staff, axe head and spike.
        p.setBrush(QColor(150, 95, 45));
        p.drawRect(QRectF(82, 22, 2.4, 70));
        QPainterPath axe;
        axe.moveTo(84.4, 24);
        axe.cubicTo(90, 22, 92, 28, 91.5, 33);
        axe.cubicTo(89, 31, 87, 31, 84.4, 32);
        axe.closeSubpath();
        p.setBrush(kSteel);
        p.drawPath(axe);
        p.drawPolygon(QPolygonF{{82, 22}, {83.2, 13}, {84.4, 22}});
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(83.2, 70), 3.6, 3.2);
    }
}

void courtHalf(QPainter& p, int suit, int rank)
{
    const Palette pal = paletteFor(suit);
    QPainterPath clip;
    clip.addPolygon(QPolygonF{{kFrame.left(), kFrame.top()},
                              {kFrame.right(), kFrame.top()},
                              {kFrame.right(), 74},
                              {kFrame.left(), 90}});
    clip.closeSubpath();
    p.save();
    p.setClipPath(clip);

    // Cream background so the white parts stand out from the card.
    p.fillRect(kFrame, QColor(255, 250, 232));

    p.save();
    if (suit == Diamonds || suit == Spades) {
        // Face the other way for variety.
        p.translate(kCardW, 0);
        p.scale(-1, 1);
    }
    if (rank == 12)
        heldItem(p, pal, rank);  // behind the body
    robe(p, pal, rank);
    head(p, pal, rank);
    headwear(p, pal, rank);
    if (rank != 12)
        heldItem(p, pal, rank);
    p.restore();

    drawSuit(p, suit, kFrame.left() + 7, kFrame.top() + 8, 9, 10);
    p.restore();
}

} // namespace

void drawCourt(QPainter& p, int suit, int rank)
{
    courtHalf(p, suit, rank);
    p.save();
    p.translate(kCardW, kCardH);
    p.rotate(180);
    courtHalf(p, suit, rank);
    p.restore();

    p.setPen(QPen(suitColor(suit) == kBlack ? kInk : kBlue, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(kFrame.left(), 90), QPointF(kFrame.right(), 74));
    p.drawRect(kFrame);
}

void drawAceOfSpades(QPainter& p)
{
    const QPointF c(kCardW / 2.0, kCardH / 2.0);

    // Scrolls curling out from the foot.
    p.setPen(QPen(kBlack, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath s;
        s.moveTo(c.x() + side * 10, c.y() + 34);
        s.cubicTo(c.x() + side * 26, c.y() + 38, c.x() + side * 40, c.y() + 28,
                  c.x() + side * 36, c.y() + 16);
        s.cubicTo(c.x() + side * 33, c.y() + 8, c.x() + side * 25, c.y() + 12,
                  c.x() + side * 28, c.y() + 18);
        p.drawPath(s);
        QPainterPath t;
        t.moveTo(c.x() + side * 8, c.y() + 38);
        t.cubicTo(c.x() + side * 22, c.y() + 46, c.x() + side * 34, c.y() + 44,
                  c.x() + side * 38, c.y() + 36);
        p.drawPath(t);
        p.setBrush(kBlack);
        p.drawEllipse(QPointF(c.x() + side * 38.5, c.y() + 35), 1.8, 1.8);
        p.setBrush(Qt::NoBrush);
    }
    // Dots crowning the tip.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    for (int i = -2; i <= 2; ++i) {
        const double a = qDegreesToRadians(90.0 + i * 24.0);
        p.drawEllipse(QPointF(c.x() + 44 * std::cos(a), c.y() - 6 - 44 * std::sin(a)),
                      i == 0 ? 2.0 : 1.4, i == 0 ? 2.0 : 1.4);
    }

    drawSuit(p, Spades, c.x(), c.y(), 62, 72);

    // White inlay: a smaller outline and a rosette in the heart of the spade.
    p.save();
    p.translate(c.x(), c.y() - 4);
    p.scale(46, 50);
    p.setPen(QPen(Qt::white, 1.3 / 48.0));
    p.setBrush(Qt::NoBrush);
    QTransform t;
    t.translate(0, -0.115);
    t.scale(1.0, -0.77);
    // Only the blade of the inner spade, not its foot.
    QPainterPath inner;
    inner.moveTo(0, 0.5);
    inner.cubicTo(-0.14, 0.3, -0.5, 0.1, -0.5, -0.2);
    inner.cubicTo(-0.5, -0.39, -0.38, -0.5, -0.25, -0.5);
    inner.cubicTo(-0.11, -0.5, -0.02, -0.41, 0, -0.3);
    inner.cubicTo(0.02, -0.41, 0.11, -0.5, 0.25, -0.5);
    inner.cubicTo(0.38, -0.5, 0.5, -0.39, 0.5, -0.2);
    inner.cubicTo(0.5, 0.1, 0.14, 0.3, 0, 0.5);
    p.drawPath(t.map(inner));
    p.restore();

    const QPointF r(c.x(), c.y() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(r);
        p.rotate(i * 45.0);
        p.drawEllipse(QPointF(0, -6), 1.8, 3.6);
        p.restore();
    }
    p.drawEllipse(r, 2.6, 2.6);
    p.setBrush(kBlack);
    p.drawEllipse(r, 1.2, 1.2);
}

} // namespace draw
