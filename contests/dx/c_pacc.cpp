/*
 * Runs a contest between stations with the prefix PA and the rest of the world. An operator in PA
 * collects countries, or call areas in nine of them, while the others collect provinces.
 * Exchange1Changed sorts the typed text into a serial number in NR or a province in Sect, and
 * QsoErrorString checks the result by the sides of both stations. Sect thus has two uses: the
 * province of a PA station or, for an operator in PA, the call area of a station abroad.
 */
#include "contests/dx/c_pacc.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kPaccProvinces = QStringLiteral("Provincie");
const QString kPaccHome = QStringLiteral("PA");

bool PaccIsPA(const ContactFields& station) { return station.CountryPrefix() == kPaccHome; }

// The countries a Dutch station counts by call area.
bool PaccByCallArea(const QString& countryPrefix) {
    static const QStringList byArea = {"CE", "JA", "LU", "PY", "VE", "K", "VK", "ZS", "ZL"};
    return byArea.contains(countryPrefix);
}

// The country prefix followed by the call district, as the contact's Callarea gives it; worked
// out here for a spot as well.
QString PaccCallArea(const ContactFields& station) {
    // The last character of the WPX prefix serves as the district: country VK with VK3 gives VK3,
    // and country K with W6 gives K6, so W6 and N6 share one area.
    const QString country = station.CountryPrefix();
    const QString wpx = station.WPXPrefix();
    // A country prefix that already ends in a digit is returned as it is. The empty tests also
    // guard the calls of back(), which needs at least one character.
    if ((!country.isEmpty() && country.back().isDigit()) || wpx.isEmpty()) return country;
    return country + wpx.back();
}

// The log has no call-area column: a Dutch station keeps the call area of a contact in one of
// the nine countries in Sect, which its contacts abroad use for nothing else.
QString PaccAreaSect(bool mePA, const ContactFields& station) {
    // An empty result means that there is no call area to keep.
    if (mePA && !PaccIsPA(station) && PaccByCallArea(station.CountryPrefix())) return PaccCallArea(station);
    return QString();
}

// 160 m, where a British station may send two letters after its serial number.
bool PaccOnTopBand(const Contact& contact) { return contact.Freq() <= 2000; }

// "123AB": a serial number followed by a two-character suffix that is no number.
bool PaccSerialWithSuffix(const QString& text) {
    // Three characters are the least, as in 1AB. 123AB splits into 123 and AB and passes; 12345
    // fails because 45 is a number.
    return text.size() >= 3 && !IsNumber(text.right(2)) && IsNumber(text.left(text.size() - 2));
}

}  // namespace

void CPacc::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"PACC", "PACC", "PACC", "Both", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "3.0"}});
}

bool CPacc::IsMePA() { return Api().MyCountryPrefix() == kPaccHome; }

bool CPacc::IsGCountry(const ContactFields& contact) {
    static const QStringList group = {"G", "GD", "GI", "GJ", "GM", "GM/s", "GW"};
    return group.contains(contact.CountryPrefix());
}

int CPacc::ComputePoints(Contact& contact) {
    // Every contact is worth 1 point, but the call area is stored on the way, since the multiplier
    // condition searches Sect. Without an area Sect is left alone, so a province is not wiped.
    const QString area = PaccAreaSect(IsMePA(), contact);
    if (!area.isEmpty()) contact.SetSect(area);
    return 1;
}

QString CPacc::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 3); }

void CPacc::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // Exchange1Changed sets NR to 0 for a province, which tells the two apart here: NR 57 shows
    // 57, NR 0 shows Sect.
    if (exchangeField) exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

QString CPacc::SentExch(Contact& contact) { return IsMePA() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

QString CPacc::DefaultContestExchange(ContestInstance&) {
    return IsMePA() ? QStringLiteral("ProvincieAfkorting") : QStringLiteral("001");
}

QString CPacc::FrameText(Contact&) {
    return IsMePA() ? QStringLiteral("Snt     Rcv     Nr/Prov") : QStringLiteral("Snt    SentNR    Rcv  Province");
}

// An operator in PA may work everyone, other PA stations included; the others may work only PA.
bool CPacc::IsWorkable(ContactFields& contact) { return IsMePA() || PaccIsPA(contact); }

void CPacc::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMePA() ? QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 800")
                               : QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, SectionText 600"));
}

void CPacc::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    PrefillFromLog(Api(), contact, exchangeField, isDupe, QStringLiteral("Exchange1"));
}

void CPacc::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    // Without a box the text is taken from the contact's own Exchange1.
    const QString text = VB::Trim(exchangeField ? BoxText(exchangeField) : contact.Exchange1());
    if (!IsNumber(text)) {
        if (PaccOnTopBand(contact) && IsGCountry(contact)) {
            // 123AB from a British station on 160 m gives NR 123. Other text that is not a number
            // changes nothing here, and the province lookup below is not reached.
            if (PaccSerialWithSuffix(text)) {
                contact.SetNR(WholeVal(text.left(text.size() - 2)));
                contact.SetSect(QString());
            }
            return;
        }
        // Elsewhere, text that is not a number is taken for a province. An empty text skips the
        // lookup and clears Sect, Exchange1 and NR together.
        const QString key = text.isEmpty() ? QString() : Api().ValidateViaLookup(kPaccProvinces, text);
        contact.SetSect(key);
        contact.SetExchange1(key);
        contact.SetNR(0);
        return;
    }
    contact.SetNR(WholeVal(text));
    // Sect is overwritten even when there is no call area, so a province left from an earlier
    // entry does not stay beside a serial number.
    contact.SetSect(PaccAreaSect(IsMePA(), contact));
}

