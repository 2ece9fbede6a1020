/*
 * Holds the rules of three contest classes over a small base that formats serials, the start of a
 * print line and the transmitter column. The first two score each contact by itself, by country or
 * by the power received. CROPOCO serves four logs and branches on IsROPOCO(): its contacts pass on
 * what the contact before brought, so Exchange1 holds the text sent, while the text received goes
 * to Comment in ROPOCO and to MiscText in the LZ logs. In the LZ logs a station counts again once
 * LZTimeValue() minutes have passed, and one look-up, RopocoWorkedWithin, settles the points,
 * whether a call is workable and when a spot loses its dupe mark.
 */
#include "contests/regional/c_rsgb_short.h"

#include <QLineEdit>
#include <QString>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/rules_kit.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/log_queries.h"
#include "logdb/packet_spot.h"
#include "radio/cw/cw_timing.h"
#include "station/station.h"

using namespace RulesKit;

// ---- shared -------------------------------------------------------------------------------

QString RsgbShortRulesBase::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString RsgbShortRulesBase::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

// The time is turned to UTC before the date is taken from it, so a contact near midnight prints
// under its UTC day.
QString RsgbShortRulesBase::PrintLineStart(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    return ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm")) +
           RightIn(VB::FormatFixed(contact.Freq(), 1), 9) + QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
}

// Gives the computer's number for MULTI-MULTI and the run number for MULTI-TWO. For any other
// category it is empty, so the Cabrillo lines can append it without a test.
QString RsgbShortRulesBase::Transmitter(Contact& contact) {
    const QString category = Api().OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI")) return VB::NumberText(contact.ContactNetworkedCompNr());
    if (category == QLatin1String("MULTI-TWO")) return QString::number(contact.Run1Run2());
    return QString();
}

// ---- the 80 m club championship -----------------------------------------------------------

void CRSGB80MCC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RSGB80MCC", "RSGB 80M CC", "RSGB-80M-CC", "Both", 3, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CRSGB80MCC::IsMeUK() { return UKCountries().contains(Api().MyCountryPrefix()); }
bool CRSGB80MCC::IsUK(const ContactFields& contact) { return UKCountries().contains(LandCountryPrefix(contact)); }

// A contact between two stations outside the UK, logged anyway, counts nothing.
int CRSGB80MCC::ComputePoints(Contact& contact) { return IsMeUK() || IsUK(contact) ? 1 : 0; }

// The same condition decides the points and the first test of QsoErrorString; the three have to
// change together, or a station shown as workable would be refused or score nothing.
bool CRSGB80MCC::IsWorkable(ContactFields& contact) { return IsMeUK() || IsUK(contact); }

QString CRSGB80MCC::QsoErrorString(Contact& contact) {
    if (!IsMeUK() && !IsUK(contact)) return QStringLiteral("At least one RSGB-station needed in qso");
    if (!IsValidSerial(contact.NR())) return QStringLiteral("Missing/Invalid Serial Number");
    return QString();
}

void CRSGB80MCC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 700, RCVText 500, RcvNrText 700"));
}

void CRSGB80MCC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "Points 500"));
}

// The hour follows the month of the date asked about, so a log of another month (an old log
// reopened, one prepared ahead) gets that month's hour, whatever today's date is.
QDateTime CRSGB80MCC::StartOfContest(const QDateTime& date) {
    // The month is read in UTC, so a local date just over a month's edge does not pick the wrong
    // hour.
    const int month = date.toUTC().date().month();
    const double hour = (month == 2 || month == 3) ? 20.0 : 19.0;
    // The start is handed over as a part of a day: 20.0 / 24.0 is 0.833, or 20:00.
    return WeekdayOnOrBefore(date, Qt::Monday, hour / 24.0);
}

// Ninety minutes: a start at 19:00 ends at 20:30.
QDateTime CRSGB80MCC::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(90 * 60); }

QString CRSGB80MCC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(Zeros(contact.SentNR(), 3), 6) +
                   api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                   api.StrPad(Zeros(contact.NR(), 3), 4);
    return line + Transmitter(contact);
}

QString CRSGB80MCC::GenericPrintString(Contact& contact) {
    return PrintLineStart(contact) + QStringLiteral("  ") + LeftIn(Api().MyCall(), 12) + RightIn(contact.SNT().left(3), 4) +
           QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) +
           RightIn(contact.RCV().left(3), 4) + QStringLiteral("  ") + Zeros(contact.NR(), 3) + QStringLiteral("  ") +
           QString::number(contact.Points());
}

// ---- the low-power contest ----------------------------------------------------------------

