/*
 * Runs a contest in which the whole received exchange, serial number or HB/HQ designator, is kept
 * as text in Sect. The form of that text decides everything: validity, points and whether the
 * contact can be a multiplier. The last word of the entrant's own sent exchange decides in the
 * same way whether serials are sent and shown.
 */
#include "contests/dx/c_hbc.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/text_utils.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {
// Looks at the first two letters only, in upper case, so HB9ABC passes too. A caller that needs a
// number after them has to test mid(2) itself.
bool IsDesignator(const QString& text) {
    return text.startsWith(QLatin1String("HB")) || text.startsWith(QLatin1String("HQ"));
}
}  // namespace

void CHBC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"HBC", "HBC", "HBC", "Both", 3, "Sect", "N/A", "N/A", 2, 1, "3.0"}});
}

QString CHBC::OwnLastWord() const {
    return TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" "));
}

bool CHBC::IsMeHBHQ() const { return IsDesignator(OwnLastWord()); }

// Brings different spellings to one form: 7 becomes 007 and HB12 becomes HB0012. Text that fits
// neither pattern comes back unchanged.
QString CHBC::NormalisedDesignator(const QString& sect) {
    if (IsNumber(sect)) return ZerosText(sect, 3);
    if (IsDesignator(sect) && IsNumber(sect.mid(2))) return sect.left(2) + ZerosText(sect.mid(2), 4);
    return sect;
}

QString CHBC::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CHBC::RcvdExch(Contact& contact) { return contact.Sect(); }
void CHBC::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CHBC::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

QString CHBC::QsoErrorString(Contact& contact) {
    // The band is tested first, so a contact on 160 or 80 m is refused whatever its exchange.
    const int band = TovoLoggerCommon::WavelengthFromFreq(contact.Freq());
    if (band == 160 || band == 80) return QStringLiteral("No contest on this band!");
    const QString sect = contact.Sect();
    if (sect.isEmpty()) return QStringLiteral("Missing Serial or HB/HQ #");
    if (IsNumber(sect)) return WholeVal(sect) == 0 ? QStringLiteral("Invalid Serial #") : QString();
    // HB9A is refused here, because 9A after the prefix is no number.
    if (!IsDesignator(sect) || !IsNumber(sect.mid(2))) return QStringLiteral("Invalid HB/HQ #");
    return QString();
}

int CHBC::ComputePoints(Contact& contact) {
    // Scoring also rewrites Sect. MultSqlString compares the text as stored, so without this HB12
    // and HB0012 would count as two multipliers.
    contact.SetSect(NormalisedDesignator(contact.Sect()));
    const QString sect = contact.Sect();
    if (IsNumber(sect)) return 1;
    if (sect.startsWith(QLatin1String("HQ"))) return 15;
    if (sect.startsWith(QLatin1String("HB"))) return 3;
    return 0;
}

QString CHBC::MultSqlString(ContactFields& contact) {
    const QString sect = contact.Sect();
    // Serial numbers earn a point but never a multiplier.
    if (sect.isEmpty() || IsNumber(sect)) return kExit;
    return Equals(QStringLiteral("Sect"), sect);
}

QString CHBC::FrameText(Contact&) {
    return IsMeHBHQ() ? QStringLiteral("Snt    Rcv    Serial/HB/HQ#") : QStringLiteral("Snt  SntNR  Rcv  Serial/HB/HQ#");
}

QString CHBC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString own = OwnLastWord();
    // A numeric last word means serials, so the contact's SentNR is written; a designator is
    // repeated in each line.
    const QString sent = IsNumber(own) ? Zeros(contact.SentNR(), 4) : own;
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(sent, 7) + QLatin1Char(' ') +
           api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
           api.StrPad(contact.Sect().leftJustified(8, QLatin1Char(' '), true), 9);
}

void CHBC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500"));
    if (!IsMeHBHQ()) AddColumns(items, QStringLiteral("SentNR 500"));
    AddColumns(items, QStringLiteral("Sect 1200, IsMultiplier1 400, Points 400"));
}

void CHBC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450"));
    // The serial box stands between SNT and RCV, in the order of the labels in FrameText, and is
    // left out for an entrant who sends a designator.
    if (!IsMeHBHQ()) AddColumns(items, QStringLiteral("SntNrText 600"));
    AddColumns(items, QStringLiteral("RCVText 450, SectionText 1000"));
}
