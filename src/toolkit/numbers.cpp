#include "toolkit/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

LeadingNumber scanNumber(QStringView text) {
    const qsizetype end = text.size();
    qsizetype at = 0;
    const auto skip = [&](auto isPart) {
        const qsizetype from = at;
        while (at < end && isPart(text[at]))
            ++at;
        return text.sliced(from, at - from);
    };
    skip(isBlank);
    LeadingNumber number;
    if (at < end && (text[at] == u'-' || text[at] == u'+'))
        number.sign = text[at++];
    number.whole = skip(isDigit);
    if (at < end && text[at] == u'.') {
        number.point = true;
        ++at;
        number.fraction = skip(isDigit);
    }
    skip(isBlank);
    number.rest = text.sliced(at);
    return number;
}

std::optional<double> LeadingNumber::value() const {
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    QString digits = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!fraction.isEmpty())
        digits += u'.' + fraction.toString();
    bool ok = false;
    const double magnitude = digits.toDouble(&ok);
    if (!ok || !std::isfinite(magnitude))
        return std::nullopt;
    return sign == u'-' ? -magnitude : magnitude;
}

double numberValue(const QString& text) {
    return scanNumber(text).value().value_or(0.0);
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
