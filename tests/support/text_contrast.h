#pragma once
// How well a text colour stands out from its background: the contrast ratio of the two
// colours' relative luminances, from 1 (none) to 21 (black on white).

#include <QColor>
#include <algorithm>
#include <cmath>

namespace TextContrast {

inline double Luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the operator types must stand out at least this much; marks and captions at least 3.
inline constexpr double kTyped = 4.5;
inline constexpr double kMark = 3.0;

}  // namespace TextContrast
