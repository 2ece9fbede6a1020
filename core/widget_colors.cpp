#include "core/widget_colors.h"

#include <QPalette>
#include <algorithm>
#include <cmath>
#include <QWidget>

#include "core/globals.h"

void SetLabelColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

void SetProgramColours(const QPalette& palette) {
    gColorBlue = QColor(0, 0, 255);
    // The new-multiplier reds and greens of a typed call, dark enough to be read on the white
    // of a box (4.5:1 and more) in the hues that tell one multiplier from two.
    gColorRed = kCallRed;
    gColorGreen = kCallGreen;
    // Dupe grey, yet dark enough to be read on the white of a box and on a window's face
    // (4.5:1 and more), unlike the style's disabled text.
    gColorGrayText = QColor(102, 102, 102);
    gColorWindowText = palette.color(QPalette::Active, QPalette::WindowText);
    gColorBlack = QColor(0, 0, 0);
    gBackColorCyan = QColor(96, 255, 255);
    gBackColorLightBlue = QColor(134, 173, 247);
    gBackColorPink = QColor(255, 176, 176);
    gBackColorGreen = QColor(16, 192, 16);
    gBackColorButtonFace = palette.color(QPalette::Active, QPalette::Button);
}

namespace {

double RelativeLuminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double ratio) {
    if (!colour.isValid() || !background.isValid() || ContrastRatio(colour, background) >= ratio) return colour;
    // Towards black on a background that black reads better on, else towards white.
    const bool darker = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
    const QColor hsl = colour.toHsl();
    const float hue = hsl.hslHueF(), saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    QColor shade = colour;
    for (int step = 0; step < 100 && ContrastRatio(shade, background) < ratio; ++step) {
        lightness = darker ? std::max(0.0f, lightness - 0.01f) : std::min(1.0f, lightness + 0.01f);
        shade = QColor::fromHslF(hue, saturation, lightness).toRgb();
    }
    return shade;
}
