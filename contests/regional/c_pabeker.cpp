/*
 * Rules for a CW and an SSB contest in which Dutch stations exchange a report and a QSL region
 * number. The region lives in the contact's Sect, which is both the exchange received and the
 * multiplier. QsoErrorString does more than check: it writes the country and a two-digit region
 * back into the contact, and MultSqlString compares that same field. IsDutchContact decides for
 * both points and multipliers whether a contact counts.
 */
#include "contests/regional/c_pabeker.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

const QString kPabekerDutch = QStringLiteral("PA");

}  // namespace

void CPABEKER::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"PABEKERSSB", "PABEKER SSB", "PABEKER-SSB", "SSB", 3, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"PABEKERCW", "PABEKER CW", "PABEKER-CW", "CW", 3, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

// Both ends have to be PA. With an own station from another country, ComputePoints gives 0 and
// MultSqlString no multiplier, even for a Dutch call.
bool CPABEKER::IsDutchContact(ContactFields& contact) {
    return contact.CountryPrefix() == kPabekerDutch && Api().MyCountryPrefix() == kPabekerDutch;
}

int CPABEKER::ComputePoints(Contact& contact) { return IsDutchContact(contact) ? 1 : 0; }

bool CPABEKER::IsWorkable(ContactFields& contact) { return RulesKit::LandCountryPrefix(contact) == kPabekerDutch; }

// Without a region there is nothing to compare yet, and the answer is an empty text; kExit is kept
// for a contact that cannot give a multiplier.
QString CPABEKER::MultSqlString(ContactFields& contact) {
    if (contact.Sect().isEmpty()) return QString();
    return IsDutchContact(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CPABEKER::QsoErrorString(Contact& contact) {
    // The log row holds PA whatever the call's own country, as the contest's log sheet does.
    contact.SetCountryPrefix(kPabekerDutch);
    if (contact.CountryPrefix() != kPabekerDutch) return QStringLiteral("Alleen PA stations");
    QString region = contact.Sect();
    if (region.isEmpty()) return QStringLiteral("QSL regio is leeg");
    if (!IsNumber(region)) return QStringLiteral("QSL regio is geen getal");
    // A region typed as 7 is stored as 07, so the lookup and the multiplier condition see one
    // spelling and 7 and 07 do not count as two regions.
    if (region.size() == 1 && WholeVal(region) < 10) {
        region.prepend(QLatin1Char('0'));
        contact.SetSect(region);
    }
    // Here a non-empty answer is the good case: the region was found, and the empty text returned
    // means no error.
    if (!Api().ValidateViaLookup(QStringLiteral("0151"), region).isEmpty()) return QString();
    return QStringLiteral("Geen geldig QSL regio (01-51)");
}

void CPABEKER::SpacePressed(Contact& contact, bool isDupe, QLineEdit*, QLineEdit* sectionField, QLineEdit*,
                            QLineEdit*) {
    // A region already typed is left alone.
    if (!sectionField || !sectionField->text().isEmpty()) return;
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect"));
    if (isDupe || !IsNumber(earlier)) sectionField->setText(earlier);
}

// The own region is the same in each contact, so it comes from the log's sent exchange and not
// from the contact.
QString CPABEKER::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CPABEKER::RcvdExch(Contact& contact) { return ZerosText(contact.Sect(), 2); }

QString CPABEKER::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += QStringLiteral("  ") + LeftIn(QString::number(contact.Band()), 3);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.SNT().left(3), 4);
    line += QStringLiteral(" R") + LeftIn(Api().ContestSentExch().left(6), 6);
    line += RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral(" R") + ZerosText(contact.Sect(), 2);
    // A contact that is no multiplier gets five blanks, as wide as the region's column, so the
    // points stay in line.
    line += QStringLiteral("     ") + (contact.IsMultiplier1() ? LeftIn(contact.Sect(), 5) : QStringLiteral("     "));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    // Duplicates are told by the contact type and not by zero points, which a contact that is not
    // between two PA stations has as well.
    if (contact.ContactType() == QLatin1String("D")) line += QStringLiteral("  dupe");
    return line;
}

ScoreValue CPABEKER::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Each value is converted before the arithmetic, so sum and product are formed in ScoreValue
    // and not in int. With 120 points and 30 regions the score is 3600; without a multiplier it is
    // 0.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

void CPABEKER::EntryWindowInfo(LogItems& items) {
    // There is no serial number to enter: the region is all that is exchanged besides the report.
    AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, SectionText 600"));
}

void CPABEKER::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1600, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 600, IsMultiplier1 500, "
                                     "Points 500"));
}
