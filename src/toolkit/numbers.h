#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The number texts the game reads and writes: labels hold plain numbers, messages join a number
// with one leading sign character, and every text reads back as its leading decimal number.

// A text's leading decimal number, as the game reads every number: blanks (spaces, tabs) first,
// an optional sign, the digits before the point, then a point with the digits after it.
struct LeadingNumber {
    QChar sign;           // '-', '+' or none
    QStringView whole;    // the digits before the point
    bool point = false;   // a point follows them
    QStringView fraction; // the digits after the point
    QStringView rest;     // what follows the number and the blanks after it

    // Its value; none without a digit or beyond any double.
    std::optional<double> value() const;
};
LeadingNumber scanNumber(QStringView text);

// The value of the text's leading decimal number (blanks before it skipped), 0 when there is none.
double numberValue(const QString& text);

// A number written into a label: "1000", "-5", "1234.5"; no blank and no exponent. Its number
// value is the very value written.
QString labelNumber(double value);

// A number joined into a message: one sign character first, a blank when not negative (" 1000").
QString messageNumber(double value);

// Rounds to the nearest whole number, a half to the even neighbour; empty when out of range.
std::optional<std::int16_t> roundToInt16(double value);
std::optional<std::int32_t> roundToInt32(double value);
