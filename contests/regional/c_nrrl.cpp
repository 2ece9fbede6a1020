/*
 * Supplies the rules, exchange handling and log output of two contests that share one class and
 * part ways on the contest name. MultSqlString writes the county or the four-character locator
 * into the contact's Sect while it builds the multiplier's SQL condition, and the generic printout
 * reads that field back. NrrlSessionClause narrows the condition to the contact's own session when
 * DBInterface supplies a session start. In FYLKE the county sent stands in Exchange1 and the one
 * received in MiscText; in VINTER the two serials and GridSquare carry the exchange.
 * QsoErrorString returns an empty text for a contact that passes.
 */
#include "contests/regional/c_nrrl.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "contests/regional/vhf_locator.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/log_queries.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// Used for both ends of a contact: IsWorkable and QsoErrorString test the worked station against
// it, and QsoErrorString the own station too.
const QStringList kNrrlCountries{QStringLiteral("LA"), QStringLiteral("JX"), QStringLiteral("JW")};
// The first two letters of a locator that QsoErrorString accepts in VINTER.
const QStringList kNrrlVinterFields{QStringLiteral("JO"), QStringLiteral("JP"), QStringLiteral("JQ"),
                                    QStringLiteral("KQ"), QStringLiteral("IQ"), QStringLiteral("KP")};

// The match is exact and in capitals. A letter without a row, such as P, gives an empty text,
// which MultSqlString takes as no multiplier.
QString NrrlCountyOfSuffix(QChar suffix) {
    static const char* const kCounties[][2] = {
        {"A", "OSL"}, {"B", "OST"}, {"C", "AKE"}, {"D", "HED"}, {"E", "OPP"}, {"F", "BUS"}, {"H", "TEL"},
        {"I", "AAG"}, {"K", "VAG"}, {"L", "ROG"}, {"R", "HOR"}, {"S", "SOG"}, {"T", "MOR"}, {"U", "STR"},
        {"V", "NTR"}, {"W", "NOR"}, {"X", "TRO"}, {"Y", "FIN"}, {"Z", "VES"},
    };
    for (const auto& row : kCounties)
        if (suffix == QLatin1Char(row[0][0])) return QString::fromLatin1(row[1]);
    return QString();
}

// The value followed by blanks up to n characters, the blanks counted on its first `counted`
// characters only, as the printed columns of the log sheet are laid out.
QString NrrlPadCounted(const QString& value, int n, int counted) {
    // With n 4 and counted 3, "OSL" gets one blank and "OS" two. With n 7 and counted 6, a locator
    // of eight characters still gets one blank, so a long value widens the line and never runs
    // into the next column.
    return value + QString(qMax(0, n - int(qMin<qsizetype>(counted, value.size()))), QLatin1Char(' '));
}

// Sessions are half-open: a contact at a session's first second belongs to that session and
// never to the one before, so each county or locator counts once in each. The session of the
// instant runs from the current session's start in steps of the session length; a plan
// without a length has only the time before and from the current start.
QString NrrlSessionClause(const QDateTime& start, int minutes, const QDateTime& at) {
    // A contact without a valid time is placed in the session that begins at start.
    const QDateTime t = at.isValid() ? at.toUTC() : start;
    // This also keeps a zero length from reaching the divisions below.
    if (minutes <= 0) {
        return (t >= start ? QStringLiteral(" and TS >= ") : QStringLiteral(" and TS < ")) +
               DBInterface::SqlDateTime(start);
    }
    const qint64 length = qint64(minutes) * 60;
    // Negative for a contact made before the current session's start, as when an older contact is
    // looked at again.
    const qint64 offset = start.secsTo(t);
    // Whole sessions from the start, rounded down also before it.
    const qint64 steps = offset >= 0 ? offset / length : -((-offset + length - 1) / length);
    // With a start of 07:00 and 120 minutes, a contact at 10:30 has offset 12600, so one step, and
    // the session runs from 09:00. One at 06:59:59 has offset -1, which rounds down to step -1 and
    // the session from 05:00; plain integer division would give 0 and put it in the 07:00 session.
    const QDateTime from = start.addSecs(steps * length);
    // The end passed on is the session's last second, 10:59:59 for the one from 09:00, so the
    // first second of the next session stays out.
    return QStringLiteral(" and ") + TsWithin(from, from.addSecs(length - 1));
}

}  // namespace

