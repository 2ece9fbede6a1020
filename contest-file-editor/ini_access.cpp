/*
 * Reads and writes one INI file through a current section, key and default, and builds number
 * conversion and window placement on top of that. Reads go through Reading(), which uses the held
 * snapshot while a HeldReading is alive and otherwise makes a new one for each call. A write drops
 * the held snapshot, so later reads see the file again. Name lists travel as NUL-terminated
 * strings and are split only in the Enumerate methods.
 */
#include "contest-file-editor/ini_access.h"

#include <QLocale>
#include <QScreen>
#include <QWidget>
#include <cfenv>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/ini_file.h"

namespace {

// Names each followed by a NUL, cut to what the list buffer holds (the last two places are the
// list's terminators).
QString NulList(const QStringList& names) {
    QString out;
    for (const QString& n : names) out += n + QChar(0);
    // With a buffer of 10, "abcd" and "efgh" make 10 characters; they are cut to 8 and closed with
    // a NUL, so the last name comes back as "efg".
    if (out.size() > cInifile::kListBufferSize - 2) {
        out.truncate(cInifile::kListBufferSize - 2);
        if (!out.endsWith(QChar(0))) out += QChar(0);
    }
    return out;
}

QStringList SplitNulList(const QString& list) {
    QStringList parts = list.split(QChar(0));
    parts.removeLast();  // what follows the last terminator
    return parts;
}

bool HasLineBreak(const QString& s) { return s.contains('\n') || s.contains('\r'); }

}  // namespace

cInifile::HeldReading::HeldReading(cInifile& ini) : m_ini(ini), m_outer(ini.m_held) {
    m_ini.m_held = m_ini.Reading();  // inside a reading of the same file, that one goes on
}

cInifile::HeldReading::~HeldReading() {
    // After a write the outer reading is out of date as well.
    if (m_ini.m_held) m_ini.m_held = m_outer;
}

std::shared_ptr<const Platform::IniSnapshot> cInifile::Reading() const {
    // The path is compared because a snapshot of another file must not answer for this one.
    if (m_held && m_held->Path() == m_path) return m_held;
    return std::make_shared<const Platform::IniSnapshot>(m_path);
}

QString cInifile::Value() const {
    QString v = Reading()->Read(m_section, m_key, m_default);
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0) v.truncate(nul);
    return v.left(Platform::IniFile::kMaxValueLength);
}

void cInifile::SetValue(QString& sValue) {
    sValue.remove(QChar(0));
    // An empty value is stored as one space, while the caller's string stays empty; the removal of
    // NULs above does change the caller's string.
    const QString written = sValue.isEmpty() ? QString(" ") : sValue;
    const QString section = m_section.trimmed();
    const QString key = m_key.trimmed();
    // Refuses names and values that would read back as a different line, such as a key with "=" or
    // a value with a line break. Nothing is written then, and the held snapshot stays.
    if (section.isEmpty() || key.isEmpty() || section.contains(']') || key.contains('=') || key.startsWith('[') ||
        key.startsWith(';') || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(written)) {
        m_lastReturnCode = 0;
        return;
    }
    m_held.reset();
    Platform::IniFile ini(m_path);
    m_lastReturnCode = ini.Write(section, key, written) ? 1 : 0;
}

QString cInifile::INISection() const {
    const auto reading = Reading();
    // The default stands in only for a missing section; a section without keys gives an empty
    // list.
    if (reading->HasSection(m_section)) return NulList(reading->Keys(m_section));
    return m_default.isEmpty() ? QString() : NulList({m_default});
}

QString cInifile::Sections() const {
    const QStringList names = Reading()->Sections();
    if (names.isEmpty()) return m_default.isEmpty() ? QString() : NulList({m_default});
    return NulList(names);
}

void cInifile::EnumerateCurrentSection(QStringList& sKey, int& iCount) const {
    sKey = SplitNulList(INISection());
    iCount = static_cast<int>(sKey.size());
}

