/*
 * Turns band edges, a receive frequency and a window height into scale ranges, ticks, coloured
 * spot labels and arrow positions, and turns clicks and captions back into frequencies, modes and
 * bearings. VisibleRange yields the low edge, which ScaleTicks, SpotLabels, the arrow functions
 * and FrequencyAt must share with the same line top and scale, or the picture and the clicks
 * disagree. Scale is twips per kHz. SpotLabels filters with IsSpotDrawn, then passes the result of
 * SpotColour to SpotLabelText, since grey labels are worded differently. No state is kept here;
 * the mode cycle's step belongs to the caller.
 */
#include "windows/band_map_layout.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/band_plan.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/packet_spot.h"
#include "windows/available_list.h"

namespace BandMapLayout {

BandEdges EdgesOf(double kHz) {
    return {TovoLoggerCommon::SubBandLowEdge(kHz, QString()), TovoLoggerCommon::SubBandHighEdge(kHz, QString())};
}

double RoundEven(double value) { return VB::Round(value, 0); }

// With edges 14000 and 14350, height 5340, line top 990 and scale 20, the span is 3700 / 20 = 185
// kHz. For f0 14340 the first low is 14232, whose high of 14417 passes the edge, so the result
// becomes 14165 to 14350.
Range VisibleRange(double f0, int height, int lineTop, int scale) {
    const BandEdges edges = EdgesOf(f0);
    const double span = double(height - lineTop - 650) / scale;
    Range r;
    r.low = std::max(ResizeLowEdge(f0, height, lineTop, scale), edges.low);
    r.high = r.low + span;
    if (edges.high < r.high) {
        r.high = edges.high;
        r.low = RoundEven(std::min(r.low, r.high - span));
        if (edges.low > r.low && r.high >= edges.high) {
            // The whole band fits: it is shown from its low edge.
            r.low = edges.low;
            // The span is kept here, so high can lie past the band edge: at scale 10 in the same
            // window, 14000 to 14350 is shown as 14000 to 14370.
            r.high = r.low + span;
        }
    }
    return r;
}

double ResizeLowEdge(double f0, int height, int lineTop, int scale) {
    return RoundEven(f0 - double(height - lineTop) / (2.0 * scale)) + 1;
}

// The cap comes before the fit, so a very narrow band may still raise the result above kMaxScale.
// For a 350 kHz band, height 5340 and panel 990, the fit is 3450 / 350 = 9.86, so a request for 5
// gives 10.
int BoundedScale(double n, double f0, int height, int panelHeight) {
    double scale = std::min(double(kMaxScale), n);
    const BandEdges edges = EdgesOf(f0);
    // Guards the division below against equal edges.
    if (edges.high > edges.low) {
        const double fit = double(height - panelHeight - 900) / (edges.high - edges.low);
        scale = std::max(fit, scale);
    }
    return std::max(1, int(RoundEven(scale)));
}

// In and out are not exact inverses: 10 zooms in to 12 (12.5 to even), and 12 zooms out to 9.
int ZoomedIn(int scale) { return int(RoundEven(scale + std::max(scale / 4.0, 1.0))); }
// Scale 1 gives 0 here, which must pass through BoundedScale before it is used as a divisor.
int ZoomedOut(int scale) { return int(RoundEven(scale - std::max(scale / 4.0, 1.0))); }

int LabelInterval(int scale) {
    if (scale <= 4) return 500;
    if (scale <= 19) return 100;
    if (scale <= 24) return 50;
    if (scale <= 34) return 10;
    return 5;
}

int DigitCount(double f0) { return int(QString::number(qint64(std::floor(std::abs(f0)))).size()); }
// The fallback equals the formula at five digits (80 * 5 + 320 = 720), and ArrowLeft stays
// kArrowWidth to the left of this x, so the arrow's right side meets the line.
int LineX(int digits) { return digits >= 6 && digits <= 12 ? 80 * digits + 320 : 720; }
int ArrowLeft(int digits) { return digits >= 6 && digits <= 12 ? 80 * digits + 200 : 600; }

QColor ColourValue(Colour colour) {
    switch (colour) {
    case Colour::Black:
    case Colour::CQ: return QColor(0, 0, 0);
    case Colour::Digital: return QColor(255, 0, 255);
    case Colour::CW:
    case Colour::Plain: return QColor(0, 0, 255);
    case Colour::Outside:
    case Colour::Mult: return QColor(255, 0, 0);
    case Colour::DoubleMult: return QColor(16, 192, 16);
    case Colour::Grey: return gColorGrayText;
    case Colour::WindowText: return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn about a colour left out.
    return QColor(0, 0, 0);
}

QColor ActiveColour() { return QColor(96, 255, 255); }

namespace {
Colour SubBandColour(double kHz) {
    // The digital test comes first and wins where both sub-bands claim a frequency.
    if (TovoLoggerCommon::IsInDigitalSubBand(kHz)) return Colour::Digital;
    if (TovoLoggerCommon::IsInCWSubBand(kHz)) return Colour::CW;
    return Colour::Black;
}
}  // namespace

Colour FrequencyColour(double kHz) { return EdgesOf(kHz).IsOutside() ? Colour::Outside : SubBandColour(kHz); }

// Testing the low edge at g makes a minor tick depend on the kHz above it too. If a band starts at
// 1810 and labels are 50 kHz apart, the tick at 1810 is asked at 1809 and gets Outside when that
// has no low edge.
Colour TickColour(double f, double g) {
    if (TovoLoggerCommon::SubBandLowEdge(g, QString()) != 0 &&
        TovoLoggerCommon::SubBandHighEdge(f, QString()) != kOffBandHighEdge)
        return SubBandColour(f);
    return Colour::Outside;
}

bool IsMarkedFrequency(double kHz) {
    static const double marks[] = {3525, 3700, 3800, 7025, 7175, 14025, 14175, 14225, 21025, 21225, 21275};
    // Exact comparison works because ticks step by whole kHz. ScaleTicks asks only for labelled
    // ticks, so 3525 is marked only at the 5 kHz interval, scale 35 and up.
    return std::find(std::begin(marks), std::end(marks), kHz) != std::end(marks);
}

QList<Tick> ScaleTicks(double low, int lineTop, int lineBottom, int height, int scale) {
    QList<Tick> ticks;
    // With scale 0 y would not advance and the loop below would not end.
    if (scale <= 0) return ticks;
    const int interval = LabelInterval(scale);
    int y = lineTop;
    for (double f = low; y <= lineBottom && y <= height - 500; f += 1, y += scale) {
        Tick t;
        t.kHz = f;
        t.y = y;
        // A low with a fraction would never leave remainder 0, so no tick would get a label; low
        // must be a whole number.
        t.labelled = std::fmod(f, double(interval)) == 0;
        t.colour = TickColour(f, t.labelled ? f : f - 1);
        if (t.labelled) {
            t.text = VB::NumberText(f);
            t.redMark = IsMarkedFrequency(f);
        }
        ticks << t;
    }
    return ticks;
}

QRect FrequencyLabelRect(const Tick& tick, int lineX) {
    return QRect(0, tick.y - kLabelHeight / 2, lineX - 195, kLabelHeight);
}

// ---- spots ----

namespace {
bool IsWae(const LabelContext& c) { return c.contestName.startsWith(QLatin1String("WAE")); }
QString Grid(const PacketSpot& s) { return s.GridSquare(); }
QString Degrees(double bearing) { return QString::number(qint64(RoundEven(bearing))) + QStringLiteral("°"); }
}  // namespace

bool IsSpotDrawn(PacketSpot& spot, const LabelContext& c) {
    if (c.showNonWorkable || spot.IsCQ()) return true;
    const bool workable = spot.IsWorkable();
    // WAE contests keep workable dupes on the map, because SpotColour still tells two kinds of
    // them apart.
    return (workable && !spot.IsDupe()) || (IsWae(c) && workable);
}

// The order of the tests is the priority. Bold is cleared first, so the grey returns are never
// bold.
Colour SpotColour(PacketSpot& spot, const LabelContext& c, bool* bold) {
    *bold = false;
    const QString call = spot.CallSign();
    if (call.left(4).toUpper() == QLatin1String("BUSY") || call.contains(QLatin1String("BUST"))) return Colour::Grey;
    if (spot.IsCQ()) {
        *bold = spot.IsSelfSpot();
        return Colour::CQ;
    }
    if (spot.IsDupe()) {
        if (IsWae(c)) {
            // The flag is set anew right before it is read, which is why the spot is taken by
            // non-const reference.
            spot.SetIsQTCSR();
            if (!spot.IsQTCSR()) return Colour::WindowText;
        }
        return Colour::Grey;
    }
    if (!spot.IsWorkable()) return Colour::Grey;
    // No cached count is treated like a count of 0 and falls through to the tests below.
    const std::optional<int> mults = spot.CachedMultCount();
    if (mults && *mults >= 1) {
        *bold = spot.IsSelfSpot();
        return *mults == 1 ? Colour::Mult : Colour::DoubleMult;
    }
    // Comes after the multiplier test, so a multiplier in one's own country keeps its colour even
    // when that country's stations are greyed.
    if (spot.CountryPrefix() == c.ownCountryPrefix && !c.showMyCountryStations) return Colour::Grey;
    *bold = spot.IsSelfSpot();
    if (IsWae(c)) {
        spot.SetIsQTCSR();
        if (!spot.IsQTCSR()) return Colour::DoubleMult;
    }
    return Colour::Plain;
}

QString SpotLabelText(const PacketSpot& spot, Colour colour, const LabelContext& c) {
    const QString call = spot.CallSign();
    const QString prefix = spot.CountryPrefix();
    const QString grid = Grid(spot);
    const double qsx = spot.QSXFreq();
    const bool isCQ = call == QLatin1String("CQ-Frequency");
    const bool usve = prefix == QLatin1String("K") || prefix == QLatin1String("VE");
    QString text;
    if (colour == Colour::Grey) {
        text = call.trimmed();
        if (qsx > 0) text += QStringLiteral(" ") + VB::NumberText(qsx);
        // Between K and VE the bearing is left out when the own station is one of them, unless the
        // grid has more than two characters. The other branch has no such exception.
        const bool foreign = prefix != c.ownCountryPrefix && (!usve || grid.size() > 2 || !c.ownIsUSVE);
        if ((foreign && !isCQ) || grid.size() > 3) text += QStringLiteral(" ") + Degrees(spot.Bearing());
    } else {
        text = call;
        // Below 29000 kHz only the last three characters are shown, so a text of 14205.0 shrinks
        // to 5.0.
        if (qsx > 0)
            text += QStringLiteral(" ") + (qsx < 29000 ? VB::FormatZeros(qsx, 1).right(3) : VB::NumberText(qsx));
        if (((usve || prefix != c.ownCountryPrefix) && !isCQ) || grid.size() > 3)
            text += QStringLiteral(" ") + Degrees(spot.Bearing());
        // Counted round the clock: 23:30 is half an hour from a sunrise at 00:10.
        if (AvailableWindow::IsNearSunriseOrSunset(c.utcHours, spot.SunRise(), spot.SunSet()))
            text += QStringLiteral(" ¤");
        if (grid.size() > 3 && spot.Freq() > 30000) text += QStringLiteral(" ") + grid;
    }
    // Whole minutes are compared, so 179 seconds still counts as 2 and is new, while 180 is not.
    // The absolute value admits stamps slightly ahead of the clock.
    const qint64 ageMinutes = std::abs(spot.Timestamp().secsTo(c.now)) / 60;
    // A station already worked is never news, however fresh its spot (the one made by logging
    // it above all).
    if (spot.Timestamp().isValid() && ageMinutes <= 2 && !text.startsWith(QLatin1String("CQ-")) && !spot.IsDupe())
        text += QStringLiteral(" NEW");
    const QString spotter = spot.spotter();
    // An empty own call is excluded because QString::contains is true for an empty string, which
    // would mark each such spot with "!".
    if (spotter.contains(QLatin1Char('#')))
        text += !c.myCall.isEmpty() && spotter.contains(c.myCall) ? QStringLiteral(" !") : QStringLiteral(" #");
    return text;
}

// previousBottom is a window position while the result is relative to lineTop. With lineTop 990,
// scale 20 and df 35, y is 700 - 97 = 603; a previous bottom of 1700 pushes it to 710.
int SpotLabelOffset(double df, int scale, int lineTop, int previousBottom) {
    int y = int(df * scale) - kLabelHeight / 2;
    if (previousBottom >= 0 && previousBottom > lineTop + y) y = previousBottom - lineTop;
    return y;
}

QList<SpotLabel> SpotLabels(const QList<PacketSpot*>& spots, double low, double high, int lineX, int lineTop,
                            int scale, int width, const LabelContext& c) {
    QList<SpotLabel> labels;
    for (PacketSpot* spot : spots) {
        if (spot->Freq() < low) continue;
        // Stopping here relies on ascending frequencies; an unsorted list would lose labels.
        if (spot->Freq() > high) break;
        if (!IsSpotDrawn(*spot, c)) continue;
        SpotLabel l;
        l.call = spot->CallSign();
        l.kHz = spot->Freq();
        const double df = spot->Freq() - low;
        // QRect::bottom() is top + height - 1, so 1 is added to let the next label start directly
        // below.
        const int previousBottom = labels.isEmpty() ? -1 : labels.last().rect.bottom() + 1;
        const int left = lineX + kSpotLabelOffset;
        const int top = lineTop + SpotLabelOffset(df, scale, lineTop, previousBottom);
        l.rect = QRect(left, top, std::max(width - left, 1), kLabelHeight);
        l.colour = SpotColour(*spot, c, &l.bold);
        l.text = SpotLabelText(*spot, l.colour, c);
        l.toolTip = spot->SpotDescription(c.now);
        l.tag = QString::number(spot->HiResTS());
        l.lineFrom = QPoint(left - 40, top + kLabelHeight / 2);
        // Uses the true frequency, not the pushed-down label position, so the line slants when
        // labels stack.
        l.lineTo = QPoint(lineX, lineTop + int(df * scale));
        labels << l;
    }
    return labels;
}

int RxArrowTop(double f0, double low, int lineTop, int scale) {
    return lineTop + int(RoundEven(scale * (f0 - low))) - kArrowHeight / 2 + 30;
}

int TxArrowTop(double tx, double f0, double low, int lineTop, int scale) {
    // Only the distance from f0 is tested, so a returned top may still lie outside the visible
    // scale.
    if (std::abs(tx - f0) > 1000) return -1;
    return lineTop + int(RoundEven(scale * (tx - low))) - kArrowHeight / 2 + 40;
}

// Inverts the tick placement: with low 14165, line top 990 and scale 20, y 1690 gives 14200. The
// result is not limited to the band.
double FrequencyAt(double low, int lineTop, int scale, int y) { return low + double(y - lineTop) / scale; }

bool IsNearLine(int x, int lineX) { return std::abs(x - lineX) <= 200; }

// ---- actions ----

QString NextManualMode(const QString& mode, double kHz) {
    // Modes advance CW, sideband, RTTY, PSK, AM, FM and back; unknown text also leads to CW.
    if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R"))
        return kHz > 13999 ? QStringLiteral("USB") : QStringLiteral("LSB");
    if (mode == QLatin1String("USB") || mode == QLatin1String("LSB")) return QStringLiteral("RTTY");
    if (mode == QLatin1String("RTTY") || mode == QLatin1String("RTTY-R")) return QStringLiteral("PSK");
    if (mode == QLatin1String("PSK") || mode == QLatin1String("PSK-R")) return QStringLiteral("AM");
    if (mode == QLatin1String("AM")) return QStringLiteral("FM");
    return QStringLiteral("CW");
}

// Each step is advanced before its mode is checked, and an unsupported mode falls into the next
// test. From step 1 without RTTY but with PSK, one call returns PSK and leaves step 3.
QString NextCatMode(int& step, double kHz, const ModeCycleRadio& r) {
    if (step <= 0 || step > 4) {
        step = 1;
        return kHz > 13999 ? QStringLiteral("USB") : QStringLiteral("LSB");
    }
    if (step == 1) {
        step = 2;
        if (r.rtty)
            return r.rttyRadioMode == QLatin1String("RTTY-R") && r.rttyR ? QStringLiteral("RTTY-R") : QStringLiteral("RTTY");
    }
    if (step == 2) {
        step = 3;
        if (r.psk) return r.pskRadioMode == QLatin1String("PSK-R") && r.pskR ? QStringLiteral("PSK-R") : QStringLiteral("PSK");
    }
    if (step == 3) {
        step = 4;
        if (r.afsk) {
            // The RTTY setting decides when it names an AFSK mode; otherwise the PSK setting does.
            const QString m = r.rttyRadioMode == QLatin1String("AFSK") || r.rttyRadioMode == QLatin1String("AFSK-R")
                                  ? r.rttyRadioMode
                                  : r.pskRadioMode;
            return m == QLatin1String("AFSK-R") && r.afskR ? QStringLiteral("AFSK-R") : QStringLiteral("AFSK");
        }
    }
    step = 0;
    return QStringLiteral("CW");
}

// Zero is kept as its own value, negatives become 10 and small positives rise to 5, so 3 gives 5.
int TransceiverTimeoutFrom(double value) {
    if (value == 0) return 0;
    if (value < 0) return 10;
    if (value < 5) return 5;
    if (value > 200000) return 200000;
    return int(RoundEven(value));
}

int PacketTimeoutFrom(double value) {
    if (value == 0) return -1;
    // Clamping before the conversion keeps the value within int; negatives become 1.
    return int(RoundEven(std::clamp(value, 1.0, 14400000.0)));
}

int BearingFromCaption(const QString& caption) {
    const int degree = caption.indexOf(QStringLiteral("°"));
    const QString before = degree >= 0 ? caption.left(degree) : caption;
    const QStringList words = before.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return 0;
    const QString word = words.last();
    // A caption ending in "5.0 45° NEW" gives 45, as the text after the sign was cut off.
    return VB::IsNumeric(word) ? int(RoundEven(VB::Val(word))) : 0;
}

QString SpotterFromDescription(const QString& description) {
    const int open = description.indexOf(QLatin1Char('['));
    if (open < 0) return QString();
    QString s = description.mid(open + 1);
    const int blank = s.indexOf(QLatin1Char(' '));
    // "[CALL-3 text" is cut to "CALL-3" here and to "CALL" below.
    if (blank >= 0) s = s.left(blank);
    const int dash = s.indexOf(QLatin1Char('-'));
    if (dash >= 0) s = s.left(dash);
    return s;
}

}  // namespace BandMapLayout
