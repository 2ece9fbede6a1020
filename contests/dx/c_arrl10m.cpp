/*
 * Holds the ARRL 10-metre rules around one exchange box that may bring a serial number, a state or
 * province, or an ITU region. Exchange1Changed sorts the text into NR or Sect, and the error
 * check, the refilling of the box and the multiplier query rely on that split. The worked
 * station's country decides which kind is valid, while the own country decides what is sent and
 * which columns appear.
 */
#include "contests/dx/c_arrl10m.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/errors.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
// The same set serves for the typed exchange and for finding a province from the prefix of a
// Canadian call.
const QString kArrl10mStates = QStringLiteral("50SDC14PX");

bool Arrl10mIsRegion(const QString& text) {
    return text == QLatin1String("R1") || text == QLatin1String("R2") || text == QLatin1String("R3");
}

QString Arrl10mHistoryState(const CallHistory& history) { return history.State(); }
}  // namespace

bool CArrl10m::IsUSVEAKHIXE(const ContactFields& station) {
    const QString p = station.CountryPrefix();
    return p == kUSA || p == QLatin1String("KH6") || p == QLatin1String("KL") || p == kCanada || p == QLatin1String("XE");
}

// These countries must stay in step with IsUSVEAKHIXE, so that the own station and a worked one
// from the same country are treated alike.
bool CArrl10m::IsMeUSVEAKHIXE() const {
    if (Api().IsUSVE()) return true;
    const QString p = Api().MyCountryPrefix();
    return p == QLatin1String("XE") || p == QLatin1String("KL") || p == QLatin1String("KH6");
}

void CArrl10m::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ARRL10M", "ARRL 10M Contest", "ARRL-10", "Both", 3, "CountryPrefix", "N/A", "N/A", 2, 1, "3.0"}});
}

// The frequency, in kHz, only serves to find the index of the 10 m band.
int CArrl10m::MultiplierBands() { return TovoLoggerCommon::BandIndexFromFreq(28500); }

QString CArrl10m::FrameText(Contact&) {
    return IsMeUSVEAKHIXE() ? QStringLiteral("Snt        Rcv       Exch") : QStringLiteral("Snt      SentNR    Rcv      Exch");
}

QString CArrl10m::DefaultContestExchange(ContestInstance&) {
    return IsMeUSVEAKHIXE() ? Api().MyState() : QStringLiteral("001");
}

bool CArrl10m::IsWorkable(ContactFields& contact) { return contact.Band() == 28; }

int CArrl10m::ComputePoints(Contact& contact) {
    if (!IsWorkable(contact)) return 0;
    // Only the first two letters count: a mode name that begins with CW gets 4 points, and any
    // other mode gets 2.
    return contact.Mode().left(2) == QLatin1String("CW") ? 4 : 2;
}

QString CArrl10m::SentExch(Contact& contact) {
    return IsMeUSVEAKHIXE() ? Api().ContestSentExch() : QString::number(contact.SentNR());
}

void CArrl10m::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetExchange1(text);
    if (IsUSVEAKHIXE(contact))
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}

void CArrl10m::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // NR decides what is shown: 0 means that the exchange was text and stands in Sect.
    if (exchangeField)
        exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

void CArrl10m::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = VB::Trim(BoxText(exchangeField));
    // "R1" from a land station also skips the lookup and lands in Sect, where QsoErrorString finds
    // and refuses it. The text of a maritime mobile takes the same way, whatever it says.
    if (!IsMaritimeMobile(contact.CallSign()) && !Arrl10mIsRegion(text)) {
        NumberOrSection(contact, text, kArrl10mStates);
        // A text exchange is written back in the form that Sect has, so SpacePressed later offers
        // that spelling from the log.
        if (contact.NR() == 0) contact.SetExchange1(contact.Sect());
        return;
    }
    contact.SetSect(text);
    // Clears a number left from earlier typing, which UpdateContactInfoFromContact would otherwise
    // show in place of the region.
    contact.SetNR(0);
}

void CArrl10m::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    // A station that sent a serial number before sends another one now.
    if (IsNumber(earlier)) return;
    const bool statesSide = IsUSVEAKHIXE(contact);
    // The sources follow in order: the log, the call history, then the prefix, and FillIfEmpty
    // lets a later one fill only a box that is still empty. Val gives 0 for a text such as "MA",
    // so a state passes the limit of 3. A ship's earlier region is not offered, as it may have
    // moved on.
    if (!IsMaritimeMobile(contact.CallSign()) && VB::Val(earlier) <= 3 && statesSide)
        FillIfEmpty(exchangeField, earlier);
    if (statesSide) PrefillFromCallHistory(contact, exchangeField, Arrl10mHistoryState);
    if (!exchangeField->text().isEmpty()) return;
    // The prefix is the last resort. A US or Mexican call stays blank, since its country names no
    // single state.
    if (contact.IsVE()) FillIfEmpty(exchangeField, DBInterface::ValidateInLookup(kArrl10mStates, contact.WPXPrefix()));
    else if (contact.CountryPrefix() == QLatin1String("KH6")) FillIfEmpty(exchangeField, QStringLiteral("HI"));
    else if (contact.CountryPrefix() == QLatin1String("KL")) FillIfEmpty(exchangeField, QStringLiteral("AK"));
}

