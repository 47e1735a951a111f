#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The cash file: two lines ended by CR LF, the cash as the cash display shows it and the loan
// debt as a whole number. A cash of 2350 with a debt of 1000 is "2350\r\n1000\r\n".
struct CashFileContents {
    QString cash = QStringLiteral("1000");
    std::int32_t debt = 0;
};

// Never more than this is read: the file holds two numbers of at most a few hundred digits.
constexpr qint64 CashFileReadLimit = 4096;

// Reads the file's bytes. What can't be read keeps its default ("1000", debt 0); a negative cash
// reads as "0" and a fractional one as its whole part, so play always starts from a sound amount.
CashFileContents parseCashFile(const QByteArray& bytes);

QByteArray formatCashFile(const QString& cash, std::int32_t debt);
