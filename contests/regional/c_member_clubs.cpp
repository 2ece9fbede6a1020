/*
 * Implements five contests whose exchange carries a club number, a DOK or a continent, each as a
 * rules class over the same helpers. In each class the entry boxes fill Exchange1 or Sect,
 * QsoErrorString judges that text, ComputePoints or the multiplier conditions read it, and the
 * Cabrillo and printed lines write it out. Which of the two fields holds the exchange differs by
 * class: AGCW and HSCCW take it in Exchange1, DIG, XMAS and CWJFMM in Sect. AGCW also copies the
 * member number into Sect, since its multiplier test searches there.
 */
#include "contests/regional/c_member_clubs.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/exchange_lookups.h"

using namespace RulesKit;

namespace {

QString MemberClubsPad(const QString& text, int width) { return ContestPlugInAPI::StrPad(text, width); }

// The number the log's category writes after a QSO line: the networked computer in a
// multi-multi log, the run in a multi-two log.
QString MemberClubsTransmitter(ContestPlugInAPI& api, Contact& contact) {
    // Categories other than these two give an empty text, so callers append the result without a
    // test of their own.
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI")) return VB::NumberText(contact.ContactNetworkedCompNr());
    if (category == QLatin1String("MULTI-TWO")) return QString::number(contact.Run1Run2());
    return QString();
}

// Date, time and frequency as the printed lines of these contests begin.
QString MemberClubsPrintHead(Contact& contact) {
    // Date and time are both taken from the UTC value, so a contact made near local midnight
    // prints the UTC day.
    const QDateTime ts = contact.Timestamp().toUTC();
    return ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm")) +
           RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
}

// The test behind the CWJF contest's three gates: IsWorkable, QsoErrorString and ComputePoints. An
// empty continent fails it.
bool MemberClubsIsAmerican(const QString& continent) {
    return continent == QLatin1String("SA") || continent == QLatin1String("NA");
}

}  // namespace

// ---- AG CW ---------------------------------------------------------------------------------

void CAGCW::RegisterContests(ContestPlugInAPI& api) {
    // The multiplier column is Sect although the exchange is typed into Exchange1; MultSqlString
    // bridges the two.
    RegisterRows(api, {{"AGCW", "AG CW", "AG-CW", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"}});
}

ScoreValue CAGCW::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Converting each operand first keeps the whole calculation in ScoreValue instead of int. A
    // log with points but no multipliers totals 0.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

// Copies the box into the contact at each change, so that MultSqlString, which reads Exchange1,
// works on what is typed and not on an older value.
void CAGCW::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) { contact.SetExchange1(BoxText(exchangeField)); }

// The object may be a full contact or another kind of ContactFields, and each has its own update
// from the call history. Both paths change the object before Sect is read, so calling this is not
// a mere query.
QString CAGCW::SectFromCallHistory(ContactFields& object) {
    if (auto* contact = dynamic_cast<Contact*>(&object)) {
        contact->UpdateFromCallHistory();
        return contact->Sect();
    }
    TovoLoggerCommon::UpdateFromCallHistory(object);
    return object.Sect();
}

QString CAGCW::MultSqlString(ContactFields& contact) {
    const QString exchange = contact.Exchange1();
    // Nothing has been received yet, so there is no number to test, and the call history is not
    // asked either.
    if (exchange.isEmpty()) return kExit;
    QString number;
    // Without a call history the exchange itself must be the number. With one, the history's
    // number goes before the typed text: "NM" typed for a call listed with 1234 tests 1234, and an
    // unlisted call falls back to its exchange.
    if (!gCallHistoryLookup) {
        number = IsNumber(exchange) ? exchange : QString();
    } else {
        number = SectFromCallHistory(contact);
        if (number.isEmpty()) number = exchange;
    }
    // "NM" with no number from the call history ends here, so a non-member is no multiplier and
    // Sect is not set below.
    if (!IsNumber(number)) return QString();
    // The member number is the key the test looks for in Sect: the logged row keeps it there.
    if (!IsSpot(contact)) contact.SetSect(number);
    // Has to use the same text that was stored in Sect above, or later contacts would not find
    // this row.
    return Equals(QStringLiteral("Sect"), number);
}

// Fills an empty box from three sources in turn: the exchange logged earlier for the call, the
// member number in the call history, then "NM". Text already typed is never replaced.
void CAGCW::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    // Without a call history the box stays empty, since nothing then suggests that the station is
    // a non-member.
    if (!exchangeField->text().isEmpty() || !gCallHistoryLookup) return;
    // A call may have no history entry, so the pointer is tested before use; no entry and an entry
    // without a number both lead to "NM".
    const auto history = contact.CallHist();
    const QString sect = history ? history->Sect() : QString();
    exchangeField->setText(sect.isEmpty() ? QStringLiteral("NM") : sect);
}

// The serial is checked before the exchange, so a contact lacking both reports the serial. "NM" is
// accepted in capitals only.
QString CAGCW::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial #");
    if (exchange.isEmpty()) return QStringLiteral("Missing Exchange");
    if (!IsNumber(exchange) && exchange != QLatin1String("NM")) return QStringLiteral("Invalid Exchange");
    return QString();
}

