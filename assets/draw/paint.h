#pragma once

#include "table/colours.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <vector>

namespace draw {

constexpr int kCardW = 120;
constexpr int kCardH = 164;

enum Suit { Hearts, Diamonds, Clubs, Spades };

inline bool isRed(int suit) {
    return suit == Hearts || suit == Diamonds;
}

inline const QColor kRed{206, 14, 26};
inline const QColor kBlack{16, 16, 20};
inline const QColor kEdge{40, 40, 44};

inline QColor suitColor(int suit) {
    return isRed(suit) ? kRed : kBlack;
}

// Suit shapes fill the box [-0.5, 0.5] x [-0.5, 0.5].
QPainterPath suitPath(int suit);
// The spade without its stem, in the same box.
QPainterPath spadeBlade();

// Fills a suit sign of the given box size centred at (cx, cy);
// upsideDown turns it 180 degrees like the lower pips of a real card.
void drawSuit(class QPainter& p, int suit, double cx, double cy, double w, double h,
              bool upsideDown = false, const QColor& color = QColor());

QImage newCard(const QColor& fill = Qt::white);

// Cuts the rounded corners to table green and draws the card's edge.
// Must run after all other drawing.
QImage finishCard(const QImage& art, const QColor& edge = kEdge);

// Mixes c towards white by t (0 = unchanged, 1 = white).
QColor lighten(const QColor& c, double t);
QColor mix(const QColor& a, const QColor& b, double t);

QFont rankFont(int pixelSize);

// Small deterministic generator so repeated runs give identical files.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return (next() >> 8) / double(1u << 24); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t state_;
};

QImage drawFace(int index); // 13 * suit + rank
void drawCourt(QPainter& p, int suit, int rank);
void drawAceOfSpades(QPainter& p);
QImage drawBack(int number); // 1..5
QImage drawMiniBack();

struct Icon {
    QString name;
    QImage big;   // 32 x 32, ARGB
    QImage small; // 16 x 16, ARGB
};
std::vector<Icon> drawIcons();
// The classic icon look: 16 colours and a transparency mask, ready to be saved as a PNG.
QImage quantizeIcon(const QImage& image);

} // namespace draw
