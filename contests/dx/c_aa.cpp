/*
 * Runs the two ALLASIA contests from two sides, chosen by the own continent: an Asian station
 * counts countries, any other counts the WPX prefixes of Asian contacts. The choice runs through
 * registration, checks, points, multiplier condition and log columns, which have to agree on it.
 * Outside registration it is read again through IsMeAsian at each use. A prefix that may not count
 * is blanked in the contact itself, both by the error check and by the space key.
 */
#include "contests/dx/c_aa.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/errors.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {
const QString kAaAsia = QStringLiteral("AS");

bool AaIsAsian(const ContactFields& contact) { return ContinentOf(contact) == kAaAsia; }

// 160 m (up to 2000 kHz), 10 m (from 28000 kHz) and 80 m (3500 to 4000 kHz) score more than
// the other bands: the points of the four columns in that order, the last for the rest.
int AaBandPoints(double kHz, int low, int ten, int eighty, int other) {
    // The limits are inclusive and the first match wins: with the columns 3, 2, 2, 1 a contact on
    // 1840 scores 3, one on 3550 or 28400 scores 2, and one on 14200 scores 1.
    if (kHz <= 2000) return low;
    if (kHz >= 28000) return ten;
    if (kHz >= 3500 && kHz <= 4000) return eighty;
    return other;
}
}  // namespace

void CAA::RegisterContests(ContestPlugInAPI& api) {
    // The start-up registration may run before the own station is known: then not Asian.
    bool asian = false;
    // Only ObjectNotSetError is absorbed here; the rows then name WPXPrefix as the multiplier.
    try {
        asian = api.MyContinent() == kAaAsia;
    } catch (const ObjectNotSetError&) {
    }
    const QString mult1 = asian ? QStringLiteral("CountryPrefix") : QStringLiteral("WPXPrefix");
    RegisterRows(api, {
                          {"ALLASIACW", "AA CW", "AA-CW", "CW", 2, mult1, "N/A", "N/A", 2, 1, "2.0"},
                          {"ALLASIASSB", "AA SSB", "AA-SSB", "SSB", 2, mult1, "N/A", "N/A", 2, 1, "2.0"},
                      });
}

bool CAA::IsMeAsian() const { return Api().MyContinent() == kAaAsia; }

void CAA::ClearNonAsianPrefix(ContactFields& contact) {
    if (IsMaritimeMobile(contact.CallSign())) contact.SetWPXPrefix(QString());
    if (!AaIsAsian(contact)) contact.SetWPXPrefix(QString());
}

QString CAA::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CAA::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 2); }

QString CAA::SectionADIFName() { return IsMeAsian() ? QStringLiteral("PFX") : QStringLiteral("COMMENT"); }

bool CAA::IsWorkable(ContactFields& contact) { return IsMeAsian() || AaIsAsian(contact); }

QString CAA::QsoErrorString(Contact& contact) {
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing/Invalid Age!");
    if (!IsMeAsian()) {
        if (!AaIsAsian(contact)) return QStringLiteral("Only Asian stations allowed!");
        if (IsMaritimeMobile(contact.CallSign())) return QStringLiteral("/MM stations give no points!");
    }
    // Reached only when the checks above have passed, so a refused contact keeps its prefix.
    ClearNonAsianPrefix(contact);
    return QString();
}

int CAA::ComputePoints(Contact& contact) {
    const double kHz = contact.Freq();
    if (!IsMeAsian()) {
        if (IsMaritimeMobile(contact.CallSign()) || !AaIsAsian(contact)) return 0;
        return AaBandPoints(kHz, 3, 2, 2, 1);
    }
    // The own country gives 0 before the continent is looked at. Another Asian contact on 3550
    // scores 2, and one outside Asia scores 6.
    if (Api().IsSameCountry(contact)) return 0;
    return AaIsAsian(contact) ? AaBandPoints(kHz, 3, 2, 2, 1) : AaBandPoints(kHz, 9, 6, 6, 3);
}

QString CAA::MultSqlString(ContactFields& contact) {
    if (!IsMeAsian())
        return AaIsAsian(contact) ? Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix()) : kExit;
    // The own country scores no points and is not offered as a multiplier either.
    if (Api().IsSameCountry(contact)) return kExit;
    return LandCountryEquals(contact);
}

void CAA::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Fills only an empty field, so an age already typed is kept.
    if (exchangeField && exchangeField->text().isEmpty())
        exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    ClearNonAsianPrefix(contact);
}

void CAA::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600, "
                                     "IsMultiplier1 400"));
    AddColumns(items, IsMeAsian() ? QStringLiteral("CountryPrefix 500") : QStringLiteral("WPXPrefix 500"));
    AddColumns(items, QStringLiteral("Points 500"));
}

void CAA::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 450"));
}
