#pragma once

#include <QColor>

// The table's colours, for the window's design, the settlement's red loan trigger and the artwork
// generator, whose card corners must be exactly the cloth's green.
namespace Colours {
inline constexpr QColor TableGreen(0, 128, 0); // the cloth
inline constexpr QColor DarkGreen(0, 64, 0);
inline constexpr QColor BrightGreen(0, 255, 0);
inline constexpr QColor MidGreen(0, 192, 0);
inline constexpr QColor PaleGreen(192, 255, 192);
inline constexpr QColor Yellow(255, 255, 0);
inline constexpr QColor Red(255, 0, 0);
inline constexpr QColor Blue(0, 0, 255);
inline constexpr QColor White(255, 255, 255);
inline constexpr QColor Black(0, 0, 0);
} // namespace Colours
