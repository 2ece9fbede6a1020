/*
 * Turns a spot into the texts and colour of a list row, and decides from plain input values which
 * spots pass the band filter, which radio a click tunes and which frequency a band button picks.
 * ListRowTexts builds its texts in the order of ListColumn, with the help of the smaller functions
 * above it. FrequencyFromText reads back what FrequencyText wrote, so the two must change
 * together. Nothing here keeps state between calls.
 */
#include "windows/available_list.h"

#include <QLocale>
#include <cmath>

#include "core/band_plan.h"
#include "logdb/packet_spot.h"
#include "windows/available_counts.h"

namespace AvailableWindow {

QString ListHeader(int column) {
    static const char* const kHeaders[kListColumns] = {"Call", "Freq", "Dir", "Mode", "TS", "", "S/N", "Mult?", "Spotter"};
    return column >= 0 && column < kListColumns ? QString::fromLatin1(kHeaders[column]) : QString();
}

QString SignalToNoise(const QString& comment) {
    const qsizetype at = comment.indexOf(QLatin1String("DB"), 0, Qt::CaseInsensitive);
    // Positions count from 1; "DB" must stand after a three-character number.
    if (at + 1 <= 3) return {};
    // In "CW 23 dB" the letters DB start at index 6, and the three characters before them, "23 ",
    // trim to 23. A single digit is padded, so 5 becomes "05 dB".
    const QString number = comment.mid(at - 3, 3).trimmed();
    return (QStringLiteral("00") + number).right(2) + QStringLiteral(" dB");
}

bool IsNearSunriseOrSunset(double utcHours, double sunRise, double sunSet) {
    // 23:30 lies half an hour from a sunrise at 00:00, not 23.5 hours.
    const auto near = [utcHours](double event) {
        const double d = std::fmod(std::fabs(utcHours - event), 24.0);
        return std::min(d, 24.0 - d) < 1.0;
    };
    return near(sunRise) || near(sunSet);
}

QString FrequencyText(double kHz, double qsxKHz) {
    QLocale locale;
    // With group separators a text like "14,025.0" would reach FrequencyFromText, turn into
    // "14.025.0" and read as 0.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(kHz, 'f', 1);
    if (qsxKHz != 0) text += QStringLiteral(" ±");
    return text;
}

double FrequencyFromText(const QString& text) {
    QString number = text.trimmed().section(QLatin1Char(' '), 0, 0);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    return number.toDouble();
}

QStringList ListRowTexts(const PacketSpot& spot, double utcHours, const QString& myCall) {
    QStringList t;
    t.reserve(kListColumns);
    t << spot.CallSign() << FrequencyText(spot.Freq(), spot.QSXFreq());
    QString dir = QStringLiteral("%1°").arg(int(std::lround(spot.Bearing())), 3, 10, QLatin1Char('0'));
    if (IsNearSunriseOrSunset(utcHours, spot.SunRise(), spot.SunSet())) dir += QStringLiteral("¤");
    if (spot.IsSkimmerSpot())
        dir += !myCall.isEmpty() && spot.spotter().contains(myCall, Qt::CaseInsensitive) ? QStringLiteral(" !")
                                                                                          : QStringLiteral(" #");
    t << dir << spot.Mode() << spot.Timestamp().toString(QStringLiteral("MM-dd HHmmss"));
    // This hidden key makes text order equal number order: 7005 gives "0000007005.0", which sorts
    // before "0000014025.0", whereas "7005.0" would sort after "14025.0".
    t << QStringLiteral("%1").arg(spot.Freq(), 12, 'f', 1, QLatin1Char('0'));
    t << SignalToNoise(spot.Comment());
    const std::optional<int> count = spot.CachedMultCount();
    t << (spot.IsMult() ? QStringLiteral("Yes - ") + QString::number(count.value_or(0)) : QStringLiteral("No"));
    t << spot.spotter();
    return t;
}

QColor ListRowColour(std::optional<int> multCount) {
    const int n = multCount.value_or(0);
    if (n == 1) return QColor(255, 0, 0);
    if (n >= 2) return QColor(16, 192, 16);
    return QColor(0, 0, 255);
}

bool PassesBandOption(const BandOptionInput& in) {
    if (in.mask <= 0) return true;
    const double b = in.spotBand;
    // Tested before the radio bits, so a filtered WARC spot is dropped even when the focus radio
    // is on its band.
    if (!in.vhf && in.warcFiltered && (b == 10 || b == 18 || b == 24)) return false;
    if ((in.mask & 1) && b == in.focusBand) return true;
    if ((in.mask & 2) && !in.so1v && b == in.nonFocusBand) return true;
    const BandRowKind kind = !in.vhf ? BandRowKind::HF : in.insideNA ? BandRowKind::VhfInsideNA : BandRowKind::VhfOutsideNA;
    const auto& rows = BandRows(kind);
    // Row r owns bit 4 << r, so the 14000 row, r = 4, answers to bit 64.
    for (int r = 0; r < kRows; ++r)
        if ((in.mask & (4 << r)) && b == TovoLoggerCommon::BandFromFreq(rows[size_t(r)].tagKHz)) return true;
    return false;
}

int ClickTargetRadio(const ClickTargetInput& in) {
    const auto other = [](int nr) { return nr == 1 ? 2 : 1; };
    const auto bandOf = [&in](int nr) { return nr == 1 ? in.leftBand : in.rightBand; };
    int t = 1;
    switch (in.mode) {
    case StationMode::SO1V: return 1;
    case StationMode::SO2R:
        // The radio that is not active is the default. With radio 1 active, left on 14 and right
        // on 7, a spot on 7 goes to radio 2, one on 14 to radio 1 and one on 21 to radio 2.
        t = other(in.activeRadioNr);
        if (in.leftBand != in.rightBand) {
            if (in.spotBand == in.leftBand) t = 1;
            else if (in.spotBand == in.rightBand) t = 2;
        }
        break;
    case StationMode::SO2V:
        if (in.advancedSO2V) {
            t = in.activeRadioNr;
            // The active side keeps the spot unless only the other side is on its band.
            if (in.spotBand != bandOf(t) && in.spotBand == bandOf(other(t))) t = other(t);
        } else {
            t = 1;
        }
        break;
    }
    return in.shift ? other(t) : t;
}

double BandButtonFrequency(std::optional<double> rememberedKHz, double lowEdge, double highEdge) {
    if (!rememberedKHz) return lowEdge;
    if (lowEdge > *rememberedKHz) return lowEdge;
    if (highEdge < *rememberedKHz) return highEdge;
    return *rememberedKHz;
}

}  // namespace AvailableWindow
