/*
 * Validates, scores and formats contacts that carry a place (state, province or country prefix)
 * and a second value, a serial number or a power. Exchange1Changed sorts the typed place into Sect
 * and Exchange1, and QsoErrorString judges the result; ComputePoints and MultSqlString ask
 * QsoErrorString again instead of keeping a flag. The SQL methods return pieces of a condition,
 * and where an object may be a contact or a spot, dynamic_cast tells them apart.
 */
#include "contests/regional/c_eqso.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/database.h"
#include "logdb/lookup_table.h"
#include "logdb/packet_spot.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// Sends a state or province: a listed one was taken, or the station is in the USA, Canada,
// Hawaii or Alaska.
bool EqsoIsStateProvinceStation(ContactFields& object) {
    if (!object.Sect().isEmpty()) return true;
    const QString prefix = object.CountryPrefix();
    // An object that is not a Contact cannot be asked IsUSVE here, so for a spot the decision
    // rests on the prefixes compared below.
    if (auto* contact = dynamic_cast<Contact*>(&object); contact && contact->IsUSVE()) return true;
    return prefix == kUSA || prefix == kCanada || prefix == QLatin1String("KH6") || prefix == QLatin1String("KL");
}

bool EqsoIsDupe(ContactFields& object) {
    if (auto* contact = dynamic_cast<Contact*>(&object)) return contact->IsDupe();
    if (auto* spot = dynamic_cast<PacketSpot*>(&object)) return spot->IsDupe();
    return false;
}

}  // namespace

void CEQSO::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"EQSO", "EQSO", "EQSO", "BOTH", 3, "Sect", "N/A", "N/A", 1, 1, nullptr}});
}

ScoreValue CEQSO::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Converting each count first makes the sum and the product run in ScoreValue instead of int.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

void CEQSO::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField).trimmed();
    // Both fields are cleared first, so text that is neither a listed state nor the station's own
    // prefix leaves Exchange1 empty and QsoErrorString reports it. A listed state fills Sect as
    // well, a country prefix only Exchange1; EqsoIsStateProvinceStation relies on this difference.
    contact.SetSect(QString());
    contact.SetExchange1(QString());
    const QString key = DBInterface::ValidateInLookup(StateListType(), text);
    if (!key.isEmpty()) {
        contact.SetSect(key);
        contact.SetExchange1(key);
    } else if (!text.isEmpty() && text == contact.CountryPrefix()) {
        contact.SetExchange1(text);
    }
}

QString CEQSO::QsoErrorString(Contact& contact) {
    const QString power = contact.MiscText();
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing or Invalid Exchange");
    if (power.isEmpty()) return QStringLiteral("Must Log SN# or Pwr");
    // A single digit is refused, so number 5 has to be logged as 05 or 005. Text that is not a
    // number needs a W in either case, as in 100W or 5w.
    if (IsNumber(power) && power.size() < 2) return QStringLiteral("SN# too short");
    if (!IsNumber(power) && !power.contains(QLatin1Char('W'), Qt::CaseInsensitive)) return QStringLiteral("Not a SN# or Pwr");
    return QString();
}

int CEQSO::ComputePoints(Contact& contact) {
    if (!QsoErrorString(contact).isEmpty()) return 0;
    const QString category = Api().ContestPower();
    int base = 0;
    if (category == QLatin1String("HIGH"))
        base = 1;
    else if (category == QLatin1String("LOW"))
        base = 7;
    else if (category == QLatin1String("QRP"))
        base = 10;
    const QString sent = contact.MiscText();
    // In the LOW category serial number 001 earns 5 * 7 = 35 points and 100W earns 3 * 7 = 21. A
    // category other than the three above leaves base at 0, and the contact earns nothing.
    return (sent.size() > 1 && IsNumber(sent) ? 5 : 3) * base;
}

QString CEQSO::MultSqlString(ContactFields& object) {
    auto* contact = dynamic_cast<Contact*>(&object);
    // The word Exchange picks out one message of QsoErrorString, the missing place. A contact that
    // lacks only its serial number or power can still be a multiplier. Rewording that message
    // would change this test.
    if ((contact && QsoErrorString(*contact).contains(QLatin1String("Exchange"))) || EqsoIsDupe(object)) return kExit;
    QString condition;
    // A country is matched by its prefix, a state by Exchange1. OH is both Ohio and a prefix of
    // Finland, so the state condition leaves out rows whose country prefix is the same text.
    if (!EqsoIsStateProvinceStation(object) && !object.Exchange1().isEmpty())
        condition = Equals(QStringLiteral("CountryPrefix"), object.CountryPrefix());
    else
        condition = Equals(QStringLiteral("Exchange1"), object.Exchange1()) + QStringLiteral(" and CountryPrefix <> ") +
                    DBInterface::SqlText(object.Exchange1());
    return condition + QStringLiteral(" and ") + Equals(QStringLiteral("Mode"), object.Mode());
}

