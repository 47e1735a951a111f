/*
 * Builds one card face from an index of 13 * suit + rank. The ace gets one large sign, or
 * drawAceOfSpades for spades. Ranks 1 to 9 get pips, and the rest go to drawCourt. pipLayout gives
 * each pip a column and a 0..1 row, and drawPips turns these into pixel centres. cornerIndex
 * paints rank and suit once. drawFace pastes that image top left and, turned 180 degrees, bottom
 * right, then finishCard trims the corners.
 */
#include "paint.h"

#include <QPainter>

#include <utility>
#include <vector>

namespace draw {

namespace {

// Corner index box, 20 by 40 px, inset 2 px from the side and 4 px from the top or bottom edge.
constexpr int kIndexW = 20;
constexpr int kIndexH = 40;
constexpr int kIndexX = 2;
constexpr int kIndexY = 4;

const char* const kRankText[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};

// Rank and suit drawn once and pasted upright and turned, so both corners
// match pixel for pixel and the text keeps its hinting.
QImage cornerIndex(int suit, int rank) {
    QImage img(kIndexW, kIndexH, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = rankFont(17);
    // Index 9 is the two-character "10", so its letters are drawn 2 px closer together.
    if (rank == 9)
        f.setLetterSpacing(QFont::AbsoluteSpacing, -2);
    p.setFont(f);
    p.setPen(suitColor(suit));
    p.drawText(QRect(0, 0, kIndexW, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromLatin1(kRankText[rank]));
    drawSuit(p, suit, kIndexW / 2.0, 28.5, 13, 14);
    return img;
}

// Pip centres for two to ten: column -1/0/1 and a row from 0 (top) to 1.
std::vector<std::pair<int, double>> pipLayout(int count) {
    using L = std::vector<std::pair<int, double>>;
    const L six = {{-1, 0}, {-1, 0.5}, {-1, 1}, {1, 0}, {1, 0.5}, {1, 1}};
    const L eightSides = {{-1, 0}, {-1, 1 / 3.0}, {-1, 2 / 3.0}, {-1, 1},
                          {1, 0},  {1, 1 / 3.0},  {1, 2 / 3.0},  {1, 1}};
    // base is taken by value, so six and eightSides stay unchanged from case to case.
    auto plus = [](L base, const L& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    switch (count) {
    case 2:
        return {{0, 0}, {0, 1}};
    case 3:
        return {{0, 0}, {0, 0.5}, {0, 1}};
    case 4:
        return {{-1, 0}, {-1, 1}, {1, 0}, {1, 1}};
    case 5:
        return {{-1, 0}, {-1, 1}, {1, 0}, {1, 1}, {0, 0.5}};
    case 6:
        return six;
    case 7:
        return plus(six, {{0, 0.25}});
    case 8:
        return plus(six, {{0, 0.25}, {0, 0.75}});
    case 9:
        return plus(eightSides, {{0, 0.5}});
    case 10:
        return plus(eightSides, {{0, 1 / 6.0}, {0, 5 / 6.0}});
    }
    // Counts outside 2 to 10 draw no pips.
    return {};
}

void drawPips(QPainter& p, int suit, int count) {
    constexpr double colX[3] = {38, 60, 82};
    constexpr double top = 25, bottom = 139;
    const double w = suit == Diamonds ? 19 : 17;
    const double h = 19;
    for (auto [col, row] : pipLayout(count)) {
        // Row maps linearly between 25 and 139, e.g. row 0.5 gives 25 + 114 * 0.5 = 82. Column -1,
        // 0 or 1 picks x 38, 60 or 82 through col + 1.
        const double y = top + (bottom - top) * row;
        // Real cards turn the pips of the lower half; the centre one stays upright.
        drawSuit(p, suit, colX[col + 1], y, w, h, row > 0.5);
    }
}

} // namespace

QImage drawFace(int index) {
    // For example, index 27 gives suit 2 (Clubs) and rank 1, which drawPips shows as two pips.
    const int suit = index / 13;
    const int rank = index % 13;
    QImage card = newCard();
    {
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        if (rank == 0) {
            if (suit == Spades)
                drawAceOfSpades(p);
            else
                drawSuit(p, suit, kCardW / 2.0, kCardH / 2.0, suit == Diamonds ? 44 : 40, 44);
        } else if (rank <= 9) {
            drawPips(p, suit, rank + 1);
        } else {
            drawCourt(p, suit, rank);
        }
        const QImage idx = cornerIndex(suit, rank);
        p.drawImage(kIndexX, kIndexY, idx);
        // The turned copy lands at x = 120 - 2 - 20 = 98 and y = 164 - 4 - 40 = 120, the same
        // inset as the top-left copy.
        p.drawImage(kCardW - kIndexX - kIndexW, kCardH - kIndexY - kIndexH,
                    idx.mirrored(true, true));
    }
    return finishCard(card);
}

} // namespace draw