// The names NRRLVINTER and NRRLFYLKE are spelled again in IsNRRLVINTER, IsNRRLFYLKE and
// DefaultContestExchange, and have to change together with them. If neither test matched,
// QsoErrorString would stop after the band check and leave the exchange unchecked.
void CNRRL::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"NRRLVINTER", "NRRL VINTER", "NRRLVINTER", "BOTH", 3, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"NRRLFYLKE", "NRRL FYLKE", "NRRLFYLKE", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CNRRL::IsNRRLFYLKE() const { return ContestName() == QLatin1String("NRRLFYLKE"); }
bool CNRRL::IsNRRLVINTER() const { return ContestName() == QLatin1String("NRRLVINTER"); }

// The country is asked first, so a suffix on a JW or JX call has no effect. After that only a
// slash in the last place but one counts: LA1ABC/A gives OSL, while LA1ABC/AM and a call without a
// slash give an empty text. The length test keeps the index size - 2 from going below zero.
QString CNRRL::FylkeFromCall(ContactFields& contact) const {
    const QString country = contact.CountryPrefix();
    if (country == QLatin1String("JW")) return QStringLiteral("SVA");
    if (country == QLatin1String("JX")) return QStringLiteral("JAN");
    const QString call = contact.CallSign();
    if (call.size() < 2 || call.at(call.size() - 2) != QLatin1Char('/')) return QString();
    return NrrlCountyOfSuffix(call.back());
}

QString CNRRL::BigGrid(const QString& countryPrefix) const {
    return VhfLocator::BigGrid(countryPrefix, Api().MyGridSquare());
}

bool CNRRL::CheckCountryBigGrid(const QString& field, const QString& countryPrefix) const {
    return VhfLocator::CheckCountryBigGrid(field, countryPrefix);
}

bool CNRRL::IsWorkable(ContactFields& contact) { return kNrrlCountries.contains(RulesKit::LandCountryPrefix(contact)); }

