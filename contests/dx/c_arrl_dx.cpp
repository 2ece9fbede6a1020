/*
 * Splits the ARRL DX contest into two sides that work each other: the USA and Canada at home, and
 * the rest of the world. IsHomeSide is asked anew at each use and picks the field of the received
 * exchange, Power at home and Sect abroad, which the checks and columns follow. Registration also
 * writes the side into the contest rows, as it was found at that moment.
 */
#include "contests/dx/c_arrl_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/errors.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {
const QString kArrlDxStates = QStringLiteral("48SDC14P");
}

bool CArrlDx::IsHomeSide() const { return Api().IsUSVE(); }

// Alaska and Hawaii have prefixes of their own, KL and KH6, so they count as DX here.
bool CArrlDx::IsUSVE(const ContactFields& station) {
    const QString country = station.CountryPrefix();
    return country == QLatin1String("K") || country == QLatin1String("VE");
}

void CArrlDx::RegisterContests(ContestPlugInAPI& api) {
    // The start-up registration may run before the own station is known: then the DX side.
    bool home = false;
    try {
        // Only ObjectNotSetError is caught; another exception would leave before the rows are
        // registered.
        home = api.IsUSVE();
    } catch (const ObjectNotSetError&) {
    }
    // Has to name the column that MultSqlString compares on the same side.
    const QString mult1 = home ? QStringLiteral("CountryPrefix") : QStringLiteral("Sect");
    RegisterRows(api, {
                          {"ARRLDXCW", "ARRL DX CW", "ARRL-DX-CW", "CW", 2, mult1, "N/A", "N/A", 2, 3, "3.0"},
                          {"ARRLDXSSB", "ARRL DX SSB", "ARRL-DX-SSB", "SSB", 2, mult1, "N/A", "N/A", 2, 3, "3.0"},
                      });
}

QString CArrlDx::ScoreSummaryMultNames() { return IsHomeSide() ? QStringLiteral("Cty") : QStringLiteral("Sec"); }

QString CArrlDx::DefaultContestExchange(ContestInstance&) {
    // The power is the operator's to give: "KW" or a number would go out as one unnoticed.
    return IsHomeSide() ? Api().MyState() : QStringLiteral("Power");
}

QString CArrlDx::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CArrlDx::FrameText(Contact&) {
    return IsHomeSide() ? QStringLiteral("Snt        Rcv        Pwr") : QStringLiteral("Snt        Rcv        State");
}

// The sides must differ: K with DL gives true != false and is workable, K with VE gives true !=
// true and is not.
bool CArrlDx::IsWorkable(ContactFields& contact) { return IsHomeSide() != IsUSVE(contact); }

int CArrlDx::ComputePoints(Contact& contact) { return IsWorkable(contact) ? Api().ContestPointsPerContact() : 0; }

QString CArrlDx::RcvdExch(Contact& contact) { return IsHomeSide() ? contact.Power() : contact.Sect(); }

// Trimming turns an entry of blanks into an empty string, which QsoErrorString refuses.
void CArrlDx::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsHomeSide())
        contact.SetPower(VB::Trim(text));
    else
        contact.SetSect(VB::Trim(text));
}

QString CArrlDx::QsoErrorString(Contact& contact) {
    // Any text passes as power, "100" as well as "KW". The country is not tested, so a contact
    // between K and VE can be logged and gets 0 points.
    if (IsHomeSide()) return contact.Power().isEmpty() ? QStringLiteral("Missing/Invalid Power") : QString();
    const QString key = Api().ValidateViaLookup(kArrlDxStates, contact.Sect());
    if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section");
    if (!IsUSVE(contact)) return QStringLiteral("Missing/Invalid Country");
    // Sect takes the lookup's key only after both tests, so a refused contact keeps what was
    // typed.
    contact.SetSect(key);
    return QString();
}

QString CArrlDx::MultSqlString(ContactFields& contact) {
    if (IsHomeSide()) return IsUSVE(contact) ? kExit : Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    if (!IsUSVE(contact) || contact.Sect().isEmpty()) return kExit;
    return RegionEquals(QStringLiteral("Sect"), contact.Sect(), contact);
}

void CArrlDx::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    // A US prefix does not tell the state, so only Canadian calls get a suggestion, and a section
    // already entered is kept.
    if (IsHomeSide() || !contact.IsVE() || !contact.Sect().isEmpty()) return;
    const QString province = Api().ValidateViaLookup(kArrlDxStates, contact.WPXPrefix());
    if (!province.isEmpty() && sectionField) sectionField->setText(province);
}

// Shows the field that SetRcvdExch fills, and the country only at home, where it is the
// multiplier.
void CArrlDx::LogInfo(LogItems& items) {
    AddColumns(items, IsHomeSide() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Power 500,"
                                                    "IsMultiplier1 400, CountryPrefix 400, Points 500")
                                   : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 500,"
                                                    "IsMultiplier1 400, Points 500"));
}

void CArrlDx::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsHomeSide() ? QStringLiteral("SNTText 600, RCVText 600, PowerText 600")
                                   : QStringLiteral("SNTText 600, RCVText 600, SectionText 615"));
}
