// The cash file, read once at start-up and written when the window closes.

#include "bank/cash_file.h"

#include "table/form1.h"
#include "toolkit/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// Lines end with CR LF; a CR alone or an LF alone (a file saved by another editor) ends one too.
QList<QByteArray> firstTwoLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size() && lines.size() < 2) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// A plain decimal number as a line of the file holds it: blanks (spaces, tabs) around it, an
// optional minus, at least one digit, and an optional point with digits after it. Scanned by hand:
// compiling a pattern would cost more than the rest of reading the file.
struct Decimal {
    bool negative = false;
    QStringView whole;    // the digits before the point
    QStringView fraction; // the point and the digits after it; empty without a point
};

std::optional<Decimal> scanDecimal(QStringView line) {
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype end = line.size();
    qsizetype at = 0;
    while (at < end && isBlank(line[at]))
        ++at;
    Decimal number;
    if (at < end && line[at] == u'-') {
        number.negative = true;
        ++at;
    }
    const qsizetype wholeStart = at;
    while (at < end && isDigit(line[at]))
        ++at;
    if (at == wholeStart)
        return std::nullopt;
    number.whole = line.sliced(wholeStart, at - wholeStart);
    if (at < end && line[at] == u'.') {
        const qsizetype point = at++;
        while (at < end && isDigit(line[at]))
            ++at;
        number.fraction = line.sliced(point, at - point);
    }
    while (at < end && isBlank(line[at]))
        ++at;
    if (at != end)
        return std::nullopt;
    return number;
}

QString readCash(const QString& line) {
    // Takes back every cash the game writes: the digits of a whole number, as long as it fits a
    // double (up to 309 digits), blanks around them kept as they stand.
    const std::optional<Decimal> number = scanDecimal(line);
    if (!number)
        return CashFileContents().cash;
    QString digits = number->whole.toString();
    digits += number->fraction;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return CashFileContents().cash;
    if (number->negative)
        return QStringLiteral("0"); // broke: the loan shark can help
    if (!number->fraction.isEmpty())
        return labelNumber(std::floor(value));
    return line;
}

std::int32_t readDebt(const QString& line) {
    const std::optional<Decimal> number = scanDecimal(line);
    if (!number || number->whole.size() > 15)
        return 0;
    return roundToInt32(numberValue(line)).value_or(0);
}

} // namespace

CashFileContents parseCashFile(const QByteArray& bytes) {
    CashFileContents contents;
    const QList<QByteArray> lines = firstTwoLines(bytes);
    if (!lines.isEmpty())
        contents.cash = readCash(QString::fromLatin1(lines[0]));
    if (lines.size() > 1)
        contents.debt = readDebt(QString::fromLatin1(lines[1]));
    return contents;
}

QByteArray formatCashFile(const QString& cash, std::int32_t debt) {
    return cash.toLatin1() + "\r\n" + labelNumber(debt).toLatin1() + "\r\n";
}

void Form1::ReadCashFile() {
    const QString path = CashFilePath();
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const CashFileContents contents = parseCashFile(file.read(CashFileReadLimit));
    Label10->setCaption(contents.cash);
    LoanDebt = contents.debt;
}

namespace {

// Writes the bytes over the file's own without emptying it first, then cuts it to their length:
// the file is a few bytes, so writing over it needs no new space. A write that fails puts the old
// bytes back, in case some of the new ones got in.
QString writeInPlace(QFile& file, const QByteArray& bytes) {
    const QByteArray old = file.readAll();
    // A write that is cut short says why only when it is tried again.
    const auto writeAll = [&file](const QByteArray& data) {
        qint64 written = 0;
        while (written < data.size()) {
            const qint64 now = file.write(data.constData() + written, data.size() - written);
            if (now <= 0)
                return false;
            written += now;
        }
        return true;
    };
    if (file.seek(0) && writeAll(bytes) && file.resize(bytes.size())) {
        ::fsync(file.handle()); // on the disk before the game ends, as a replaced file is
        return {};
    }
    const QString reason = file.errorString();
    file.seek(0);
    writeAll(old);
    file.resize(old.size());
    return reason;
}

// Writes the whole file; returns why it wasn't written, or the empty text.
QString saveCashFile(const QString& path, const QByteArray& bytes) {
    // The new file is written beside the old one and replaces it in one step, so a failed write
    // (a full disk) leaves the saved cash as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Where no new file can be made beside it (a shared folder the player can't add files
        // to), the file itself is written over, where it is writable.
        if (file.error() != QFileDevice::OpenError)
            return file.errorString();
        QFile existing(path);
        if (!existing.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return existing.exists() ? existing.errorString() : file.errorString();
        return writeInPlace(existing, bytes);
    }
    // QSaveFile holds small writes in its buffer and would commit even when flushing them fails,
    // putting an empty file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString Form1::CashFilePath() const {
    return QDir(m_services.cashFolder).filePath(QStringLiteral("BlackJack.cash"));
}

void Form1::WriteCashFile() {
    m_saveFailure =
        saveCashFile(CashFilePath(), formatCashFile(Label10->caption(), LoanDebt)).simplified();
    if (!m_saveFailure.isEmpty())
        std::fprintf(stderr, "Black Jack: the cash could not be saved to %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(CashFilePath())),
                     qPrintable(m_saveFailure));
}

void Form1::TellCashNotSaved() {
    if (!m_saveFailure.isEmpty())
        MsgBox(LanguageText(Text::CashNotSaved)
                   .arg(QDir::toNativeSeparators(CashFilePath()), m_saveFailure),
               MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
}