QString CArrl10m::QsoErrorString(Contact& contact) {
    const bool mobile = IsMaritimeMobile(contact.CallSign());
    const bool region = Arrl10mIsRegion(contact.Sect());
    // Region and maritime mobile must come together: R2 from a land station fails, and so does a
    // state from a ship.
    if (region && !mobile) return QStringLiteral("Missing/Invalid Exch");
    if (mobile && !region) return QStringLiteral("Missing/Invalid Exch");
    if (!mobile) {
        if (IsUSVEAKHIXE(contact)) {
            // The wrong kind of exchange is refused: a K station with NR 123 fails here, a DL
            // station with a state in the branch below.
            if (contact.NR() != 0) return QStringLiteral("Missing/Invalid State/Prov");
        } else if (!contact.Sect().isEmpty()) {
            return QStringLiteral("Missing/Invalid Serial #");
        }
    }
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing/Invalid Exch");
    // Catches text that the lookup did not accept: with Sect empty, only a number may stand in
    // Exchange1.
    if (contact.Sect().isEmpty() && !IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid Section");
    return QString();
}

QString CArrl10m::MultSqlString(ContactFields& contact) {
    // A contact off 10 m is logged with no points and counts no multiplier either.
    if (!IsSpot(contact) && !IsWorkable(contact)) return kExit;
    const QString country = contact.CountryPrefix();
    QString value;
    QString condition;
    // This test precedes the countries because the region replaces them: a US call at sea counts
    // as its region, not as a state.
    if (IsMaritimeMobile(contact.CallSign())) {
        if (!Arrl10mIsRegion(contact.Sect())) return kExit;
        value = contact.Sect();
    } else if (country == kUSA || country == QLatin1String("XE")) {
        if (contact.Sect().isEmpty()) return kExit;
        value = contact.Sect();
    } else if (country == QLatin1String("KH6")) {
        // Sect may still be empty. Hawaii and Alaska are then known from the country alone,
        // whereas a K or XE station without a state gives no multiplier.
        value = contact.Sect().isEmpty() ? QStringLiteral("HI") : contact.Sect();
    } else if (country == QLatin1String("KL")) {
        value = contact.Sect().isEmpty() ? QStringLiteral("AK") : contact.Sect();
    } else if (country == kCanada) {
        value = contact.Sect().isEmpty() ? DBInterface::ValidateInLookup(kArrl10mStates, contact.WPXPrefix()) : contact.Sect();
    } else {
        condition = Equals(QStringLiteral("CountryPrefix"), country);
    }
    // An empty condition means that a value was chosen and must now be compared with Sect; the
    // country branch has already built its own.
    if (condition.isEmpty())
        condition = IsMaritimeMobile(contact.CallSign()) ? Equals(QStringLiteral("Sect"), value)
                                                         : RegionEquals(QStringLiteral("Sect"), value, contact);
    // kExit has to be returned before the mode clause is appended, or the caller could no longer
    // recognise it.
    if (condition == kExit) return kExit;
    return condition + ModeClause(contact.Mode());
}

void CArrl10m::LogInfo(LogItems& items) {
    // Only a mixed-mode entry gets this column. The text ends in a comma and a blank because
    // further columns are joined to it.
    const QString mode = Api().ModeCategory() == QLatin1String("MIXED") ? QStringLiteral("Mode 500, ") : QString();
    AddColumns(items, IsMeUSVEAKHIXE()
                          ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, ") + mode +
                                QStringLiteral("SNT 500, RCV 500, Exchange1 600, IsMultiplier1 400, CountryPrefix 500, Points 400")
                          : QStringLiteral("TS 1500, Callsign 1200, Freq 900, ") + mode +
                                QStringLiteral("SNT 500, SentNR 600, RCV 500, Exchange1 600, IsMultiplier1 400, "
                                               "CountryPrefix 500, Points 400"));
}

// The box for the sent number appears only for operators who send one, in step with SentExch.
void CArrl10m::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeUSVEAKHIXE() ? QStringLiteral("SNTText 550, RCVText 550, Exchange1Text 800")
                                       : QStringLiteral("SNTText 550, SntNrText 600, RCVText 550, Exchange1Text 800"));
}