void CRSGBLP::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RSGBLP", "RSGB LOW POWER", "RSGB-LOW-POWER", "CW", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

namespace {
// The power report with "W" as the decimal mark or unit read as watts (W5 0.5, 1W5 1.5,
// 10W 10); false when it is no number.
bool RsgbLpWatts(const QString& power, double& watts) {
    QString text = power;
    text.replace(QLatin1Char('W'), QLatin1Char('.'));
    // On failure watts keeps the value the caller gave it.
    if (!VB::IsNumeric(text)) return false;
    watts = VB::CDbl(text);
    return true;
}
}  // namespace

int CRSGBLP::ComputePoints(Contact& contact) {
    const QString power = contact.Power();
    // Tested by name first, since QRO is no number and would otherwise pass through the fallback
    // below.
    if (power == QLatin1String("QRO")) return 5;
    double watts = 100;
    // A power that cannot be read counts as 100 W and so falls to the lowest score instead of
    // gaining the low-power points.
    if (!RsgbLpWatts(power, watts)) watts = 100;
    // Exactly 10 W is still low power: 10W goes on to 10 or 15 points, while 11W stops here with
    // 5.
    if (watts > 10) return 5;
    const QString call = contact.CallSign();
    // Only the end of the call counts, and only at low power: with W5 a call ending in /P or /M
    // earns 15 and any other 10, but with QRO the same /P call has already left with 5.
    return call.endsWith(QLatin1String("/P")) || call.endsWith(QLatin1String("/M")) ? 15 : 10;
}

QString CRSGBLP::QsoErrorString(Contact& contact) {
    if (!IsValidSerial(contact.NR())) return QStringLiteral("Missing/Invalid Serial Number");
    const QString power = contact.Power();
    if (power.isEmpty()) return QStringLiteral("Missing power exchange");
    // The number is not used here; the helper is called just to learn whether the text can be
    // read. A power above 10 W is no error: 100W passes and scores 5.
    double watts = 0;
    if (power != QLatin1String("QRO") && !RsgbLpWatts(power, watts))
        return QStringLiteral("Wrong format for Power. Use W5, 1W5, 10W or QRO.");
    return QString();
}

void CRSGBLP::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, PowerText 600"));
}

void CRSGBLP::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "Power 600, Points 500"));
}

QDateTime CRSGBLP::StartOfContest(const QDateTime& date) { return WeekdayOnOrBefore(date, Qt::Monday, 1.375); }
QDateTime CRSGBLP::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(3 * 3600); }

// Cut from the log's sent exchange at its last space, so the power has to stand last in that text.
QString CRSGBLP::SentPower() { return TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" ")); }

QString CRSGBLP::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(Zeros(contact.SentNR(), 3), 4) +
                   api.StrPad(SentPower(), 6) + api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                   api.StrPad(Zeros(contact.NR(), 3), 4) + api.StrPad(contact.Power(), 4);
    return line + Transmitter(contact);
}

QString CRSGBLP::GenericPrintString(Contact& contact) {
    return PrintLineStart(contact) + QStringLiteral("  ") + LeftIn(Api().MyCall(), 12) + RightIn(contact.SNT().left(3), 4) +
           QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + RightIn(SentPower(), 6) + QStringLiteral("  ") +
           LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4) + QStringLiteral("  ") +
           Zeros(contact.NR(), 3) + RightIn(ZerosText(contact.Power(), 3), 4) + RightIn(QString::number(contact.Points()), 4);
}

// ---- the postcode contest and the Bulgarian open contests -----------------------------------

