// Checks the drawn artwork the game loads from resources.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// The colour that only the pixels outside each card's rounded corners may have.
constexpr QRgb kTableGreen = qRgb(0, 128, 0);

// A two-digit, zero-padded index: 7 gives ":/face_07.png", 51 gives ":/face_51.png".
QString facePath(int i) {
    return QStringLiteral(":/face_%1.png").arg(i, 2, 10, QLatin1Char('0'));
}

// 52 faces followed by backs 1 to 5: 57 paths.
std::vector<QString> cardPaths() {
    std::vector<QString> paths;
    for (int i = 0; i < 52; ++i)
        paths.push_back(facePath(i));
    for (int b = 1; b <= 5; ++b)
        paths.push_back(QStringLiteral(":/back_%1.png").arg(b));
    return paths;
}

// EXPECT rather than ASSERT, so a missing image records a failure and the test goes on with a null
// image; RGB32 makes every pixel comparison independent of the stored format.
QImage load(const QString& path) {
    QImage img(path);
    EXPECT_FALSE(img.isNull()) << qPrintable(path);
    return img.convertToFormat(QImage::Format_RGB32);
}

// Compares the colour bytes only and ignores the alpha byte.
bool same(QRgb a, QRgb b) {
    return (a & 0xffffff) == (b & 0xffffff);
}

// Table pixels in the first rows of each corner, counted from the side edge.
constexpr int kCut[5] = {5, 3, 2, 1, 1};

// Folds every pixel onto its nearest corner. For example, y = 0 and x = 4 give row 0 and col 4 <
// 5, so the pixel is outside the corner; x = 5 is on the card.
bool outsideRoundedCorner(int x, int y, int w, int h) {
    const int row = std::min(y, h - 1 - y);
    const int col = std::min(x, w - 1 - x);
    return row < 5 && col < kCut[row];
}

int gray(QRgb c) {
    return qGray(c);
}

TEST(CardImages, SizeAndNoAlpha) {
    for (const QString& path : cardPaths()) {
        const QImage img(path);
        ASSERT_FALSE(img.isNull()) << qPrintable(path);
        EXPECT_EQ(img.size(), QSize(120, 164)) << qPrintable(path);
        EXPECT_FALSE(img.hasAlphaChannel()) << qPrintable(path);
    }
}

TEST(CardImages, OnlyTheRoundedCornersAreTableGreen) {
    for (const QString& path : cardPaths()) {
        const QImage img = load(path);
        const int w = img.width(), h = img.height();
        int greens = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool green = same(img.pixel(x, y), kTableGreen);
                greens += green;
                // Any mismatch, in either direction, reports once and jumps out of both loops to
                // the next image.
                if (green != outsideRoundedCorner(x, y, w, h)) {
                    ADD_FAILURE() << qPrintable(path) << " pixel " << x << "," << y
                                  << (green ? " is" : " is not") << " table green";
                    goto nextImage;
                }
            }
        // Each corner cuts 5 + 3 + 2 + 1 + 1 = 12 pixels, and four corners give 48.
        EXPECT_EQ(greens, 48) << qPrintable(path);
    nextImage:;
    }
}

TEST(CardImages, DarkEdgeRightInsideTheCorners) {
    for (const QString& path : cardPaths()) {
        const QImage img = load(path);
        const int w = img.width(), h = img.height();
        for (int r = 0; r < 5; ++r) {
            // The first pixel past the cut on each of the five rows, in all four corners, must be
            // dark (gray below 110).
            const int x = kCut[r];
            for (QPoint p : {QPoint(x, r), QPoint(w - 1 - x, r), QPoint(x, h - 1 - r),
                             QPoint(w - 1 - x, h - 1 - r)})
                EXPECT_LT(gray(img.pixel(p)), 110)
                    << qPrintable(path) << " at " << p.x() << "," << p.y();
        }
    }
}

// Hashes the converted pixel bytes; identical faces collapse in the set, leaving fewer than 52.
TEST(Faces, AllDifferent) {
    std::set<QByteArray> hashes;
    for (int i = 0; i < 52; ++i) {
        const QImage img = load(facePath(i));
        hashes.insert(QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()),
            QCryptographicHash::Sha1));
    }
    EXPECT_EQ(hashes.size(), 52u);
}

// Index area next to the top-left corner: the rank and the small suit sign.
const QRect kIndex(3, 4, 19, 40);