QString CAGCW::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CAGCW::RcvdExch(Contact& contact) { return contact.Exchange1(); }

void CAGCW::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 500, RCVText 500, RcvNrText 500, Exchange1Text 500"));
}

void CAGCW::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 500, NR 500, "
                                     "Exchange1 600, IsMultiplier1 400, Points 600"));
}

QString CAGCW::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq   Mode  MyCall       RST  Exch         Call            RST  Exch");
}

QString CAGCW::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The last word of the sent exchange is written as the own member number, after the serial.
    // Serials stand here without leading zeros, unlike in GenericPrintString, where 7 is "007".
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 15) + MemberClubsPad(contact.SNT(), 3) +
                   MemberClubsPad(QString::number(contact.SentNR()), 4) +
                   MemberClubsPad(ExchangeLastWord(api.ContestSentExch()), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 15) +
                   MemberClubsPad(contact.RCV(), 3) + MemberClubsPad(QString::number(contact.NR()), 10);
    // A non-member's line ends after the serial number.
    if (IsNumber(contact.Exchange1())) text += MemberClubsPad(contact.Exchange1(), 4);
    return text + MemberClubsTransmitter(api, contact);
}

QString CAGCW::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = MemberClubsPrintHead(contact) + QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4) +
                   QStringLiteral("  ") + LeftIn(api.MyCall(), 12) + RightIn(contact.SNT().left(3), 4) +
                   QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + QStringLiteral("  ") +
                   LeftIn(ExchangeLastWord(api.ContestSentExch()), 6) + QStringLiteral("  ") +
                   LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4) + QStringLiteral("  ") +
                   LeftIn(Zeros(contact.NR(), 3), 5);
    // The same test as in CabrilloString: "NM" is not printed, and a non-member's line stops after
    // the serial.
    if (IsNumber(contact.Exchange1())) line += QStringLiteral("  ") + contact.Exchange1();
    return line;
}

// ---- DIG -----------------------------------------------------------------------------------

void CDIG::RegisterContests(ContestPlugInAPI& api) {
    // The phone contest runs on phone: its mode sets the radio, the band edges and the spots.
    RegisterRows(api, {
                          {"DIGCW", "DIG CW", "DIG-CW", "CW", 2, "Sect", "CountryPrefix", "N/A", 2, 2, "2.0"},
                          {"DIGSSB", "DIG SSB", "DIG-SSB", "SSB", 2, "Sect", "CountryPrefix", "N/A", 2, 2, "2.0"},
                      });
}

// Looks at Sect alone, so band, country and continent play no part in the points.
int CDIG::ComputePoints(Contact& contact) { return IsNumber(contact.Sect()) ? 10 : 1; }

ScoreValue CDIG::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Member numbers and countries are added before multiplying: 500 points with 12 numbers and 8
    // countries give 500 * 20 = 10000.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CDIG::MultSqlString(ContactFields& contact) {
    // The condition has no band clause, in contrast to MultSqlString2, so a number worked on one
    // band is also found from another.
    const QString sect = contact.Sect();
    // Member number 0 scores as a member but is no multiplier.
    if (!IsNumber(sect) || VB::Val(sect) == 0) return QString();
    return Equals(QStringLiteral("Sect"), sect);
}

