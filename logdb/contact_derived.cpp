// Values a contact derives from its stored fields, for the windows and above all for the
// contest rules, which call them by name.

#include <cmath>

#include "contest/contest.h"
#include "core/call_sign.h"
#include "core/grid_square.h"
#include "core/region_tables.h"
#include "station/station.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/exchange_lookups.h"

namespace {

// Hands out the station's contest as a bare pointer that may be null; each caller below tests it
// before use.
Contest* ContactDerivedCurrentContest() { return gStation ? gStation->CurrentContestObject() : nullptr; }

QString OwnGrid() { return gStation ? gStation->GridSquare() : QString(); }

// 180 degrees on from a bearing, rounded half to even, kept within 0..359.
double ReverseBearing(double bearing) {
    // Rounding comes before the wrap, so a sum that rounds up to 360 still ends as 0: 179.7 gives
    // 359.7, then 360, then 0. A bearing of 350 gives 530 and then 170.
    double l = std::fmod(VB::Round(180.0 + bearing), 360.0);
    // fmod keeps the sign of its first argument, so a bearing below -180 needs lifting: -200 gives
    // -20 and then 340.
    if (l < 0) l += 360.0;
    return l;
}

QString Whole(double v) { return VB::FormatZeros(v, 1); }

}  // namespace

// The contact's own grid, when it has one, takes precedence over the heading of its country, which
// is one value for the whole country.
float Contact::Heading() const {
    if (!m_GridSquare.isEmpty()) return TovoLoggerCommon::GridBearing(OwnGrid(), m_GridSquare);
    return m_country->Heading();
}

float Contact::LPHeading() const {
    // The long path from a grid is the short path turned round, and so a whole number of degrees.
    // Without a grid the country supplies its own value.
    if (!m_GridSquare.isEmpty())
        return float(ReverseBearing(TovoLoggerCommon::GridBearing(OwnGrid(), m_GridSquare)));
    return m_country->LPHeading();
}

double Contact::KMDistance(const QString& aGridSquare) const {
    // Only the four and six character forms are measured; any other length, an empty grid
    // included, gives 0. The length of aGridSquare is not tested here.
    if (m_GridSquare.size() != 4 && m_GridSquare.size() != 6) return 0;
    return TovoLoggerCommon::DistanceBetween(LatFromGridSquare(), LongFromGridSquare(),
                                             TovoLoggerCommon::LatFromGridSquare(aGridSquare),
                                             TovoLoggerCommon::LongFromGridSquare(aGridSquare));
}

double Contact::LatFromGridSquare() const { return TovoLoggerCommon::LatFromGridSquare(m_GridSquare); }

double Contact::LongFromGridSquare() const { return TovoLoggerCommon::LongFromGridSquare(m_GridSquare); }

QString Contact::GridBearingDescription() const {
    const QString own = OwnGrid();
    const double km = KMDistance(own);
    const double b = TovoLoggerCommon::GridBearing(own, m_GridSquare);
    const Contest* contest = ContactDerivedCurrentContest();
    // Only the label depends on the contest: the number after it is the reversed bearing in both
    // cases.
    const QString r = (contest && contest->IsVhfUhf()) ? QStringLiteral(" km, Rev = ") : QStringLiteral(" km, LP = ");
    // The kilometres are the base value and the miles are derived from them: 100 km makes 62.14
    // before formatting.
    return QStringLiteral("Bearing = ") + Whole(b) + QStringLiteral("°, ") + Whole(km * 0.621371192237334) +
           QStringLiteral("  mi, ") + Whole(km) + r + Whole(ReverseBearing(b)) + QStringLiteral("°");
}

QString Contact::BearingDescription() const {
    // The most exact source comes first: the grid, then the section, then the call. A section for
    // which the country has no description falls through to the call.
    if (m_GridSquare.size() >= 4) return GridBearingDescription();
    if (!m_Sect.isEmpty()) {
        const QString bySection = m_country->BearingDescription(m_Sect);
        if (!bySection.isEmpty()) return bySection;
    }
    return m_country->BearingDescription(m_CallSign);
}

