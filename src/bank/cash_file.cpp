// The cash file, read once at start-up and written when the window closes.

#include "bank/cash_file.h"

#include "table/form1.h"
#include "toolkit/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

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

QString readCash(const QString& line) {
    // A whole number of at most 18 digits (more than play can ever win), blanks around it kept as
    // they stand.
    static const QRegularExpression whole(QStringLiteral("^[ \\t]*[0-9]{1,18}[ \\t]*$"));
    static const QRegularExpression fraction(
        QStringLiteral("^[ \\t]*[0-9]{1,18}\\.[0-9]*[ \\t]*$"));
    static const QRegularExpression negative(
        QStringLiteral("^[ \\t]*-[0-9]{1,18}(\\.[0-9]*)?[ \\t]*$"));
    if (whole.match(line).hasMatch())
        return line;
    if (fraction.match(line).hasMatch())
        return labelNumber(std::floor(numberValue(line)));
    if (negative.match(line).hasMatch())
        return QStringLiteral("0"); // broke: the loan shark can help
    return CashFileContents().cash;
}

std::int32_t readDebt(const QString& line) {
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*-?[0-9]{1,15}(\\.[0-9]*)?[ \\t]*$"));
    if (!number.match(line).hasMatch())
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

void Form1::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The new file is written beside the old one and replaces it in one step, so a failed write
    // (a full disk, a folder without write access) leaves the saved cash as it was.
    QSaveFile file(CashFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = formatCashFile(Label10->caption(), LoanDebt);
    // QSaveFile holds small writes in its buffer and would commit even when flushing them fails
    // (a full disk), putting an empty file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush())
        file.cancelWriting();
    file.commit();
}