QString CDIG::MultSqlString2(ContactFields& contact) {
    // Each country once per band.
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) + BandClause(contact.Freq());
}

void CDIG::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    // The member number comes from the history's CK field, not from Sect as in AGCW and HSCCW. A
    // negative CK yields an empty text, so no number is offered.
    PrefillFromCallHistory(contact, sectionField,
                           [](const CallHistory& h) { return h.CK() >= 0 ? QString::number(h.CK()) : QString(); });
}

QString CDIG::QsoErrorString(Contact& contact) {
    const QString sect = contact.Sect();
    // An empty box is allowed, as a station without a member number is still worth a contact. Text
    // that is not a number is refused.
    return !sect.isEmpty() && !IsNumber(sect) ? QStringLiteral("Invalid Exchange") : QString();
}

QString CDIG::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 4); }

// Sect is turned into a number and written with four digits, so 57 becomes "0057" to match the
// width of SentExch. The Cabrillo and printed lines use three digits.
QString CDIG::RcvdExch(Contact& contact) { return Zeros(WholeVal(contact.Sect()), 4); }

void CDIG::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 850")); }

void CDIG::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 500, IsMultiplier1 500, "
                                     "CountryPrefix 600, IsMultiplier2 500, Points 550"));
}

QString CDIG::GenericPrintStringHeader() {
    return QStringLiteral(
        "Date     Time   Freq   Mode  MyCall       Exchange    Call            Exchange      DIG  Cty    Pts");
}

namespace {
// The received member number as the lines write it: "000" for anything but a number.
QString DigNumber(const QString& sect) { return Zeros(IsNumber(sect) ? WholeVal(sect) : 0, 3); }
}  // namespace

QString CDIG::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Takes the first word of the sent exchange, where AGCW takes the last, so the order of words
    // in the exchange setting matters.
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 13) + MemberClubsPad(ExchangeFirstWord(api.ContestSentExch()), 6) +
                   MemberClubsPad(Zeros(contact.SentNR(), 3), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                   MemberClubsPad(contact.RCV(), 3) + MemberClubsPad(DigNumber(contact.Sect()), 4);
    return text + MemberClubsTransmitter(api, contact);
}

QString CDIG::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    // Formatted once and used for two columns, so the multiplier column repeats exactly what the
    // exchange column shows.
    const QString number = ZerosText(contact.Sect(), 3);
    QString line = MemberClubsPrintHead(contact) + QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4) +
                   QStringLiteral("  ") + LeftIn(api.MyCall(), 12) + RightIn(contact.SNT().left(3), 4);
    // Seven blanks replace the separator and the six-character exchange, so the worked call starts
    // in the same column.
    line += sent.isEmpty() ? QStringLiteral("       ") : QLatin1Char(' ') + LeftIn(sent.left(6), 6);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4) +
            ContestPlugInAPI::StrPadRightJustify(number, 6);
    // Each of the two multiplier columns holds six characters, filled only when that multiplier
    // counted. The header's "DIG" and "Cty" stand over them.
    line += QStringLiteral("   ") +
            (contact.IsMultiplier1() ? ContestPlugInAPI::StrPadRightJustify(number, 6) : QStringLiteral("      "));
    line += QStringLiteral("  ") + (contact.IsMultiplier2() ? LeftIn(contact.CountryPrefix(), 6) : QStringLiteral("      "));
    line += RightIn(QString::number(contact.Points()), 3);
    // ComputePoints gives at least 1, so a zero can only have been set elsewhere and is marked as
    // a dupe.
    if (contact.Points() == 0) line += QStringLiteral(" DUPE");
    return line;
}

// ---- HSC CW --------------------------------------------------------------------------------

void CHSCCW::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"HSCCW", "HSC CW", "HSC-CW", "CW", 2, "N/A", "N/A", "N/A", 1, 0, "2.0"}});
}

// Takes the same two forms as QsoErrorString, so a contact that passes the check scores 5 or 1.
// The 0 covers an exchange still empty or not valid.
int CHSCCW::ComputePoints(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (IsNumber(exchange)) return 5;
    return exchange == QLatin1String("NM") ? 1 : 0;
}

void CHSCCW::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, Exchange1Text 800"));
    // Two-hour periods from 01:00, each with dupes of its own.
    SetUpSessions(QStringLiteral("0100"), Hhmm{200});
}

