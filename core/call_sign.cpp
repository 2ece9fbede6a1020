#include "core/call_sign.h"

#include "core/text_utils.h"

#include <QStringList>

#include "core/globals.h"
#include "core/station_services.h"
#include "core/vb_compat.h"

namespace TovoLoggerCommon {

namespace {

// No ending is the tail of another, so at most one of them matches.
const QString kOperatingEndings[] = {
    QStringLiteral("/"),   QStringLiteral("/P"),   QStringLiteral("/B"),   QStringLiteral("/A"),
    QStringLiteral("/E"),  QStringLiteral("/J"),   QStringLiteral("/M"),   QStringLiteral("/N"),
    QStringLiteral("/T"),  QStringLiteral("/MM"),  QStringLiteral("/AM"),  QStringLiteral("/QRP"),
    QStringLiteral("/BCN"), QStringLiteral("/ROK"),
};

// The letters that stand alone as a country's prefix (F/QA1BC works from France). Any other
// single letter after or before the "/" of a call is an operating designator, like /P: no
// country has it as its prefix, and taking it for one leaves a valid call without a country.
bool IsOneLetterPrefix(QChar c) {
    switch (c.unicode()) {
    case u'F': case u'G': case u'I': case u'K': case u'R': case u'U': case u'W':
        return true;
    default:
        return false;
    }
}

// A final "/" and one letter that no country has as its prefix, after a part of its own. A
// final "/R" is a rover's mark in every contest, never Russia's prefix: a station abroad in
// Russia signs R/ in front (K2ABC/R is a rover in the United States, not a station in Russia).
bool EndsInOneLetterDesignator(const QString& call) {
    const qsizetype n = call.size();
    if (n < 3 || call[n - 2] != u'/' || call[n - 3] == u'/') return false;
    const QChar c = call[n - 1];
    return c >= u'A' && c <= u'Z' && (!IsOneLetterPrefix(c) || c == u'R');
}

// Position (0-based) of the last digit of the text, -1 when it has none.
qsizetype LastDigitIndex(const QString& text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (IsAsciiDigit(text[i])) return i;
    return -1;
}

}  // namespace

QString StripAreaSuffix(const QString& text) {
    const qsizetype n = text.size();
    if (n >= 2 && text[n - 2] == u'/' && IsAsciiDigit(text[n - 1])) return text.left(n - 2);
    return text;
}

namespace {

// The call without one operating ending (or, without one, its leading "/").
QString StripOperatingEnding(const QString& call) {
    // Every ending and designator follows a "/".
    if (!call.contains(u'/')) return call;
    QString s = call;
    bool stripped = false;
    for (const QString& ending : kOperatingEndings) {
        if (s.endsWith(ending)) {
            s.chop(ending.size());
            stripped = true;
            break;
        }
    }
    if (!stripped && EndsInOneLetterDesignator(s)) {
        s.chop(2);
        stripped = true;
    }
    if (!stripped && s.startsWith(u'/')) s.remove(0, 1);
    return s;
}

}  // namespace

QString StripCallSuffixes(const QString& call) { return StripAreaSuffix(StripOperatingEnding(call)); }

QString SwapCallParts(const QString& text) {
    const qsizetype p = text.indexOf(u'/');
    if (p < 0) return text;
    return text.mid(p + 1) + u'/' + text.left(p);
}

QString OrderCallParts(const QString& text) {
    const qsizetype p = text.indexOf(u'/');
    if (p < 0) return text;
    const QString head = text.left(p);
    const QString tail = text.mid(p + 1);
    if (!tail.isEmpty() && tail.size() < head.size() &&
        (HasDigitInFirstSix(tail) || tail.size() <= 2))
        return tail + u'/' + head;
    return text;
}

QString OtherWrittenOrder(const QString& call) {
    const qsizetype p = call.indexOf(u'/');
    if (p <= 0 || p == call.size() - 1 || call.indexOf(u'/', p + 1) >= 0) return QString();
    const QString swapped = SwapCallParts(call);
    if (StripCallSuffixes(call) != call || StripCallSuffixes(swapped) != swapped) return QString();
    // Both orders put the same short, prefix-like part in front.
    if (OrderCallParts(call) != OrderCallParts(swapped)) return QString();
    return swapped;
}

QString NormalizedCall(const QString& call) {
    if (call.size() <= 4 || !call.contains(u'/')) return call;
    QString s = StripCallSuffixes(call);
    if (s.contains(u'/')) s = StripAreaSuffix(s);
    if (!s.contains(u'/')) return s;
    // An operating indicator written in front of the call goes, except the (maritime)
    // mobile indicators, which stay in front.
    if (!s.startsWith(QLatin1String("M/")) && !s.startsWith(QLatin1String("MM/")))
        s = StripCallSuffixes(SwapCallParts(s));
    return OrderCallParts(SwapCallParts(s));
}

QString PortablePart(const QString& call) {
    const qsizetype p = call.indexOf(u'/');
    if (p <= 0 || p == call.size() - 1) return QString();
    const QString first = call.left(p);
    const qsizetype q = call.indexOf(u'/', p + 1);
    const QString second = q < 0 ? call.mid(p + 1) : call.mid(p + 1, q - p - 1);
    return first.size() < second.size() ? first : second;
}

QString BaseCall(const QString& call) {
    const QString p = PortablePart(call);
    if (call.startsWith(p + u'/')) return call.mid(p.size() + 1);
    if (call.endsWith(u'/' + p)) return call.left(call.size() - p.size() - 1);
    return call;
}

QString CallPrefix(const QString& call) {
    const QString b = BaseCall(call);
    const qsizetype d = LastDigitIndex(b);
    if (d < 0) return b;
    if (d == 0) return QString();
    return b.left(d + 1);
}

QString CallSuffix(const QString& call) {
    const QString b = BaseCall(call);
    const qsizetype d = LastDigitIndex(b);
    if (d < 0) return QString();
    return b.mid(d + 1);
}

QString CallAreaDigit(const QString& call) {
    const QString b = BaseCall(call);
    const qsizetype d = LastDigitIndex(b);
    if (d < 0) return QStringLiteral("1");
    return QString(b[d]);
}

namespace {

QString WPXPrefixOf(const QString& call) {
    QString c = call.toUpper();
    if (c.size() <= 1) return QString();
    const QString withoutEnding = StripOperatingEnding(c);
    c = StripAreaSuffix(withoutEnding);
    // A one-digit portable designator moves a call of its own into that call area: the digit
    // takes the place of the area digit (K1ABC/8 counts as K8, LA1AB/9 as LA9).
    const QChar area = c.size() < withoutEnding.size() && !c.contains(u'/') ? withoutEnding.back() : QChar();
    QString t = c;
    const qsizetype p = c.indexOf(u'/');
    if (p >= 0) {
        const QString head = c.left(p);
        const QString tail = c.mid(p + 1);
        t = (tail.size() >= head.size() || VB::IsNumeric(tail)) ? head : tail;
        // A one-letter designator written in front: the call behind it has the prefix.
        if (t.size() == 1 && t == head && t[0] >= u'A' && t[0] <= u'Z' && !IsOneLetterPrefix(t[0])) t = tail;
    }
    // A one-letter country prefix in front of or after the call is that country's area 0.
    if (t.size() == 1 && p >= 0 && IsOneLetterPrefix(t[0])) return t + u'0';
    if (t.size() <= 1) return QString();
    qsizetype end = 2;
    while (end < t.size() && IsAsciiDigit(t[end])) ++end;
    QString s = t.left(end);
    if (!area.isNull()) {
        // The area digits: the run after the first two characters (LA1, KH6), else a digit
        // second (K1), else none (QAB -> QA3).
        if (end > 2)
            s.truncate(2);
        else if (IsAsciiDigit(s[1]))
            s.truncate(1);
        return s + area;
    }
    // A prefix without its own digit gets area 0 (QAB -> QA0).
    if (!IsAsciiDigit(s.back())) s += u'0';
    return s;
}

}  // namespace

QString WPXPrefix(const QString& call) {
    // A contact's prefix is asked for again and again while it is scored (its country's
    // zones, its position, its default zone): the last answer is kept.
    thread_local QString lastCall, lastPrefix;
    thread_local bool known = false;
    if (known && call == lastCall) return lastPrefix;
    lastPrefix = WPXPrefixOf(call);
    lastCall = call;
    known = true;
    return lastPrefix;
}

QString WPXCallArea(const QString& countryPrefix, const QString& wpxPrefix) {
    return countryPrefix + wpxPrefix.right(1);
}

QString CanadianPrefix(const QString& wpxPrefix) {
    struct District {
        const char* district;
        const char* firstTwo[12];
    };
    static const District kDistricts[] = {
        {"VE", {"CG", "CK", "VX", "XM", "VE", "VC", "CF", "CJ", "VG", "XL", "VA", "VB"}},
        {"VO", {"CH", "CY", "XJ", "XN", "VO", "VD"}},
        {"VY", {"CI", "CZ", "XK", "XO", "VY", "VF"}},
    };
    if (wpxPrefix.size() < 2) return QString();
    // Every district's prefixes begin with C, V or X: most calls are none of them.
    const char16_t first = wpxPrefix[0].unicode();
    if (first != u'C' && first != u'V' && first != u'X') return QString();
    const QStringView firstTwo = QStringView(wpxPrefix).left(2);
    for (const District& d : kDistricts) {
        for (const char* p : d.firstTwo) {
            if (p && firstTwo == QLatin1String(p))
                return QLatin1String(d.district) + wpxPrefix.mid(2);
        }
    }
    return QString();
}

bool HasDigitInFirstSix(const QString& text) {
    const qsizetype n = std::min<qsizetype>(text.size(), 6);
    for (qsizetype i = 0; i < n; ++i)
        if (IsAsciiDigit(text[i])) return true;
    return false;
}

QString OperatorCall() {
    if (!gOperator.isEmpty()) return gOperator;
    StationView& station = Installed(gStationView);
    const QString myCall = station.Exists() ? station.MyCall() : QString();
    const QStringList pieces = myCall.split(u'/');
    if (pieces.size() == 1) return myCall;
    if (pieces.size() == 2 && pieces[0].size() != pieces[1].size())
        return pieces[0].size() > pieces[1].size() ? pieces[0] : pieces[1];
    QString joined = myCall;
    joined.remove(u'/');
    return joined;
}

QString CorrectedCallPart(const QString& sent, const QString& call) {
    if (call == sent) return QString();
    if (sent.contains(u'?') || !gSendPartialCalls) return call;
    const QString oldPrefix = CallPrefix(sent), newPrefix = CallPrefix(call);
    const QString oldSuffix = CallSuffix(sent), newSuffix = CallSuffix(call);
    const QString oldPortable = PortablePart(sent), newPortable = PortablePart(call);
    const bool samePrefix = oldPrefix == newPrefix;
    const bool sameSuffix = oldSuffix == newSuffix;
    const bool samePortable = oldPortable == newPortable;
    if (sameSuffix && samePortable) return newPrefix;
    if (samePrefix && samePortable) return newSuffix;
    if (samePrefix && sameSuffix) {
        if (!call.startsWith(newPortable)) return u'/' + newPortable;
        return newPortable + u'/';
    }
    return call;
}

}  // namespace TovoLoggerCommon