void cInifile::EnumerateAllSections(QStringList& sSections, int& iCount) const {
    sSections = SplitNulList(Sections());
    sSections.removeAll(QString());
    iCount = static_cast<int>(sSections.size());
}

long cInifile::CLngDefault(const QString& sString, long lDefault) {
    const QString t = sString.trimmed();
    if (t.isEmpty()) return lDefault;
    bool ok = false;
    double value = 0;
    if (t.startsWith("&H", Qt::CaseInsensitive) || t.startsWith("&O", Qt::CaseInsensitive)) {
        const qlonglong n = t.mid(2).toLongLong(&ok, t[1].toUpper() == 'H' ? 16 : 8);
        // Hexadecimal and octal forms of up to 32 bits are two's complement.
        value = static_cast<double>(n <= 0xFFFFFFFFLL ? static_cast<qint32>(static_cast<quint32>(n)) : n);
    } else {
        // The C locale goes first, so "1.234" gives 1 even where the system groups thousands with
        // a point.
        value = QLocale::c().toDouble(t, &ok);
        if (!ok) value = QLocale::system().toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(value)) return lDefault;
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, so it is set for this call and put back. Halves
    // go to the even number: 2.5 gives 2, 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) return lDefault;
    return static_cast<long>(rounded);
}

void cInifile::LoadFormPosition(QWidget* frmThis, long lMinWidth, long lMinHeight) {
    const QString oldKey = m_key;
    const QString oldDefault = m_default;
    const HeldReading reading(*this);
    try {
        // Text that is no number, so a missing key makes CLngDefault fall back to the window's
        // current measure.
        m_default = "FAIL";
        const QRect outer = frmThis->frameGeometry();
        // The stored size includes the frame but resize() takes the size without it, so the
        // difference is subtracted below.
        const QSize frameExtra = outer.size() - frmThis->size();
        auto read = [&](const char* key, long current) {
            m_key = key;
            return CLngDefault(Value(), current);
        };
        long left = read("Left", outer.x() * long{kTwipsPerPixel});
        long top = read("Top", outer.y() * long{kTwipsPerPixel});
        long width = std::max(read("Width", outer.width() * long{kTwipsPerPixel}), lMinWidth);
        long height = std::max(read("Height", outer.height() * long{kTwipsPerPixel}), lMinHeight);

        QScreen* screen = frmThis->screen();
        if (!screen) throw std::runtime_error("no screen");
        const long screenWidth = screen->geometry().width() * long{kTwipsPerPixel};
        const long screenHeight = screen->geometry().height() * long{kTwipsPerPixel};
        const long margin = 4 * kTwipsPerPixel;
        // Moves the window before shrinking it. In pixels, on a screen of 1000 with a margin of 4,
        // start 900 and extent 300 give start 696; an extent of 1200 gives start 4 and extent 992.
        auto keepInside = [margin](long& start, long& extent, long screenExtent) {
            if (start < margin) start = margin;
            if (start + extent > screenExtent - margin) {
                start = screenExtent - margin - extent;
                if (start < margin) start = margin;
                if (start + extent > screenExtent - margin) extent = screenExtent - start - margin;
            }
        };
        keepInside(left, width, screenWidth);
        keepInside(top, height, screenHeight);

        // If fitting the screen has shrunk the window below its minimum, it is neither moved nor
        // resized.
        if (width >= lMinWidth && height >= lMinHeight) {
            frmThis->move(static_cast<int>(left / kTwipsPerPixel), static_cast<int>(top / kTwipsPerPixel));
            frmThis->resize(static_cast<int>(width / kTwipsPerPixel) - frameExtra.width(),
                            static_cast<int>(height / kTwipsPerPixel) - frameExtra.height());
        }
        if (read("Maximised", 0) != 0) frmThis->setWindowState(frmThis->windowState() | Qt::WindowMaximized);
    } catch (const std::exception&) {
        m_lastReturnCode = 0;
    }
    // Reached after an exception too, so the caller's key and default come back either way.
    m_key = oldKey;
    m_default = oldDefault;
}
