/*
 * Turns calls, received text and contact fields into pieces that several contests' rules build on:
 * zones, call areas, points, scores and fixed-width log lines. The functions keep no state between
 * calls; results come from the arguments, the Lookup lists, the country data and, for one printed
 * head, the global station. ZoneOrIdentifierError and NumberOrSection write into the contact and
 * PrefillFromLog into the entry box, while the others only return a value. Zone text is brought to
 * a two-digit form before it is stored, because multipliers compare it as text.
 */
#include "contests/dx/rules_kit.h"

#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "core/call_sign.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/lookup_table.h"
#include "station/station.h"

namespace DxRules {

// A station at sea or in the air has no call area of these countries either.
bool IsBARTG(ContactFields& contact) { return BARTGCountries().contains(RulesKit::LandCountryPrefix(contact)); }

// The WPX prefix goes through CanadianPrefix first and only the resulting base is compared, so the
// lists need no other spellings. A base in none of them gives "", which a caller has to take as no
// zone known.
QString GetVeZoneFromCall(const QString& call) {
    const QString base = TovoLoggerCommon::CanadianPrefix(TovoLoggerCommon::WPXPrefix(call));
    if (base == QLatin1String("VY1")) return QStringLiteral("1");
    if (base == QLatin1String("VO2")) return QStringLiteral("2");
    if (base == QLatin1String("VE7")) return QStringLiteral("3");
    static const QStringList zone4 = {"VE3", "VE4", "VE5", "VE6"};
    static const QStringList zone5 = {"VE1", "VE2", "VO1", "VY2"};
    if (zone4.contains(base)) return QStringLiteral("4");
    if (zone5.contains(base)) return QStringLiteral("5");
    return QString();
}

QString CqZoneFromCall(ContactFields& contact) {
    const Country* country = contact.CountryObject();
    if (contact.CallSign().isEmpty() || !country || country->CQZone() == 0) return QString();
    // The district rule runs only when the country data names no specific zone. The last character
    // of the WPX prefix is the district: K5 gives zone 4, W6 gives zone 3. With no WPX prefix the
    // code falls through to the country's own zone.
    if (!country->IsSpecificCQZone() && contact.CountryPrefix() == kUSA) {
        const QString prefix = TovoLoggerCommon::WPXPrefix(contact.CallSign());
        if (!prefix.isEmpty()) {
            const QChar district = prefix.back();
            if (QStringLiteral("1234").contains(district)) return QStringLiteral("5");
            if (QStringLiteral("5890").contains(district)) return QStringLiteral("4");
            return QStringLiteral("3");
        }
    }
    // Returned even when it is "", so a Canadian district without a known zone is not given the
    // country's general one.
    if (!country->IsSpecificCQZone() && contact.CountryPrefix() == kCanada) return GetVeZoneFromCall(contact.CallSign());
    return QString::number(country->CQZone());
}

QString PaddedZone(const QString& zone) {
    if (IsDigits(zone)) return NumberForm(zone, 2);
    if (zone.size() == 1 && VB::Val(zone) < 10) return QLatin1Char('0') + zone;
    return zone;
}

QString PaddedZone(int zone) { return Zeros(zone, 2); }

bool IsZone(const QString& sect) { return IsNumber(sect); }

QString ZoneOrIdentifierError(Contact& contact, int identifierLength) {
    if (contact.Sect().isEmpty()) return QStringLiteral("Section");
    // A zone is stored in the one form its multiplier compares ("8", "08" and "008" all "08"),
    // so that it matches earlier entries however it was typed.
    contact.SetSect(PaddedZone(contact.Sect()));
    // Read back after padding, because the tests below judge the stored form: a typed "0" is now
    // "00" and fails as zone 0, and an identifier's length is counted on the padded text.
    const QString sect = contact.Sect();
    if (IsZone(sect)) return VB::Val(sect) == 0 ? QStringLiteral("Invalid Zone") : QString();
    // With identifierLength 0, any text that is not a number passes.
    if (identifierLength > 0 && sect.size() != identifierLength)
        return QStringLiteral("Invalid %1 letter ID").arg(identifierLength);
    return QString();
}

QString CallAreaFromLookup(ContactFields& contact, const QString& lookupType) {
    const QString prefix = contact.WPXPrefix();
    return prefix.isEmpty() ? QString() : DBInterface::ValidateInLookup(lookupType, prefix, QString());
}

QString ProvinceFromCall(ContactFields& contact, const QString& lookupType) {
    if (!IsPlainHomeCall(contact.CallSign())) return QString();
    // CallAreaFromLookup asks with the WPX prefix itself; here it is reduced by CanadianPrefix
    // first, so the list needs rows for the base prefixes only.
    const QString district = TovoLoggerCommon::CanadianPrefix(contact.WPXPrefix());
    return district.isEmpty() ? QString() : DBInterface::ValidateInLookup(lookupType, district, QString());
}

void NumberOrSection(Contact& contact, const QString& text, const QString& lookupType) {
    const QString value = VB::Trim(text);
    if (IsNumber(value)) {
        contact.SetNR(WholeVal(value));
        contact.SetSect(QString());
        return;
    }
    // Both paths write both fields, so typing a section over a serial number leaves no old value
    // behind. Empty text skips the list.
    contact.SetNR(0);
    contact.SetSect(value.isEmpty() ? QString() : DBInterface::ValidateInLookup(lookupType, value, QString()));
}

bool PrefillFromLog(ContestPlugInAPI& api, Contact& contact, QLineEdit* box, bool isDupe, const QString& column) {
    if (!box || !box->text().isEmpty() || contact.CallSign().isEmpty()) return false;
    const QString value = api.LogGetColumn(contact.CallSign(), column);
    // A logged section still fits the next contact with the station, but a logged serial such as
    // 123 belonged to the earlier one, so only a dupe gets it back.
    if (value.isEmpty() || (!isDupe && IsNumber(value))) return false;
    box->setText(value);
    return true;
}

int ZonePairPoints(int ownZone, int workedZone) {
    // The own zone comes first, so direction matters: own 14 and worked 5 ask for "1405", own 5
    // and worked 14 for "0514".
    const QString pair = Zeros(ownZone, 2) + Zeros(workedZone, 2);
    // ValInt keeps a bad row's value inside the range instead of failing the contact.
    return VB::ValInt(DBInterface::ValidateInLookup(QStringLiteral("ExchPoint"), pair, QString()));
}

QString CleanedTime(const QString& text) {
    QString time = text;
    time.remove(QLatin1Char(':'));
    time.remove(QLatin1Char('Z'));
    // The cut has to come last. Cutting "12:30" first would leave "12:3" and lose a digit.
    return time.left(4);
}

double ScoreTimesContinents(int points, int mult1, int mult2, int continents) {
    // Each factor is converted before multiplying, because the product can pass the int range:
    // 800000 points, 500 multipliers and 6 continents make 2.4 billion. A continent count of 0
    // makes the whole score 0.
    return double(points) * (double(mult1) + double(mult2)) * double(continents);
}

QString ZoneReportPrintLine(ContestPlugInAPI& api, Contact& contact, const QString& multiplierPieces) {
    const QDateTime ts = contact.Timestamp().toUTC();
    // This is the zone of the worked station's country, not the one received in the exchange.
    const QString zone = QString::number(contact.Country().CQZone());
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 2), 12);
    line += RightIn(contact.Mode(), 5);
    line += QLatin1Char(' ') + LeftIn(api.MyCall(), 12);
    line += RightIn(contact.SNT().left(3), 5);
    // Both forms are four wide, " 007" and "1234", so the columns after the serial stay aligned.
    line += contact.SentNR() < 1000 ? QLatin1Char(' ') + Zeros(contact.SentNR(), 3) : Zeros(contact.SentNR(), 4);
    line += RightIn(api.MyZone(), 3);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 5);
    // The field is eight wide with its leading blank: "14" is followed by five blanks.
    line += QLatin1Char(' ') + zone + QString(qMax(0, 7 - int(zone.left(6).size())), QLatin1Char(' '));
    line += multiplierPieces;
    line += RightIn(QString::number(contact.Points()), 4);
    if (contact.Points() == 0) line += QStringLiteral(" DUPE");
    line += TransmitterText(api, contact, TransmitterTail::NetworkedNr);
    line += QLatin1Char(' ') + VB::Trim(contact.Comment());
    return line;
}

QString ReportPrintHead(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    // Without a station the own call is empty, but its column keeps its width.
    const QString myCall = gStation ? gStation->MyCall() : QString();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QLatin1Char(' ') + LeftIn(myCall, 12);
    line += RightIn(contact.SNT().left(3), 4);
    return line;
}

QString PrintedSerial(int nr) {
    // Both forms are five wide: 7 prints as "  007" and 1234 as " 1234".
    return nr < 1000 ? QStringLiteral("  ") + Zeros(nr, 3) : QStringLiteral(" ") + Zeros(nr, 4);
}

QString ZoneExchangeCabrilloLine(ContestPlugInAPI& api, Contact& contact) {
    QString sent = TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" "));
    // A sent exchange of "599 5" ends in "5" and goes out as "05".
    sent = IsNumber(sent) ? ZerosText(sent, 2) : sent.trimmed().toUpper();
    // Sect is cut as well as filled to eight, so a longer one cannot use up the blank that ends
    // its field.
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(sent, 5) + QLatin1Char(' ') +
           api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
           api.StrPad(contact.Sect().leftJustified(8, QLatin1Char(' '), true), 9);
}

}  // namespace DxRules