// Mode and exchange are checked separately, and the exchange error is the one returned when both
// fail; an empty string accepts the contact. A province that passes is stored as the key the
// lookup returns.
QString CPacc::QsoErrorString(Contact& contact) {
    QString error;
    const QString category = Api().ModeCategory();
    if (category != QLatin1String("MIXED")) {
        const QString mode = contact.Mode();
        // The ending SB covers USB, LSB and SSB alike.
        const bool phone = mode == QLatin1String("AM") || mode == QLatin1String("FM") || mode.endsWith(QLatin1String("SB"));
        const bool cw = mode.startsWith(QLatin1String("CW"));
        if (cw && category == QLatin1String("SSB")) error = QStringLiteral("No CW qso allowed in Mode Category SSB");
        else if (phone && category == QLatin1String("CW")) error = QStringLiteral("No SSB qso allowed in Mode Category CW");
        else if (!phone && !cw) error = QStringLiteral("3Invalid Mode Category selected");
    }

    const bool hePA = PaccIsPA(contact);
    QString exchangeError;
    if (IsMePA()) {
        const QString exchange = contact.Exchange1();
        if (hePA) {
            const QString key = contact.Sect().isEmpty() ? QString() : Api().ValidateViaLookup(kPaccProvinces, contact.Sect());
            if (key.isEmpty()) exchangeError = QStringLiteral("Ongeldige provincie!!");
            else contact.SetSect(key);
        } else if (!(PaccOnTopBand(contact) && IsGCountry(contact))) {
            // The usual case for a station abroad: the exchange must be a number other than 0.
            if (!IsNumber(exchange) || VB::Val(exchange) == 0) exchangeError = QStringLiteral("Ongeldig volgnummer!!");
        } else if (!IsNumber(exchange)) {
            // Only British stations on 160 m get this far, where a number with a two-character
            // suffix is accepted too. Fewer than three characters cannot hold both parts.
            if (exchange.size() < 3) exchangeError = QStringLiteral("Ongeldig volgnummer!");
            else if (!PaccSerialWithSuffix(exchange)) exchangeError = QStringLiteral("Ongeldig volgnummer!.");
        } else if (VB::Val(exchange) == 0) {
            exchangeError = QStringLiteral("Ongeldig volgnummer");
        }
    } else if (!hePA) {
        exchangeError = QStringLiteral("Missing/Invalid Only PA stations!!");
    } else {
        const QString key = contact.Sect().isEmpty() ? QString() : Api().ValidateViaLookup(kPaccProvinces, contact.Sect());
        if (key.isEmpty()) exchangeError = QStringLiteral("Missing/Invalid Province!");
        else contact.SetSect(key);
    }
    return exchangeError.isEmpty() ? error : exchangeError;
}

QString CPacc::MultSqlString(ContactFields& contact) {
    // For an operator in PA, a Japanese station with prefix JA1 is looked for as JA1 in Sect,
    // while a German one is looked for by its country prefix.
    if (IsMePA()) {
        if (!PaccIsPA(contact) && PaccByCallArea(contact.CountryPrefix())) {
            // The area is written to the contact as well, so that the field holds the very value
            // the condition compares.
            contact.SetSect(PaccCallArea(contact));
            return Equals(QStringLiteral("Sect"), contact.Sect());
        }
        return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    }
    if (!PaccIsPA(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

// The offset is in days, so 0.5 stands for 12 hours.
QDateTime CPacc::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

void CPacc::LogInfo(LogItems& items) {
    // The mode column is listed only for mixed entries, where the mode can vary between contacts.
    const QString mode = Api().ModeCategory() == QLatin1String("MIXED") ? QStringLiteral("Mode 500, ") : QString();
    const QString side = IsMePA() ? QStringLiteral("SNT 500, RCV 500, Exchange1 500, CountryPrefix 500, ")
                                  : QStringLiteral("SNT 500, SentNR 400, RCV 500, Sect 500, ");
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, ") + mode + side +
                          QStringLiteral("IsMultiplier1 400, Points 500"));
}

// The sent part follows the operator's side and the received part the worked station's, so a
// contact between two PA stations shows a province in both places.
QString CPacc::CabrilloString(Contact& contact) {
    const QString sent = IsMePA() ? VB::Trim(TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" ")))
                                  : Zeros(contact.SentNR(), 3);
    const QString received = PaccIsPA(contact) ? VB::Trim(ZerosText(contact.Sect(), 3)) : Zeros(contact.NR(), 3);
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
                   ContestPlugInAPI::StrPad(sent, 6) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                   ContestPlugInAPI::StrPad(contact.RCV(), 3) + ContestPlugInAPI::StrPad(received, 4);
    return line + TransmitterText(Api(), contact, TransmitterTail::NetworkedNr).trimmed();
}

QString CPacc::GenericPrintString(Contact& contact) {
    const bool mePA = IsMePA();
    QString line = ReportPrintHead(contact);
    if (mePA) {
        const QString sent = Api().ContestSentExch();
        // Only an exchange of fewer than three characters is printed. A longer one, such as the
        // default text of DefaultContestExchange, appears as question marks.
        line += sent.size() < 3 ? QStringLiteral("  ") + LeftIn(VB::Trim(sent), 4) : QStringLiteral("  ??");
    } else {
        line += PrintedSerial(contact.SentNR());
    }
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += mePA ? RightIn(ZerosText(contact.Exchange1(), 3), 6).right(6) : QStringLiteral("     ") + contact.Sect();
    const QString mult = mePA ? contact.CountryPrefix() : contact.Sect();
    // Six blanks take the multiplier's place when there is none, which keeps the points in their
    // column.
    line += QStringLiteral("  ") + (contact.IsMultiplier1() ? LeftIn(mult, 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