void CROPOCO::RegisterContests(ContestPlugInAPI& api) {
    // DefaultContestExchange compares the log's name with the first text of the first row, so the
    // two must stay alike.
    RegisterRows(api, {
                          {"ROPOCO", "RSGB ROPOCO", "RSGB-ROPOCO", "CW", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"LZOPEN", "LZ OPEN", "LZ-OPEN", "CW", 4, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"LZDOMESTIC", "LZ OPEN DOMESTIC", "LZ-OPEN-DOMESTIC", "CW", 4, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"LZFIELD60", "LZ FIELD60", "LZ-FIELD60", "CW", 4, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CROPOCO::IsMeUK() { return UKCountries().contains(Api().MyCountryPrefix()); }
bool CROPOCO::IsUK(const ContactFields& contact) { return UKCountries().contains(LandCountryPrefix(contact)); }

namespace {
// The call was logged within the minutes before the instant, on any band, counted by whole
// minute boundaries.
bool RopocoWorkedWithin(const QString& call, double kHz, const QDateTime& at, int minutes, bool show) {
    // The flag show is handed through: the questions about a single call pass true, the sweep over
    // the spots passes false.
    return DBInterface::IsRecentlyWorked(call, QString::number(kHz, 'f', 3), at, minutes, false, true, show);
}
}  // namespace

// Asked by File > New for the log being made, while another contest may still be open.
QString CROPOCO::DefaultContestExchange(ContestInstance& log) {
    // The name is taken from the log passed in, because that log need not be the open one. A
    // ROPOCO log is offered the station's own Zip, or nothing when there is no station.
    if (log.ContestName() == QLatin1String("ROPOCO")) return gStation ? gStation->Zip() : QString();
    return QStringLiteral("001");
}

QString CROPOCO::SentExch(Contact&) { return Api().ContestSentExch(); }
QString CROPOCO::RcvdExch(Contact& contact) { return contact.Exchange1(); }

QString CROPOCO::FrameText(Contact&) {
    return IsROPOCO() ? QStringLiteral("Snt       Rcv    Postcode") : QStringLiteral("Snt       Rcv Exchange");
}

// Scoring has side effects in ROPOCO: it rewrites the contact's Comment and the info window. An LZ
// contact is only looked up.
int CROPOCO::ComputePoints(Contact& contact) {
    if (IsROPOCO()) {
        if (!IsMeUK() && !IsUK(contact)) return 0;
        // Comment is the postcode received, which CabrilloString and GenericPrintString write as
        // it stands, so it is put in capitals here.
        contact.SetComment(contact.Comment().toUpper());
        // Shows the operator the last exchange, the same text QsoErrorString stores as the one
        // sent.
        TovoLoggerCommon::InfoWindowStatus(DBInterface::GetLastExchange());
        return 10;
    }
    // The window is counted back from the contact's own time, not from now, so scoring an old log
    // again does not depend on when it is done.
    return RopocoWorkedWithin(contact.CallSign(), contact.Freq(), contact.Timestamp(), LZTimeValue(), true) ? 0 : 1;
}

void CROPOCO::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {
    // ROPOCO fills Exchange1 in QsoErrorString instead.
    if (IsROPOCO()) return;
    // A logged contact being corrected keeps the exchange it was sent with.
    if (ContactHooks::QuickEditRadioNr && ContactHooks::QuickEditRadioNr() != 0) return;
    // Only the first three characters are passed on: a last exchange of 045012 gives 045.
    contact.SetExchange1(DBInterface::GetLastExchange().left(3));
}

QString CROPOCO::QsoErrorString(Contact& contact) {
    if (!IsROPOCO()) {
        // Every test runs; the last one that fails names the fault.
        const QString exchange = contact.MiscText();
        QString error;
        if (exchange.isEmpty()) error = QStringLiteral("Missing Received exchange");
        // Three characters of serial plus one to three more; CabrilloString splits the text at the
        // same place.
        if (exchange.size() < 4 || exchange.size() > 6) error = QStringLiteral("4 to 6 character Exch needed");
        // 12A4 has a fitting length but fails here, as 12A is no number.
        if (!VB::IsNumeric(exchange.left(3))) error = QStringLiteral("Exchange must begin with 3 numbers");
        return error;
    }
    // The two country tests return at once and leave Exchange1 as it was, unlike the tests after
    // them.
    if (!IsMeUK()) return QStringLiteral("Sorry internal RSGB contest");
    if (!IsUK(contact)) return QStringLiteral("Only RSGB stations may be worked");
    // Neither of the next two tests returns, since Exchange1 must still be filled below for the
    // Cabrillo and print lines. When both fail the band is named, as it is tested last.
    QString error;
    if (contact.Comment().isEmpty()) error = QStringLiteral("Missing Postcode");
    // The limits are in kHz, and both 3500 and 4000 are accepted.
    if (contact.Freq() < 3500 || contact.Freq() > 4000) error = QStringLiteral("QSO on wrong band");
    // The postcode sent is the one received in the contact before.
    contact.SetExchange1(DBInterface::GetLastExchange());
    return error;
}

void CROPOCO::EntryWindowInfo(LogItems& items) {
    if (IsROPOCO())
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, CommentText 1500"));
    else
        AddColumns(items, QStringLiteral("SntNrText 600, MiscText 1500"));
}

void CROPOCO::LogInfo(LogItems& items) {
    if (IsROPOCO())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 1200, "
                                         "Comment 1200, Points 600"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SentNR 1000, Exchange1 500, "
                                         "MiscText 1000, Points 500"));
}

QDateTime CROPOCO::StartOfContest(const QDateTime& date) {
    // The offset is in days: 1.0 + 7.0 / 24.0 is one day and seven hours, 1.0 one day exactly.
    return WeekendStart(date, IsROPOCO() ? 1.0 + 7.0 / 24.0 : 1.0);
}

QDateTime CROPOCO::EndOfContest(const QDateTime& date) {
    // ROPOCO runs for two hours, the LZ logs for fifteen.
    return StartOfContest(date).addSecs(IsROPOCO() ? 2 * 3600 : 15 * 3600);
}

bool CROPOCO::IsWorkable(ContactFields& contact) {
    if (IsROPOCO()) return IsUK(contact);
    const QString call = contact.CallSign();
    if (call.isEmpty()) {
        // The spot windows ask with an empty call as they redraw: the moment to free the spots
        // whose window has run out.
        SweepSpotStore(TovoLoggerCommon::TickCount());
        return true;
    }
    // Counted back from the present, unlike in ComputePoints: the question is whether the station
    // could be worked now. It turns workable again by itself when the window runs out.
    return !RopocoWorkedWithin(call, contact.Freq(), CW::UtcNow(), LZTimeValue(), true);
}

// Clears the dupe mark of spots whose station may be worked again; it does not set one. The result
// tells whether the sweep ran, not whether a spot changed.
bool CROPOCO::SweepSpotStore(std::int64_t nowTick) {
    // Redraws may ask in quick succession, and each sweep makes a log look-up for every dupe spot,
    // so a call within 10000 ticks of the last sweep does nothing. The first call has no earlier
    // tick and runs.
    if (m_lastSweepTick && nowTick - *m_lastSweepTick <= 10000) return false;
    bool changed = false;
    if (gSpotManager) {
        // The time and the window are read once, so all spots of a sweep are judged by the same
        // instant.
        const QDateTime now = CW::UtcNow();
        const int minutes = LZTimeValue();
        for (const auto& spot : gSpotManager->Spots()) {
            // Empty entries and spots without the mark are passed over before the look-up, which
            // keeps the sweep short.
            if (!spot || !spot->IsDupe()) continue;
            if (RopocoWorkedWithin(spot->CallSign(), spot->Freq(), now, minutes, false)) continue;
            spot->SetIsDupe(false);
            changed = true;
        }
    }
    // Must come before SpotsRefreshed: a redraw asks IsWorkable with an empty call and so enters
    // this sweep again, and the new tick makes that inner call return at once.
    m_lastSweepTick = nowTick;
    // Without a changed spot there is nothing to redraw.
    if (changed && gStation) gStation->SpotsRefreshed();
    return true;
}

QString CROPOCO::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13);
    if (IsROPOCO()) {
        // Exchange1 is the postcode sent and Comment the one received, each on the side of its own
        // call.
        line += api.StrPad(contact.SNT(), 3) + api.StrPad(contact.Exchange1(), 11) + api.CallPad(contact.CallSign(), 13) +
                api.StrPad(contact.RCV(), 3) + api.StrPad(contact.Comment(), 11);
    } else {
        // A serial past 999 is written whole: cut to three characters it would name another
        // contact in the submitted log.
        const QString received = contact.MiscText();
        // The received text is split after its third character: 045012 is written as 045, a space,
        // then 012 filled with blanks to eight.
        line += Zeros(contact.SentNR(), 3) + QLatin1Char(' ') + api.StrPad(contact.Exchange1(), 9) +
                api.CallPad(contact.CallSign(), 13) + received.left(3) + QLatin1Char(' ') +
                received.mid(3, 8).leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ');
    }
    return line + Transmitter(contact);
}

QString CROPOCO::GenericPrintString(Contact& contact) {
    QString line = PrintLineStart(contact) + QLatin1Char(' ') + LeftIn(Api().MyCall(), 12);
    if (IsROPOCO()) {
        line += RightIn(contact.SNT().left(3), 4) + QStringLiteral("  ") + LeftIn(contact.Exchange1().trimmed(), 12) +
                QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4) +
                QStringLiteral("  ") + LeftIn(contact.Comment().trimmed(), 12);
    } else {
        // Of the received text only the first three characters are printed, while CabrilloString
        // also writes what follows them.
        line += QLatin1Char(' ') + Zeros(contact.SentNR(), 3) + QStringLiteral("  ") +
                ZerosText(contact.Exchange1().left(3), 3) + QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) +
                QStringLiteral("  ") + ZerosText(contact.MiscText().left(3), 3);
    }
    return line + QLatin1Char(' ') + QString::number(contact.Points());
}
