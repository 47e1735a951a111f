#include "toolkit/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

double numberValue(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    double sign = 1.0;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        sign = text[i] == u'-' ? -1.0 : 1.0;
        ++i;
    }
    const qsizetype start = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    const QString number = text.mid(start, i - start);
    if (number.isEmpty() || number == u".")
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? sign * value : 0.0;
}

QString labelNumber(double value) {
    if (value == 0.0)
        return QStringLiteral("0"); // no "-0"
    // The fewest characters in plain decimal notation that read back as this very double, and
    // of those the closest to it: a whole number gets every digit of its exact value (also past
    // 2^53, where "1000000000000000512" is the double itself), a fraction its shortest digits
    // after a point. Never an exponent, so the cash file reader takes back whatever is written.
    std::array<char, 400> digits; // room for any double written in full
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString::number(value, 'f', 0);
    return QString::fromLatin1(digits.data(), written.ptr - digits.data());
}

QString messageNumber(double value) {
    const QString digits = labelNumber(value);
    return digits.startsWith(u'-') ? digits : u' ' + digits;
}

namespace {
template <typename Int> std::optional<Int> roundTo(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds half to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}
} // namespace

std::optional<std::int16_t> roundToInt16(double value) {
    return roundTo<std::int16_t>(value);
}
std::optional<std::int32_t> roundToInt32(double value) {
    return roundTo<std::int32_t>(value);
}
