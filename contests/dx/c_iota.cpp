/*
 * Holds the rules of an islands contest built on comparing references as text. NormalisedReference
 * brings a reference to the form EU005, and ComputePoints and QsoErrorString write that form back
 * into Sect. MultSqlString takes Sect as it finds it, so an island counts as one only if its
 * spelling was settled before. The own reference comes from the log's sent exchange and decides
 * between island and mainland points as well as the Cabrillo text.
 */
#include "contests/dx/c_iota.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
// The comparison with these entries is case-sensitive, so a reference has to start with capital
// letters.
const QStringList& IotaContinents() {
    static const QStringList continents = {"NA", "SA", "EU", "AF", "OC", "AN", "AS", "AU"};
    return continents;
}

// Only digits: a sign or a blank keeps the reference as it was typed.
bool IotaPlainNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

// Returned as written in the log settings. ComputePoints compares it with a normalised Sect, so
// the own reference has to be given in the form EU005.
QString IotaOwnReference(ContestPlugInAPI& api) { return TovoLoggerCommon::TextFromLast(VB::Trim(api.ContestSentExch())); }
}  // namespace

QString CIOTA::NormalisedReference(const QString& reference) {
    // Text of two characters or fewer leaves an empty rest and comes back unchanged. The detour
    // through a number also drops surplus zeros: EU0005 becomes EU005.
    const QString rest = reference.mid(2);
    if (!IotaPlainNumber(rest)) return reference;
    return reference.left(2) + Zeros(rest.toInt(), 3);
}

void CIOTA::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"IOTA", "IOTA", "RSGB-IOTA", "Both", 3, "Sect", "N/A", "N/A", 1, 1, "3.0"}});
}

// Both factors are converted before the product, so the multiplication is done in ScoreValue and
// not in int. The other multipliers are ignored because the contest has only one.
ScoreValue CIOTA::ComputeScore(int points, int mult1, int, int) { return ScoreValue(points) * ScoreValue(mult1); }

QString CIOTA::SentExch(Contact&) { return Api().ContestSentExch(); }

int CIOTA::ComputePoints(Contact& contact) {
    // Has to come before the comparison with the own reference, and it leaves the normalised form
    // in the contact.
    contact.SetSect(NormalisedReference(contact.Sect()));
    // A sent exchange shorter than four characters, such as "001", has no room for a reference, so
    // the own station counts as mainland: 2 points without an island, 15 with one.
    if (VB::Trim(Api().ContestSentExch()).size() < 4) return contact.Sect().isEmpty() ? 2 : 15;
    if (contact.Sect().isEmpty()) return 5;
    return contact.Sect() == IotaOwnReference(Api()) ? 5 : 15;
}

QString CIOTA::MultSqlString(ContactFields& contact) {
    if (contact.Sect().isEmpty()) return kExit;
    // With the mode in the clause the same island counts again in the other mode; the brackets
    // keep the pair together when further conditions are joined to it.
    return QStringLiteral("(") + Equals(QStringLiteral("Sect"), contact.Sect()) + QStringLiteral(" and ") +
           Equals(QStringLiteral("Mode"), contact.Mode()) + QStringLiteral(")");
}

QString CIOTA::QsoErrorString(Contact& contact) {
    // The serial number error is held back, not returned at once, so that a faulty reference is
    // reported ahead of it.
    QString result = contact.NR() == 0 ? QStringLiteral("Missing/Invalid Serial Number") : QString();
    const QString sect = contact.Sect();
    // No reference is valid: the contact is with a mainland station.
    if (sect.isEmpty()) return result;
    if (!IotaContinents().contains(sect.left(2))) return QStringLiteral("Invalid Continent in IOTA Nr");
    // A continent alone, such as "EU", fails here because no number follows it.
    if (sect.size() > 2 && IsNumber(sect.mid(2))) {
        contact.SetSect(NormalisedReference(sect));
        return result;
    }
    return QStringLiteral("Invalid Island ### in IOTA Nr");
}

void CIOTA::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (VB::Trim(contact.CallSign()).isEmpty() || !sectionField) return;
    // The call history of the worked call, as the contact handed in carries it.
    PrefillFromCallHistory(contact, sectionField, [](const CallHistory& history) { return history.Sect(); });
    // The continent is only a fallback for when the call history supplied nothing.
    if (!sectionField->text().isEmpty()) return;
    if (gEnterMode || contact.NR() <= 0) return;
    const QString continent = contact.Country().Continent();
    // Enters just the two letters; the operator has to add the island number before QsoErrorString
    // accepts the reference.
    if (IotaContinents().contains(continent)) sectionField->setText(continent);
}

QDateTime CIOTA::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

QDateTime CIOTA::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(1); }

void CIOTA::LogInfo(LogItems& items) {
    const QString mode = TovoLoggerCommon::IsMultiModeContest() ? QStringLiteral("Mode 500, ") : QString();
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, ") + mode +
                          QStringLiteral("SentNR 500, NR 500, Sect 600, IsMultiplier1 400, Points 500"));
}

void CIOTA::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, RcvNrText 600, SectionText 850"));
}

QString CIOTA::CabrilloString(Contact& contact) {
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3);
    line += Zeros(contact.SentNR(), 4) + QLatin1Char(' ');
    const QString own = IotaOwnReference(Api());
    // Only a reference of exactly five characters is written, EU005 as EU-005; anything else
    // yields dashes, as for a mainland station.
    line += own.size() == 5 ? own.left(2) + QLatin1Char('-') + ContestPlugInAPI::StrPad(own.right(3), 3)
                            : QStringLiteral("------ ");
    line += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3);
    line += Zeros(contact.NR(), 4) + QLatin1Char(' ');
    // Removing a typed hyphen first makes EU-005 and EU005 come out alike, instead of doubling the
    // hyphen.
    const QString received = QString(contact.Sect()).remove(QLatin1Char('-'));
    line += received.size() < 3 ? QStringLiteral("------")
                                : received.left(2) + QLatin1Char('-') + ZerosText(received.mid(2), 3);
    line += TransmitterText(Api(), contact, TransmitterTail::NetworkedNr);
    return line;
}
