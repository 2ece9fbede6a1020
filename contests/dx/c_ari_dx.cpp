/*
 * Scores and logs the ARI DX contest from two sides, and many methods branch on IamITA, which
 * looks up the own country at each call. An operator abroad has one section box for both kinds of
 * exchange, a serial number or an Italian province, so what was typed is first found in Sect.
 * QsoErrorString turns it into NR or a validated province, and the received exchange and the
 * province multiplier build on that result.
 */
#include "contests/dx/c_ari_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
const QString kAriDxProvinces = QStringLiteral("ARI");

// Mainland Italy and Sardinia have different country prefixes but form one side here. The own
// station and the worked one are both tested by this function, so the two sides cannot drift
// apart.
bool AriDxIsItaly(const QString& countryPrefix) {
    return countryPrefix == QLatin1String("I") || countryPrefix == QLatin1String("IS");
}
}  // namespace

void CARIDx::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ARIDX", "ARI DX INT", "ARI-DX", "BOTH", 2, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CARIDx::IamITA() { return AriDxIsItaly(Api().MyCountryPrefix()); }

bool CARIDx::IsItalian(const ContactFields& contact) { return AriDxIsItaly(contact.CountryPrefix()); }

QString CARIDx::FrameText(Contact&) {
    return IamITA() ? QStringLiteral("Snt        Rcv        Nr ") : QStringLiteral("Snt        SentNr       Rcv    Nr/Prov");
}

// An Italian station sends its province, which only the operator knows: the new log asks for it.
QString CARIDx::DefaultContestExchange(ContestInstance&) {
    return IamITA() ? QStringLiteral("Province") : QStringLiteral("001");
}

QString CARIDx::SentExch(Contact& contact) { return IamITA() ? contact.Sect() : Zeros(contact.SentNR(), 4); }

// Only a contact from abroad with an Italian station has a province to show. Otherwise the
// exchange is NR, which QsoErrorString fills from Sect when the operator is abroad.
QString CARIDx::RcvdExch(Contact& contact) {
    return !IamITA() && IsItalian(contact) ? contact.Sect() : Zeros(contact.NR(), 4);
}

void CARIDx::SetRcvdExch(const QString& text, Contact& contact) { contact.SetExchange1(text); }

QString CARIDx::DupeSqlString(ContactFields& contact) {
    // The exact mode: a station worked in USB may be worked again in LSB on the same band.
    if (IsSpot(contact)) return QString();
    // The clause begins with "and" because it extends a condition built elsewhere; for a spot
    // nothing is added, so the mode does not narrow the search.
    return QStringLiteral(" and ") + Equals(QStringLiteral("Mode"), contact.Mode()) + QLatin1Char(' ');
}

int CARIDx::ComputePoints(Contact& contact) {
    if (IsItalian(contact)) return IamITA() ? 0 : 10;
    if (Api().IsSameCountry(contact)) return 0;
    return Api().IsSameContinent(contact) ? 1 : 3;
}

QString CARIDx::MultSqlString(ContactFields& contact) {
    if (IsItalian(contact)) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CARIDx::MultSqlString2(ContactFields& contact) {
    if (IamITA() || !IsItalian(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CARIDx::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IamITA() ? QStringLiteral("SNTText 600, RCVText 600, RcvNrText 600")
                               : QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, SectionText 700"));
}

void CARIDx::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (contact.CallSign().isEmpty()) return;
    if (exchangeField && exchangeField->text().isEmpty())
        exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    // A serial number from an earlier contact is not offered again.
    if (sectionField && !IsItalian(contact) &&
        sectionField->text() == Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")))
        sectionField->clear();
}

QString CARIDx::QsoErrorString(Contact& contact) {
    if (IamITA()) {
        if (IsItalian(contact)) return QStringLiteral("QSO with I or IS stations not allowed");
    } else {
        // The range is tested on the double before the conversion to a whole number, so "40000" is
        // refused here. A province such as "MI" has the value 0 and passes.
        const double value = VB::Val(contact.Sect());
        if (value > 32767) return QStringLiteral("The number should be < 32768.");
        // A province leaves NR at 0, so the Italian branch below has to return before the final
        // test for a missing number.
        contact.SetNR(VB::ValInt(contact.Sect()));
        if (IsItalian(contact)) {
            const QString key = contact.Sect().isEmpty() ? QString()
                                                         : DBInterface::ValidateInLookup(kAriDxProvinces, contact.Sect());
            if (key.isEmpty()) return QStringLiteral("Missing/Invalid ARI Province ");
            // Storing the lookup's key gives MultSqlString2 one spelling to compare.
            contact.SetSect(key);
            return QString();
        }
    }
    return contact.NR() == 0 ? QStringLiteral("Missing number") : QString();
}

// The second argument is a fraction of a day: 0.5 moves the start to 12:00. EndOfContest counts
// from this result and follows any change to it.
QDateTime CARIDx::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

QDateTime CARIDx::EndOfContest(const QDateTime& date) {
    // One minute short of 24 hours: the last minute, Sunday 12:00, is outside.
    return StartOfContest(date).addSecs(23 * 3600 + 59 * 60);
}

void CARIDx::LogInfo(LogItems& items) {
    AddColumns(items, IamITA() ? QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, "
                                                "CountryPrefix 500, IsMultiplier1 400, NR 500, Points 600")
                               : QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, "
                                                "RCV 500, CountryPrefix 500, IsMultiplier1 400, Sect 400, "
                                                "IsMultiplier2 400, Points 600"));
}

QString CARIDx::CabrilloString(Contact& contact) {
    const bool italian = IamITA();
    // The province is the same for the whole log, so it is cut from the contest's sent exchange at
    // the last blank and not read from the contact.
    const QString sent = italian ? VB::Trim(TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" ")))
                                 : Zeros(contact.SentNR(), 3);
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 4) +
                   ContestPlugInAPI::StrPad(sent, 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                   ContestPlugInAPI::StrPad(contact.RCV(), 3);
    // An Italian operator receives numbers only, from NR. Abroad it may be a number or a province,
    // so the text in Sect is used.
    line += italian ? ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 4) : RightIn(ZerosText(contact.Sect(), 3), 4);
    const QString category = Api().OperatorCategory();
    // Only these two categories add a closing number; for others the line stops after the
    // exchange.
    if (category == QLatin1String("MULTI-MULTI")) line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO")) line += QString::number(contact.Run1Run2());
    return line;
}