void CHSCCW::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only an empty box is filled, so a typed exchange is kept.
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    // Acts only when the log had no earlier exchange for the call. Unlike in AGCW, "NM" is not put
    // in for an unknown station, so the operator has to type it.
    PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); });
}

// Each accepted form must have a value in ComputePoints; a new one added here alone would be
// logged with 0 points.
QString CHSCCW::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty()) return QStringLiteral("Missing Exchange");
    if (!IsNumber(exchange) && exchange != QLatin1String("NM")) return QStringLiteral("Invalid Exchange");
    return QString();
}

QString CHSCCW::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CHSCCW::RcvdExch(Contact& contact) { return contact.Exchange1(); }

void CHSCCW::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600, Points 600"));
}

// ---- XMAS ----------------------------------------------------------------------------------

void CXMAS::RegisterContests(ContestPlugInAPI& api) {
    // Two multipliers are declared, the prefix first and Sect second. MultSqlString and
    // MultSqlString2 must keep that order, as must the IsMultiplier1 and IsMultiplier2 columns.
    RegisterRows(api, {{"XMAS", "XMAS", "XMAS", "BOTH", 2, "WPXprefix", "Sect", "N/A", 1, 1, "2.0"}});
}

// Decides the entry window, the frame text and the default exchange. What is actually sent depends
// on IsSendingDOK instead.
bool CXMAS::IsMeDL() const { return Api().MyCountryPrefix() == QLatin1String("DL"); }

// Decided by the sent exchange, not by the own country: with "F12" the DOK is sent, with "001" the
// contact's serial. A German station with a numeric exchange therefore sends serials.
bool CXMAS::IsSendingDOK() const { return !IsNumber(Api().ContestSentExch()); }

ScoreValue CXMAS::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

void CXMAS::SetRcvdExch(const QString& text, Contact& contact) { contact.SetExchange1(text); }

// Each station has a prefix, so this test needs no exchange and works for spots too.
QString CXMAS::MultSqlString(ContactFields& contact) { return Equals(QStringLiteral("WPXprefix"), contact.WPXPrefix()); }

QString CXMAS::MultSqlString2(ContactFields& contact) {
    // A spot brings no received exchange, so its DOK cannot be tested. This comes before the
    // country test, which needs to run only for a contact with text in Sect.
    if (IsSpot(contact) || contact.Sect().isEmpty()) return QString();
    // Only German stations send a DOK.
    if (RulesKit::LandCountryPrefix(contact) != QLatin1String("DL")) return kExit;
    // Reached only by German stations, so the serial number another station sends into the same
    // field is never counted as a DOK.
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CXMAS::QsoErrorString(Contact& contact) {
    // Nothing stops the logging: a German station's doubtful DOK is only pointed out.
    if (contact.CountryPrefix() == QLatin1String("DL")) {
        // The first test that fits gives the message, so "7" is reported for its length and "123"
        // for having only numbers.
        const QString sect = contact.Sect();
        QString warning;
        if (sect.isEmpty()) warning = QStringLiteral("DL station non DARC member");
        else if (sect.size() == 1) warning = QStringLiteral("DL station with DOK length 1");
        else if (IsNumber(sect)) warning = QStringLiteral("DOK with only numbers");
        if (!warning.isEmpty()) TovoLoggerCommon::StatusBarMessage(warning, false, false);
    }
    // Empty in every case, so the warnings above never hold a contact back.
    return QString();
}

QString CXMAS::FrameText(Contact&) {
    // Goes with EntryWindowInfo: the "SentNr" heading and the SntNrText box both appear only when
    // the own country is not Germany. Changing one alone would shift the headings against the
    // boxes.
    return IsMeDL() ? QStringLiteral("Snt        Rcv        Nr/DOK ") : QStringLiteral("Snt        Rcv        SentNr    Nr/DOK ");
}

QString CXMAS::DefaultContestExchange(ContestInstance&) { return IsMeDL() ? QStringLiteral("DOK") : QString(); }

QString CXMAS::SentExch(Contact& contact) {
    // The DOK a German club member sends, else the serial number.
    return IsSendingDOK() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3);
}