TEST(Faces, IndexColourFollowsSuit) {
    for (int i = 0; i < 52; ++i) {
        // Faces 0 to 25 must have red indexes, faces 26 to 51 black ones.
        const bool redSuit = i / 13 < 2; // hearts and diamonds come first
        const QImage img = load(facePath(i));
        int red = 0, dark = 0;
        for (int y = kIndex.top(); y <= kIndex.bottom(); ++y)
            for (int x = kIndex.left(); x <= kIndex.right(); ++x) {
                const QRgb c = img.pixel(x, y);
                // Pixels that are neither strongly red nor near black, such as white or blended
                // edge pixels, count for neither.
                if (qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90)
                    ++red;
                else if (qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90)
                    ++dark;
            }
        // Beyond needing enough pixels of its own colour, an index may hold none of the other
        // colour.
        if (redSuit) {
            EXPECT_GT(red, 40) << "face " << i;
            EXPECT_EQ(dark, 0) << "face " << i;
        } else {
            EXPECT_GT(dark, 40) << "face " << i;
            EXPECT_EQ(red, 0) << "face " << i;
        }
    }
}

TEST(Faces, BottomIndexIsTopIndexTurnedAround) {
    for (int i = 0; i < 52; ++i) {
        const QImage img = load(facePath(i));
        const QImage top = img.copy(kIndex);
        // The same rectangle measured from the bottom-right corner. kIndex ends at x 21 and y 43,
        // so on a 120×164 card it starts at (98, 120). Mirroring both ways turns it through 180°.
        const QRect turned(img.width() - 1 - kIndex.right(), img.height() - 1 - kIndex.bottom(),
                           kIndex.width(), kIndex.height());
        EXPECT_EQ(img.copy(turned).mirrored(true, true), top) << "face " << i;
    }
}

TEST(MiniBack, SizeCornersAndPaleness) {
    const QImage mini(QStringLiteral(":/back_mini.png"));
    ASSERT_FALSE(mini.isNull());
    EXPECT_EQ(mini.size(), QSize(32, 44));
    EXPECT_FALSE(mini.hasAlphaChannel());
    // The small back's corners are a darker green (0, 64, 0), not the table green.
    for (QPoint p : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 43), QPoint(31, 43)})
        EXPECT_TRUE(same(mini.pixel(p), qRgb(0, 64, 0))) << p.x() << "," << p.y();

    // A lightened copy of the last back: brighter on average than the original.
    auto meanGray = [](const QImage& img) {
        double sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                sum += gray(img.pixel(x, y));
        return sum / (img.width() * img.height());
    };
    // The mean gray must exceed that of back 5 by more than 30 levels.
    EXPECT_GT(meanGray(mini), meanGray(load(QStringLiteral(":/back_5.png"))) + 30);
}

struct IconCase {
    const char* name;
    std::vector<QRgb> mustContain; // approximate colours, see near()
};

// Each channel must be within 59 of the reference.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 &&
           std::abs(qBlue(a) - qBlue(b)) < 60;
}

// Each icon comes in two sizes, in 16 colours with a transparency mask.
TEST(Icons, TwoSizesWithMaskAndColours) {
    const IconCase cases[] = {
        {"flag_us", {qRgb(190, 20, 50), qRgb(255, 255, 255), qRgb(20, 50, 110)}},
        {"flag_dk", {qRgb(200, 16, 46), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {"icon", {qRgb(225, 0, 0), qRgb(128, 128, 128)}},
    };
    for (const IconCase& c : cases) {
        for (int size : {16, 32}) {
            const QString path = QStringLiteral(":/%1_%2.png").arg(QLatin1String(c.name)).arg(size);
            SCOPED_TRACE(qPrintable(path));
            // ARGB32 turns the mask into alpha 0.
            const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(img.isNull());
            ASSERT_EQ(img.size(), QSize(size, size));
            int clear = 0;
            std::set<QRgb> colours;
            std::vector<bool> found(c.mustContain.size(), false);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb px = img.pixel(x, y);
                    if (qAlpha(px) == 0) {
                        ++clear;
                        continue;
                    }
                    // Every other pixel must be fully opaque, so the mask allows no partial
                    // transparency.
                    EXPECT_EQ(qAlpha(px), 255);
                    colours.insert(px);
                    for (size_t k = 0; k < found.size(); ++k)
                        found[k] = found[k] || near(px, c.mustContain[k]);
                }
            EXPECT_GT(clear, 0);
            // Some pixels are masked out, but fewer than three quarters of the icon.
            EXPECT_LT(clear, size * size * 3 / 4);
            // The opaque pixels may use at most 16 distinct colours.
            EXPECT_LE(colours.size(), 16u);
            for (size_t k = 0; k < found.size(); ++k)
                EXPECT_TRUE(found[k]) << "lacks colour " << k;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The images may sit in a static library, where the linker drops the
    // resource registration unless something asks for it.
    Q_INIT_RESOURCE(assets);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
