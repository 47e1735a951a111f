// Draws every card, back and icon of the game into a folder:
//   draw_assets [output-dir] [--sheet contact-sheet.png]
// Output is byte-for-byte reproducible so regenerated files only show up
// in git when the drawing really changed.

#include "paint.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>

namespace {

// Writes a PNG with fixed dots-per-metre and the strongest compression. On failure it prints the
// writer's error and returns false, which callers fold into their result.
bool savePng(const QImage& image, const QString& path) {
    QImage img = image;
    // Fixed resolution: otherwise it follows the screen and leaks into pHYs.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QImageWriter w(path, "png");
    w.setQuality(0); // Qt maps quality 0 to the strongest zlib level
    if (!w.write(img)) {
        std::fprintf(stderr, "draw_assets: %s: %s\n", qPrintable(path),
                     qPrintable(w.errorString()));
        return false;
    }
    return true;
}

bool saveBytes(const QByteArray& bytes, const QString& path) {
    QFile f(path);
    // A short write counts as a failure, just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "draw_assets: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// An icon's two sizes, as the game loads them: "flag_us_32.png" and "flag_us_16.png".
QString iconFile(const draw::Icon& icon, const QImage& image) {
    // The suffix is the image width, so the 32 px image of "flag_us" becomes "flag_us_32.png".
    return QStringLiteral("%1_%2.png").arg(icon.name).arg(image.width());
}

QByteArray resourceFile(const QStringList& names) {
    // Each file gets an alias equal to its own name under prefix "/", so face_00.png is reachable
    // as ":/face_00.png".
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& n : names)
        qrc += "    <file alias=\"" + n.toUtf8() + "\">" + n.toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}

// Everything at 1x and 2x on the table colour, for looking at by eye.
QImage contactSheet(const QList<QImage>& cards, const QImage& mini,
                    const std::vector<draw::Icon>& icons) {
    const int gap = 6;
    const int perRow = 13;
    auto blockHeight = [&](int scale) {
        // Rows round up: the 57 images main passes (52 faces, 5 backs) give (57 + 12) / 13 = 5
        // rows.
        const int rows = (int(cards.size()) + perRow - 1) / perRow;
        // Each block keeps a strip below the cards, 44 px tall at 1x, for the mini back and the
        // icons. At scale 1 that is 5 * 170 + 50 + 6 = 906 px.
        return rows * (draw::kCardH * scale + gap) + (44 + gap) * scale + gap;
    };
    // Width fits a full row at 2x, 13 * (240 + 6) + 6 = 3204 px, so the 1x block leaves empty
    // space on the right.
    const int width = perRow * (draw::kCardW * 2 + gap) + gap;
    QImage sheet(width, blockHeight(1) + blockHeight(2) + gap, QImage::Format_RGB32);
    sheet.fill(Colours::TableGreen);
    QPainter p(&sheet);
    int top = gap;
    for (int scale : {1, 2}) {
        const int cw = draw::kCardW * scale, ch = draw::kCardH * scale;
        for (int i = 0; i < cards.size(); ++i) {
            const int x = gap + (i % perRow) * (cw + gap);
            const int y = top + (i / perRow) * (ch + gap);
            p.drawImage(x, y, cards[i].scaled(cw, ch));
        }
        int y = top + ((int(cards.size()) + perRow - 1) / perRow) * (ch + gap);
        int x = gap;
        p.drawImage(x, y, mini.scaled(mini.size() * scale));
        // Skips a 32 px slot, times the scale, past the mini back before the icons start.
        x += (32 + gap) * scale;
        for (const draw::Icon& icon : icons) {
            // Masked pixels show over dark green, as in the game.
            for (const QImage& img :
                 {draw::quantizeIcon(icon.big), draw::quantizeIcon(icon.small)}) {
                const QSize s = img.size() * scale;
                p.fillRect(QRect(QPoint(x, y), s), QColor(0, 64, 0));
                p.drawImage(x, y, img.scaled(s));
                x += s.width() + gap;
            }
            x += gap * 2;
        }
        top += blockHeight(scale);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outDir = QStringLiteral(DRAW_ASSETS_DEFAULT_DIR);
    QString sheetPath;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // A --sheet with nothing after it falls through to the dash check and exits with usage
        // code 2. Any later bare argument replaces outDir, so the last one wins.
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size()) {
            sheetPath = args[++i];
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: draw_assets [output-dir] [--sheet file.png]\n");
            return 2;
        } else {
            outDir = args[i];
        }
    }
    QDir dir(outDir);
    // mkpath creates the folder and any parents, and succeeds if the folder already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "draw_assets: cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    QStringList names;
    QList<QImage> cards;
    // ok is combined with &=, so every remaining file is still written after a failure. The exit
    // code is 1 if any step failed.
    bool ok = true;
    for (int i = 0; i < 52; ++i) {
        // A two-digit, zero-padded index, e.g. 7 gives "face_07.png", in drawFace's 13 * suit +
        // rank order.
        const QString name = QStringLiteral("face_%1.png").arg(i, 2, 10, QLatin1Char('0'));
        cards << draw::drawFace(i);
        ok &= savePng(cards.last(), dir.filePath(name));
        names << name;
    }
    for (int b = 1; b <= 5; ++b) {
        const QString name = QStringLiteral("back_%1.png").arg(b);
        cards << draw::drawBack(b);
        ok &= savePng(cards.last(), dir.filePath(name));
        names << name;
    }
    // The mini back is kept out of cards and handed to the contact sheet separately.
    const QImage mini = draw::drawMiniBack();
    ok &= savePng(mini, dir.filePath(QStringLiteral("back_mini.png")));
    names << QStringLiteral("back_mini.png");

    const std::vector<draw::Icon> icons = draw::drawIcons();
    for (const draw::Icon& icon : icons) {
        for (const QImage& image : {icon.big, icon.small}) {
            const QString name = iconFile(icon, image);
            // Icons go to disk quantized. The icons vector keeps the ARGB originals, which
            // contactSheet quantizes again for display.
            ok &= savePng(draw::quantizeIcon(image), dir.filePath(name));
            names << name;
        }
    }
    // The resource list follows names, which is the order in which the files were written.
    ok &= saveBytes(resourceFile(names), dir.filePath(QStringLiteral("assets.qrc")));

    if (!sheetPath.isEmpty())
        ok &= savePng(contactSheet(cards, mini, icons), sheetPath);
    return ok ? 0 : 1;
}