QString CXMAS::RcvdExch(Contact& contact) { return contact.Sect(); }

void CXMAS::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600"));
    // Added between the two other calls so that the sent serial comes before the received
    // exchange.
    if (!IsMeDL()) AddColumns(items, QStringLiteral("SntNrText 650"));
    AddColumns(items, QStringLiteral("SectionText 1000"));
}

void CXMAS::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, WPXPrefix 500, "
                                     "IsMultiplier1 400, Sect 600, IsMultiplier2 400, Points 500"));
}

QString CXMAS::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 13) + MemberClubsPad(contact.SNT(), 3);
    // A serial-number sender writes its serial where a DOK sender writes the DOK.
    text += IsSendingDOK() ? MemberClubsPad(api.ContestSentExch(), 4) : MemberClubsPad(Zeros(contact.SentNR(), 3), 4);
    // Sect is written as received, whether it holds a DOK or a serial, so no leading zeros are
    // added here.
    text += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + MemberClubsPad(contact.RCV(), 3) + MemberClubsPad(contact.Sect(), 6);
    return text + MemberClubsTransmitter(api, contact);
}

QString CXMAS::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = MemberClubsPrintHead(contact) + QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4) +
                   QStringLiteral("  ") + LeftIn(api.MyCall(), 12) + RightIn(contact.SNT().left(3), 4);
    // The sent side follows IsSendingDOK as in CabrilloString. A serial takes five characters in
    // both its forms: 12 gives two blanks and "012", 1234 gives one blank and "1234".
    if (IsSendingDOK())
        line += QLatin1Char(' ') + LeftIn(api.ContestSentExch().left(6), 6);
    else if (contact.SentNR() < 1000)
        line += QStringLiteral("  ") + Zeros(contact.SentNR(), 3);
    else
        line += QLatin1Char(' ') + Zeros(contact.SentNR(), 4);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4) +
            RightIn(ZerosText(contact.Sect(), 3), 6);
    // The prefix and the Sect value are repeated only when they counted as multipliers; blanks of
    // the same width keep the points in line.
    line += QStringLiteral("   ") + (contact.IsMultiplier1() ? LeftIn(contact.WPXPrefix(), 6) : QStringLiteral("      "));
    line += QLatin1Char(' ') + (contact.IsMultiplier2() ? LeftIn(contact.Sect(), 6) : QStringLiteral("      "));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}

// ---- CWJF MM -------------------------------------------------------------------------------

void CCWJFMM::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"CWJFMM", "CWJF MM", "CWJF-MM", "CW", 2, "WPXPrefix", "N/A", "N/A", 2, 2, "2.0"}});
}

// Shares its test with QsoErrorString, so a station shown as workable is not refused later for its
// continent.
bool CCWJFMM::IsWorkable(ContactFields& contact) { return MemberClubsIsAmerican(ContinentOf(contact)); }

ScoreValue CCWJFMM::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CCWJFMM::MultSqlString(ContactFields& contact) {
    const QString continent = ContinentOf(contact);
    // An empty exchange gives no multiplier yet, and neither does a station outside the two
    // Americas.
    if (contact.Sect().isEmpty() || !MemberClubsIsAmerican(continent)) return kExit;
    // The own continent decides what counts. From "SA" the prefixes of both Americas do.
    const QString mine = Api().MyContinent();
    // A North American station counts only South American prefixes.
    if (mine == QLatin1String("SA") || (mine == QLatin1String("NA") && continent == QLatin1String("SA")))
        return Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix());
    // Left for "NA" working "NA", and for an own station outside the Americas.
    return kExit;
}

void CCWJFMM::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    const QString continent = ContinentOf(contact);
    // Offers the continent alone. A suffix such as "/QRP" has to be typed, because nothing in the
    // contact tells it. The contact's Sect and the box must both be empty, so received text is
    // kept.
    if (MemberClubsIsAmerican(continent) && contact.Sect().isEmpty()) FillIfEmpty(sectionField, continent);
}

