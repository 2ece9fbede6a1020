/*
 * Holds the rules of an RTTY contest in which stations exchange an age, kept in Exchange1. Sect is
 * not received: it is a call area looked up from the contact, filled in by ComputePoints or, if
 * still empty, by MultSqlString2. IsBARTG sends a contact to one of the two multipliers, its call
 * area or its country, so the two clauses have to keep opposite tests.
 */
#include "contests/dx/c_jarts_ww.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"

using namespace DxRules;

void CJARTSWW::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"JARTSWWRTY", "JARTS WW RTTY Contest", "JARTS-WW-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 2, 1, "2.0"}});
}

QString CJARTSWW::SentExch(Contact&) { return Api().ContestSentExch(); }

// Padded to two digits, so 9 is shown as "09".
QString CJARTSWW::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 2); }

void CJARTSWW::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // The age sent earlier by the same callsign can be offered again, but only while the field is
    // still empty.
    if (!exchangeField || !exchangeField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

int CJARTSWW::ComputePoints(Contact& contact) {
    const int points = Api().IsSameContinent(contact) ? 2 : 3;
    // A callsign of one or two characters leaves Sect untouched. For longer ones Sect is set
    // afresh or cleared, so that a corrected callsign does not keep the area of the previous one.
    if (contact.CallSign().length() > 2)
        contact.SetSect(IsBARTG(contact) ? CallAreaFromLookup(contact, QStringLiteral("BARTG")) : QString());
    return points;
}

QString CJARTSWW::MultSqlString(ContactFields& contact) {
    return IsBARTG(contact) ? kExit : LandCountryEquals(contact);
}

QString CJARTSWW::MultSqlString2(ContactFields& contact) {
    const bool areas = IsBARTG(contact);
    // Supplies the area for a contact that reaches this point without one; a value already there
    // is kept. The contact handed in is changed, even when no clause follows.
    if (contact.Sect().isEmpty())
        contact.SetSect(areas ? CallAreaFromLookup(contact, QStringLiteral("BARTG")) : QString());
    return areas ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CJARTSWW::QsoErrorString(Contact& contact) {
    // An empty field and text that is not a number give the same message; the size of the number
    // is not tested.
    return contact.Exchange1().isEmpty() || !IsNumber(contact.Exchange1()) ? QStringLiteral("Missing/Invalid Age")
                                                                            : QString();
}

void CJARTSWW::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                     "CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 500, Points 500"));
}

void CJARTSWW::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600"));
}

QString CJARTSWW::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The own age comes from the log settings and is trimmed before padding, since surrounding
    // blanks would count towards the two characters.
    QString line = api.CallPad(api.MyCall(), 12) + api.StrPad(contact.SNT(), 3) +
                   ZerosText(api.ContestSentExch().trimmed(), 2) + QStringLiteral("     ") +
                   api.CallPad(contact.CallSign(), 12) + api.StrPad(contact.RCV(), 3) +
                   ZerosText(contact.Exchange1(), 2) + QLatin1Char(' ');
    // A multi-two log writes the run as stored (1 or 2), not less one.
    const QString category = api.OperatorCategory();
    // Only the two multi-transmitter categories add a number at the end; for other categories the
    // line ends with the blank after the received age.
    if (category == QStringLiteral("MULTI-MULTI"))
        line += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (category == QStringLiteral("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}
