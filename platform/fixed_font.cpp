#include "platform/fixed_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace Platform {

namespace {

QFont Monospace(QFont font) {
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QFont Family(const QFont& like, const QString& family) {
    QFont font = like;
    font.setFamilies({family});
    return Monospace(font);
}

}  // namespace

QFont FixedPitchFont() {
    // Without a desktop theme (offscreen, a bare window manager) the "fixed" font is the plain
    // default one; and fontconfig calls some monospace families "dual width" (Noto Sans Mono),
    // which the font system does not count as fixed pitch. Both leave report columns ragged.
    const QFont desktop = Monospace(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (QFontInfo(desktop).fixedPitch()) return desktop;
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                  QStringLiteral("monospace")}) {
        const QFont font = Family(desktop, family);
        if (QFontInfo(font).fixedPitch()) return font;
    }
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family)) return Family(desktop, family);
    return desktop;
}

}  // namespace Platform
