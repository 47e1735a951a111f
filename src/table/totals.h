#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// A hand's total from its rank labels: the points of each label's rank name, every ace counted
// 11 first and then 1, one after the other, while the total is above 21. Labels that name no
// rank (empty slots) count nothing.
std::int16_t handTotal(std::span<const QString> rankLabels, const std::array<QString, 13>& names,
                       const std::array<std::int16_t, 13>& points);