// Changes the contact as well as answering: Sect holds the multiplier afterwards, and
// GenericPrintString prints it from there. In FYLKE the county is worked out from the call and not
// from the county received in MiscText.
QString CNRRL::MultSqlString(ContactFields& contact) {
    if (IsNRRLFYLKE() && contact.CallSign().size() > 4) {
        contact.SetSect(FylkeFromCall(contact));
        // The own county is no multiplier.
        if (contact.Sect() == Api().ContestSentExch()) {
            // Sect is emptied here, so the own county does not stay behind in the contact as if it
            // were a multiplier.
            contact.SetSect(QString());
            return kExit;
        }
    } else {
        contact.SetSect(contact.GridSquare().left(4));
        // Both locators are cut to four characters, so an own JO59AB and a received JO59 are the
        // same square and give no multiplier. Unlike the own county, the square stays in Sect.
        if (contact.Sect() == Api().MyGridSquare().left(4)) return kExit;
    }
    if (contact.Sect().isEmpty()) return kExit;
    QString condition = Equals(QStringLiteral("Sect"), contact.Sect());
    // Without a source of session starts the condition has no time limit, and a multiplier counts
    // once in the whole log.
    if (!DBInterface::gResetDupesTimeSource) return condition;
    const QDateTime start = DBInterface::gResetDupesTimeSource();
    static const QDateTime kNrrlNoSession(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    // The first of January 1900 stands for no session, just as an invalid time does; both leave
    // the condition without a time limit.
    if (!start.isValid() || start == kNrrlNoSession) return condition;
    // Zero minutes makes NrrlSessionClause fall back to the time before or from the start alone.
    const int minutes = DBInterface::gTourDurationMinSource ? DBInterface::gTourDurationMinSource() : 0;
    // The contact's own time picks the session, not the present one, so an earlier contact is
    // compared with those of its own session.
    return condition + NrrlSessionClause(start.toUTC(), minutes, contact.Timestamp());
}

// The first failure ends the check, from the own country through the worked country and the band
// to the exchange. Only the last two VINTER tests share a message.
QString CNRRL::QsoErrorString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    if (!kNrrlCountries.contains(api.MyCountryPrefix()))
        return QStringLiteral("This contest is for LA, JX, JW stations only.");
    if (!kNrrlCountries.contains(contact.CountryPrefix())) return QStringLiteral("Only LA, JX, JW stations can be worked.");
    // Both limits belong to the permitted range: 3500 and 7400 pass.
    if (contact.Freq() < 3500 || contact.Freq() > 7400) return QStringLiteral("QSO on wrong band! Use 80m or 40m bands only.");
    if (IsNRRLFYLKE()) {
        if (contact.MiscText().isEmpty()) return QStringLiteral("Missing Exchange!");
        // An empty answer from the lookup means the county is not in the FYLKE list.
        if (api.ValidateViaLookup(QStringLiteral("FYLKE"), contact.MiscText()).isEmpty())
            return QStringLiteral("Not a valid Fylke");
        return QString();
    }
    if (!IsNRRLVINTER()) return QString();
    QString grid = contact.GridSquare();
    // An empty locator ends here too, since its first two letters are in no list entry.
    if (!kNrrlVinterFields.contains(grid.left(2))) return QStringLiteral("Wrong Grid! Valid Grids: JO, JP, JQ, KQ, IQ and KP");
    // Exactly four characters are wanted: JO59AB passes the field test above and is turned down
    // here.
    if (grid.size() != 4) return QStringLiteral("4 character grid required!");
    QString message;
    if (!api.IsValidGrid(grid, 4)) message = QStringLiteral("Wrong format grid. Format = AA##AA");
    // Replaces a format message set just before: with both a malformed locator and serial 0, the
    // missing serial is what the operator sees.
    if (contact.NR() == 0) message = QStringLiteral("Missing Serial Number!");
    return message;
}

void CNRRL::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit* gridField) {
    if (IsNRRLFYLKE()) {
        // Not while a logged contact is being edited: its county sent stays as logged.
        if (ContactHooks::QuickEditRadioNr && ContactHooks::QuickEditRadioNr() != 0) return;
        contact.SetExchange1(DBInterface::GetLastExchange().left(3));
        return;
    }
    VhfLocator::PrefillGrid(contact, gridField, Api().MyGridSquare());
}

QString CNRRL::MultWindowType() const { return IsNRRLFYLKE() ? QStringLiteral("FYLKE") : QString(); }

QString CNRRL::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3) + Api().ContestSentExch().mid(5); }

QString CNRRL::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3) + QLatin1Char(' ') + contact.GridSquare(); }

QString CNRRL::FrameText(Contact&) {
    return IsNRRLFYLKE() ? QStringLiteral("Snt   Rcv   RcvExch") : QStringLiteral("Snt    SntNR    Rcv   RcvNR     Grid");
}

QString CNRRL::DefaultContestExchange(ContestInstance& log) {
    // File > New asks for the log type chosen there, before it is the current contest.
    return log.ContestName() == QLatin1String("NRRLFYLKE") ? QStringLiteral("Fylke") : QStringLiteral("001");
}

QString CNRRL::ScoreSummaryMultNames() { return IsNRRLVINTER() ? QStringLiteral("Grd") : QStringLiteral("Fyl"); }