QString CCWJFMM::QsoErrorString(Contact& contact) {
    if (!MemberClubsIsAmerican(ContinentOf(contact))) return QStringLiteral("Only American stations allowed");
    const QString exchange = contact.Sect();
    // The first two characters must be checked before the rest is cut off below, since the cut
    // ignores what they are.
    if (!exchange.startsWith(QLatin1String("SA")) && !exchange.startsWith(QLatin1String("NA")))
        return QStringLiteral("Start Exchange: SA or NA");
    // The continent alone, or with the kind of station after a "/": M, YL, QRP or C.
    static const QStringList kinds = {QString(), QStringLiteral("/M"), QStringLiteral("/YL"), QStringLiteral("/QRP"),
                                      QStringLiteral("/C")};
    // The text from the third character on must be in the list: "NA/QRP" leaves "/QRP" and passes,
    // "NA/X" fails. "SA" leaves an empty text, which Qt treats as equal to the list's null
    // QString.
    if (!kinds.contains(exchange.mid(2))) return QStringLiteral("After / : M, YL, QRP or Empty");
    return QString();
}

// The kind of station is tested before country and continent, so "SA/QRP" brings 5 points even
// from the own country.
int CCWJFMM::ComputePoints(Contact& contact) {
    if (!MemberClubsIsAmerican(ContinentOf(contact))) return 0;
    const QString exchange = contact.Sect();
    if (exchange.size() > 2 && (exchange.endsWith(QLatin1String("/M")) || exchange.endsWith(QLatin1String("/QRP")) ||
                                exchange.endsWith(QLatin1String("/YL"))))
        return 5;
    // "/C" is a valid suffix but earns no bonus, so it is scored by distance like the bare
    // continent.
    static const QStringList plain = {QStringLiteral("SA"), QStringLiteral("NA"), QStringLiteral("SA/C"),
                                      QStringLiteral("NA/C")};
    // Text that is neither a bonus form nor a plain one scores 0, for example an exchange only
    // half typed.
    if (!plain.contains(exchange)) return 0;
    ContestPlugInAPI& api = Api();
    // The country goes first because stations of one country usually share a continent too and
    // would otherwise get 2. From "SA", another South American country gives 2 and a North
    // American one 3.
    if (api.IsSameCountry(contact)) return 1;
    return ContinentOf(contact) == api.MyContinent() ? 2 : 3;
}

QString CCWJFMM::DefaultContestExchange(ContestInstance&) { return Api().MyContinent(); }

// Blanks and small letters in the log's setting are evened out, so "sa/qrp" is sent as "SA/QRP",
// the form QsoErrorString accepts.
QString CCWJFMM::SentExch(Contact&) { return Api().ContestSentExch().trimmed().toUpper(); }

QString CCWJFMM::RcvdExch(Contact& contact) { return contact.Sect(); }

void CCWJFMM::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 1000")); }

void CCWJFMM::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 700, WPXPrefix 600, "
                                     "IsMultiplier1 500, Points 500"));
}

QString CCWJFMM::GenericPrintStringHeader() {
    return QStringLiteral(
        "Date     Time   Freq   Mode MyCall       Exchange      Call            Exchange        Mult  Pts");
}

QString CCWJFMM::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The sent exchange is trimmed and put in capitals as in SentExch, so the Cabrillo line shows
    // what was sent.
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 13) + MemberClubsPad(contact.SNT(), 3) +
                   MemberClubsPad(api.ContestSentExch().trimmed().toUpper(), 7) + ContestPlugInAPI::CallPad(contact.CallSign(), 12) +
                   MemberClubsPad(contact.RCV(), 3) + MemberClubsPad(contact.Sect(), 8);
    return text + MemberClubsTransmitter(api, contact);
}

QString CCWJFMM::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Columns follow GenericPrintStringHeader by position, so a changed width has to be carried
    // over there. The prefix appears only for a new multiplier.
    QString line = MemberClubsPrintHead(contact) + QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4) + QLatin1Char(' ') +
                   LeftIn(api.MyCall(), 12) + RightIn(contact.SNT().left(3), 4) + QStringLiteral("  ") +
                   LeftIn(api.ContestSentExch().trimmed(), 7) + QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) +
                   RightIn(contact.RCV().left(3), 4) + QStringLiteral("   ") + LeftIn(contact.Sect(), 7) +
                   QStringLiteral("   ") + (contact.IsMultiplier1() ? LeftIn(contact.WPXPrefix(), 6) : QStringLiteral("      ")) +
                   QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