QString CEQSO::DupeSqlString(ContactFields& object) {
    auto* contact = dynamic_cast<Contact*>(&object);
    if (!contact) return QString();
    // The clause narrows the dupe search to the same place, so a call worked from OH may be worked
    // again from MI. It begins with "and" because it extends a condition that already exists.
    if (contact->CallSign().contains(QLatin1Char('/')) || !contact->Exchange1().isEmpty())
        return QStringLiteral(" and ") + Equals(QStringLiteral("exchange1"), contact->Exchange1()) + QLatin1Char(' ');
    return QString();
}

QString CEQSO::DigitalModeSqlString(ContactFields& object) { return DigitalGroupClause(object.Mode()); }

QString CEQSO::SentExch(Contact&) { return Api().ContestSentExch(); }
QString CEQSO::RcvdExch(Contact& contact) { return contact.Exchange1(); }

void CEQSO::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    // Each step writes only a value it found, so that the next step may still fill the box.
    auto fill = [&](const QString& value) { return !value.isEmpty() && FillIfEmpty(exchangeField, value); };
    if (fill(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")))) return;
    if (PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); })) return;
    if (contact.IsVE() && fill(DBInterface::ValidateInLookup(StateListType(), contact.WPXPrefix()))) return;
    const QString prefix = contact.CountryPrefix();
    // The prefix is offered only where it is the whole exchange: stations in the USA, Canada,
    // Hawaii and Alaska send a state or province, and a call with a slash may be operating from
    // another country.
    if (!contact.IsUSVE() && prefix != QLatin1String("KH6") && prefix != QLatin1String("KL") &&
        !contact.CallSign().contains(QLatin1Char('/')))
        fill(prefix);
}

void CEQSO::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, Exchange1Text 700, MiscText 900"));
}

void CEQSO::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 700, "
                                     "MiscText 900, IsMultiplier1 400, Points 600"));
}

QString CEQSO::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 15) + ContestPlugInAPI::StrPad(contact.SNT(), 3);
    if (api.IsRoverMode()) text += ContestPlugInAPI::StrPad(contact.RoverLocation(), 6);
    text += ContestPlugInAPI::StrPad(api.ContestSentExch(), 6) + ContestPlugInAPI::CallPad(contact.CallSign(), 15) +
            ContestPlugInAPI::StrPad(contact.RCV(), 3) + ContestPlugInAPI::StrPad(contact.Exchange1(), 6) +
            ContestPlugInAPI::StrPad(contact.MiscText(), 8);
    // At most one number ends the line: the networked computer's for multi-multi, otherwise the
    // run number for multi-two.
    if (api.IsMultiMulti())
        text += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (api.IsMultiTwo())
        text += QString::number(contact.Run1Run2());
    return text;
}

QString CEQSO::GenericPrintStringHeader() {
    QString header = QStringLiteral("Date     Time   Freq    Mode   MyCall            Exch          Call              Exch  "
                                    "             Pts");
    // GenericPrintString adds the rover location under the same condition, so heading and rows
    // gain the column together.
    if (Api().IsRoverMode()) header += QStringLiteral("    RoverQTH");
    return header;
}

QString CEQSO::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QDateTime ts = contact.Timestamp().toUTC();
    const QString myCall = gStation ? gStation->MyCall() : QString();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QStringLiteral("   ") + LeftIn(contact.Mode().left(4), 4);
    // Values are cut before they are set in their columns, so a long call cannot push the rest of
    // the line to the right.
    line += QStringLiteral("  ") + LeftIn(myCall.left(15), 16) + RightIn(contact.SNT().left(3), 4);
    line += RightIn(api.ContestSentExch().left(6), 10);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign().left(15), 16) + RightIn(contact.RCV().left(3), 4);
    line += RightIn(contact.Exchange1().left(6), 7) + RightIn(contact.MiscText().left(8), 9);
    // Two digits are enough, since the most a contact can earn is 5 * 10 = 50.
    line += RightIn(QString::number(contact.Points()).left(2), 3);
    if (api.IsRoverMode()) line += RightIn(contact.RoverLocation().left(6), 7);
    return line;
}