// Both contests run on the HF bands (the county contest on 80, 60 and 40 m): a contact there
// counts, which 6 m and up would not let it.
int CNRRL::MultiplierBands() { return 1001; }

// FYLKE takes both counties from the contact itself. VINTER takes the own locator from the
// station's settings when the line is written, so a changed setting shows in the lines of earlier
// contacts too.
QString CNRRL::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    auto pad = [](const QString& text, int width) { return ContestPlugInAPI::StrPad(text, width); };
    if (IsNRRLFYLKE()) {
        return ContestPlugInAPI::CallPad(api.MyCall(), 13) + pad(contact.SNT(), 3) + pad(contact.Exchange1(), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
               pad(contact.RCV(), 3) + pad(contact.MiscText(), 4);
    }
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + pad(contact.SNT(), 3) + pad(api.MyGridSquare().left(4), 5) +
           pad(Zeros(contact.SentNR(), 3), 6) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) + pad(contact.RCV(), 3) +
           pad(contact.GridSquare(), 7) + pad(Zeros(contact.NR(), 3), 4);
}

QString CNRRL::GenericPrintStringHeader() {
    if (IsNRRLVINTER())
        return QStringLiteral(
            "Date     Time    Freq     Mode MyCall        Snt Exchange    Call             Rcvd Exchange   Mult   Pts Comment");
    return QStringLiteral("Date     Time    Freq     Mode MyCall        Rst Exc    Call            RST Fylke Mult Pts Comment");
}

// Builds one line of fixed columns in the order of GenericPrintStringHeader, so a width changed
// here has to change there as well.
QString CNRRL::GenericPrintString(Contact& contact) {
    const bool vinter = IsNRRLVINTER();
    const QString ownGrid = Api().MyGridSquare().left(4);
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(QString::number(contact.Freq(), 'f', 2), 12);
    line += RightIn(contact.Mode(), 5);
    line += QLatin1Char(' ') + LeftIn(gStation->MyCall(), 12);
    line += RightIn(contact.SNT().left(3), 5);
    if (vinter) {
        // Both forms are four characters wide: 7 becomes a blank and 007, 1234 stays as it is.
        line += contact.SentNR() < 1000 ? QLatin1Char(' ') + Zeros(contact.SentNR(), 3) : Zeros(contact.SentNR(), 4);
        line += RightIn(ownGrid, 5);
    } else {
        line += QLatin1Char(' ') + NrrlPadCounted(contact.Exchange1(), 4, 3);
    }
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 5);
    if (vinter)
        line += QLatin1Char(' ') + Zeros(contact.NR(), 3) + QLatin1Char(' ') + NrrlPadCounted(contact.GridSquare(), 7, 6);
    else
        line += RightIn(contact.Sect(), 5);
    // Five blanks stand in for a contact that is no multiplier, which keeps the points in their
    // column.
    line += contact.IsMultiplier1() ? RightIn(contact.Sect(), 5) : QStringLiteral("     ");
    line += RightIn(QString::number(contact.Points()), 5);
    // ComputePoints gives 2 for each contact, so zero points in the log were set elsewhere and are
    // printed as a duplicate.
    if (contact.Points() == 0) line += QStringLiteral(" DUPE");
    line += QLatin1Char(' ') + contact.Comment().trimmed();
    return line;
}

void CNRRL::EntryWindowInfo(LogItems& items) {
    if (IsNRRLFYLKE())
        AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, MiscText 700"));
    else
        AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, GridSquareText 800"));
    // The length is written as hours and minutes: 200 is two hours, not 200 minutes.
    SetUpSessions(QStringLiteral("0700"), Hhmm{200});
}

void CNRRL::LogInfo(LogItems& items) {
    if (IsNRRLVINTER()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, NR 500, "
                                         "GridSquare 1000, IsMultiplier1 500, Points 600"));
    } else {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 500, "
                                         "MiscText 700, IsMultiplier1 500, Points 600"));
    }
}
