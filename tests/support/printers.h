#pragma once

// How failed checks print the Qt values they compare: as text rather than raw bytes. They live in
// the global namespace, as the Qt types do, so that GoogleTest finds them in every test.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Bytes outside printable ASCII, such as a cash file's CR LF, as %XX.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toPercentEncoding(" .-+").toStdString() << '"';
}

inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << "rgb(" << color.red() << ", " << color.green() << ", " << color.blue() << ")";
}