QString Contact::Description() const {
    const QString text = m_country->CountryDescription() + QStringLiteral(", ") + BearingDescription();
    // When both parts are empty only the separator is left, and the caller gets an empty string
    // instead. If just one part is empty, the separator stays in the text.
    return text == QLatin1String(", ") ? QString() : text;
}

int Contact::ZoneForCurrentContest() {
    const Contest* contest = ContactDerivedCurrentContest();
    // Without a current contest the IARU zone is the answer, as it is for a contest that does not
    // count CQ zones.
    if (contest && contest->IsCQZoneMultContest()) return m_country->DefaultCQZone(*this);
    return m_country->DefaultIARUZone(*this);
}

bool Contact::IsUS() const { return CountryPrefix() == QLatin1String("K"); }

bool Contact::IsVE() const { return CountryPrefix() == QLatin1String("VE"); }

bool Contact::IsUSVE() const { return IsUS() || IsVE(); }

// The tests for K and VE want the exact prefix, while this one and the next accept whatever starts
// with the given letters, so KL7 passes as well as KL.
bool Contact::IsUSVEKL() const { return IsUSVE() || CountryPrefix().startsWith(QLatin1String("KL")); }

bool Contact::IsUSVEKLKH6KP4KP2() const {
    const QString p = CountryPrefix();
    return IsUSVE() || p.startsWith(QLatin1String("KL")) || p.startsWith(QLatin1String("KH6")) ||
           p.startsWith(QLatin1String("KP4")) || p.startsWith(QLatin1String("KP2"));
}

bool Contact::IsCommonwealth() const { return TovoLoggerCommon::IsCommonwealthCountry(CountryPrefix()); }

QString Contact::Callarea() const {
    const QString p = CountryPrefix();
    // A prefix ending in a digit already names its area, so KP4 is returned as it is. K with the
    // WPX prefix W6 becomes K6, and K without a WPX prefix stays K. Both emptiness tests must come
    // before back(), which needs at least one character.
    if (!p.isEmpty() && p.back().isDigit()) return p;
    return m_WPXPrefix.isEmpty() ? p : p + m_WPXPrefix.back();
}

QString Contact::WPXCallArea() const { return TovoLoggerCommon::WPXCallArea(CountryPrefix(), m_WPXPrefix); }

QString Contact::SectionFromComment() const { return TovoLoggerCommon::SectionFromComment(m_Comment); }

QString Contact::StateFromComment() const { return TovoLoggerCommon::StateFromComment(m_Comment); }

bool Contact::IsMult() { return DBInterface::IsMultiplier(*this); }

bool Contact::IsMultZN() { return DBInterface::IsMultiplierTwo(*this); }

int Contact::MultCount() {
    // Asks for all three kinds, however many the contest uses, and adds the answers, so the result
    // lies between 0 and 3.
    return int(DBInterface::IsMultiplier(*this)) + int(DBInterface::IsMultiplierTwo(*this)) +
           int(DBInterface::IsMultiplierThree(*this));
}

bool Contact::IsAnyMult() { return MultCount() > 0; }

bool Contact::IsWorkable() {
    const Contest* contest = ContactDerivedCurrentContest();
    // With no contest there is no rule to refuse a station, so every contact counts as workable.
    return contest ? contest->IsWorkable(*this) : true;
}

bool Contact::IsQTC() const { return m_Exchange1.endsWith(QLatin1String("QTC")); }

bool Contact::IsQTCSR() {
    // An unset state hook counts as the QSO state, so the second hook then decides; if that one is
    // unset too, the answer is false.
    const QString state = ContactHooks::QTCState ? ContactHooks::QTCState() : QStringLiteral("QSO");
    if (state != QLatin1String("QSO")) return false;
    return ContactHooks::IsQTCSntRcvd && ContactHooks::IsQTCSntRcvd(*this);
}

void Contact::UpdateFromCallHistory() { TovoLoggerCommon::UpdateFromCallHistory(*this, m_callHist.get()); }

void Contact::FindSect() { TovoLoggerCommon::FindSect(*this); }
