/*
 * Applies the rules of two contests that share one exchange, a zone or identifier held in Sect.
 * Where they differ the code asks for the contest's name, through IsRrtct() or, while a log is
 * being prepared, from the log handed in. Sect feeds the exchange check, the points and the first
 * multiplier condition; the country prefix feeds a second condition for RRTCT. A spot has no
 * exchange yet, so its zone is derived from the station.
 */
#include "contests/dx/c_rrtc.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

void CRRTC::RegisterContests(ContestPlugInAPI& api) {
    // The first text of the second row must stay equal to the name that IsRrtct(),
    // DefaultContestExchange() and EntryCategories() compare with; otherwise RRTCT would run under
    // the RRTC rules.
    RegisterRows(api, {
                          {"RRTC", "RRTC", "RRTC", "Both", 3, "Sect", "N/A", "N/A", 2, 1, "3.0"},
                          {"RRTCT", "RRTCT", "RRTC", "Both", 3, "CountryPrefix", "N/A", "N/A", 2, 1, "3.0"},
                      });
}

QString CRRTC::MultWindowType() const { return IsRrtct() ? QStringLiteral("Section") : QStringLiteral("RRTC"); }

QString CRRTC::DefaultContestExchange(ContestInstance& log) {
    // Asked while File > New prepares the log, before it becomes the current contest: the log
    // handed in names the contest.
    return log.ContestName() == QLatin1String("RRTCT") ? QStringLiteral("AAA") : QString::number(Api().IARUZone());
}

QString CRRTC::FrameText(Contact&) {
    return IsRrtct() ? QStringLiteral("Snt         Rcv          Exch") : QStringLiteral("Snt          Rcv            Exch");
}

QString CRRTC::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CRRTC::RcvdExch(Contact& contact) { return contact.Sect(); }
void CRRTC::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CRRTC::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CRRTC::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    FillIfEmpty(sectionField, PaddedZone(ConvertZone(contact)));
}

QString CRRTC::QsoErrorString(Contact& contact) {
    const int wavelength = TovoLoggerCommon::WavelengthFromFreq(contact.Freq());
    // The band is judged before the exchange, so a contact on 160 or 80 m is reported for its band
    // even when its zone is right.
    if (wavelength == 160 || wavelength == 80) return QStringLiteral("No contest on this band!");
    return ZoneOrIdentifierError(contact, 3);
}

int CRRTC::ComputePoints(Contact& contact) {
    // In RRTC too, an identifier in place of a zone earns one point, whatever the continent.
    if (IsRrtct() || !IsZone(contact.Sect())) return 1;
    ContestPlugInAPI& api = Api();
    // Zones are compared as numbers, so 08 and 8 agree. With own zone 8, a contact in zone 8 gives
    // 1, zone 9 on the same continent 3, and zone 28 on another continent 5.
    if (WholeVal(contact.Sect()) == api.IARUZone()) return 1;
    return api.IsSameContinent(contact) ? 3 : 5;
}

QString CRRTC::MultSqlString(ContactFields& contact) {
    const QString sect = contact.Sect();
    if (IsSpot(contact)) {
        const int zone = ConvertZone(contact);
        const QString condition = Equals(QStringLiteral("Sect"), PaddedZone(zone));
        // A Sect already filled is kept, though the condition still asks for the derived zone.
        if (sect.isEmpty()) contact.SetSect(QString::number(zone));
        return condition;
    }
    // Padding makes 8 and 08 one multiplier. An identifier counts in RRTC but gives an empty
    // condition in RRTCT.
    if (IsZone(sect)) return Equals(QStringLiteral("Sect"), ZerosText(sect, 2));
    return IsRrtct() ? QString() : Equals(QStringLiteral("Sect"), sect);
}

QString CRRTC::MultSqlString2(ContactFields& contact) {
    if (!IsRrtct()) return kExit;
    // European and Asiatic Russia count as one country.
    const QString european = CountryFileSpelling(QStringLiteral("RA"));
    const QString asiatic = CountryFileSpelling(QStringLiteral("RA9"));
    const QString prefix = contact.CountryPrefix();
    // The condition names both prefixes, so a contact with Asiatic Russia finds an earlier one
    // with European Russia and the reverse.
    if (prefix == european || prefix == asiatic)
        return QLatin1Char('(') + Equals(QStringLiteral("CountryPrefix"), european) + QStringLiteral(" OR ") +
               Equals(QStringLiteral("CountryPrefix"), asiatic) + QLatin1Char(')');
    return Equals(QStringLiteral("CountryPrefix"), prefix);
}

std::vector<EntryCategory> CRRTC::EntryCategories(ContestInstance& log) {
    if (log.ContestName() != QLatin1String("RRTCT")) return {};
    return {{QStringLiteral("OperatorCategory"), QStringLiteral("MULTI-OP")},
            {QStringLiteral("TransmitterCategory"), QStringLiteral("ONE")},
            {QStringLiteral("StationCategory"), QStringLiteral("PORTABLE")}};
}

QString CRRTC::SpecialInstructions() {
    if (!IsRrtct()) return QString();
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!log) return QString();
    // Each line ends in a line feed and then a carriage return, as the sponsor's note is written.
    const QString end = QStringLiteral("\n\r");
    QString text;
    // Each category that does not fit adds its own line: a multi-operator entry with one
    // transmitter but a fixed station gets the last line alone. An entry that fits all three gets
    // an empty text.
    if (!log->IsMultiOne()) text += QStringLiteral("CATEGORY-Operator: MULTI-Op is requred!") + end;
    if (log->TransmitterCategory() != QLatin1String("ONE")) text += QStringLiteral("CATEGORY-TRANSMITTER: ONE is requred!") + end;
    if (log->StationCategory() != QLatin1String("PORTABLE"))
        text += QStringLiteral("CATEGORY-Station: PORTABLE is requred!") + end;
    return text;
}

QString CRRTC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return ZoneExchangeCabrilloLine(api, contact) + TransmitterText(api, contact, TransmitterTail::NetworkedNr);
}

void CRRTC::LogInfo(LogItems& items) {
    // Nummults() is 2 for RRTCT alone, so its log has a column for the second multiplier.
    if (IsRrtct())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 600, IsMultiplier1 500,"
                                         "IsMultiplier2 500, Points 600"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 600, IsMultiplier1 500,"
                                         "Points 600"));
}

void CRRTC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 700"));
}
