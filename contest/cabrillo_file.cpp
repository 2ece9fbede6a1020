/*
 * Checks a log's sent exchange and category with the operator and writes the log as a Cabrillo
 * text file. GenerateCabrilloFile runs the whole command: ConfirmCabrilloExport asks and may
 * refuse, a query reads the contacts in time order, and ExportCabrilloToFile writes the header, a
 * line for each contact and the end line. The stages share gStation and fetch its current contest
 * and log anew, throwing ObjectNotSetError when one is absent. A refusal or a cancel is an
 * ordinary return instead, and the target file changes only once the new one is complete.
 */
#include "contest/cabrillo_file.h"

#include <QRegularExpression>

#include "core/text_utils.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/log_export.h"
#include "contest/sent_exchange_check.h"
#include "contest/score.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/version.h"
#include "core/ansi_text.h"
#include "logdb/aside_query.h"
#include "logdb/contact.h"
#include "logdb/contest_table.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"

namespace CabrilloFile {

namespace {

const QString kValidationTitle = QStringLiteral("Export Cabrillo Exchange Validation");
const QString kExportTitle = QStringLiteral("Cabrillo Export");

using TovoLoggerCommon::Hourglass;

Station& RequireStation() {
    if (!gStation) throw ObjectNotSetError();
    return *gStation;
}

Contest& RequireContest(const Station& station) {
    // The returned reference does not keep the contest alive, since the local pointer ends here.
    // It is good only while its owner keeps the object, and the same holds for RequireLog.
    const auto contest = station.CurrentContest();
    if (!contest) throw ObjectNotSetError();
    return *contest;
}

ContestInstance& RequireLog(const Station& station) {
    const auto log = station.CurrentContestInstance();
    if (!log) throw ObjectNotSetError();
    return *log;
}

// A report left in the sent exchange: a cut or whole report ("5NN", "599") anywhere, or a
// "59" or "57" ahead of more words ("59 001"). A lone number such as department 59, or a zone
// or serial after the exchange's first word, is the exchange itself.
bool LooksLikeReportInExchange(const QString& exchange) {
    // Empty parts are skipped, so doubled or leading blanks do not shift which word is the first.
    const QStringList words = exchange.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression report(QStringLiteral("^5[1-9N][1-9N]$"));
    static const QRegularExpression phoneReport(QStringLiteral("^5[1-9N]$"));
    for (int i = 0; i < words.size(); ++i) {
        // "5NN" and "599" match in any place, "590" does not because 0 is left out. A serial such
        // as 512 matches as well; the caller only shows a note, so that stops no export.
        if (words[i].contains(QLatin1String("5N")) || report.match(words[i]).hasMatch()) return true;
        // "59 001" is caught here, while "59" alone and "14 59" pass.
        if (i == 0 && words.size() > 1 && phoneReport.match(words[i]).hasMatch()) return true;
    }
    return false;
}

bool IsSweepstakes(const QString& contestName) {
    return contestName == QLatin1String("SSCW") || contestName == QLatin1String("SSSSB");
}

// Why the Sweepstakes precedence disagrees with the log's categories; "" when it agrees.
QString PrecedenceConflict(QChar precedence, const ContestInstance& log) {
    const QString tail =
        QStringLiteral(" Use File, Open Log in Database to correct. Do you want to continue to generate Cabrillo ?");
    const QString& op = log.OperatorCategory();
    switch (precedence.unicode()) {
    case 'A':
    case 'B':
    // These three letters ask for the same operator and assisted categories and differ only in
    // power, so one test serves them all. The texts begin with a blank because the caller puts
    // them straight after the letter.
    case 'Q': {
        const char* power = precedence == QLatin1Char('A') ? "LOW" : precedence == QLatin1Char('B') ? "HIGH" : "QRP";
        if (op == QLatin1String("SINGLE-OP") && log.PowerCategory() == QLatin1String(power) &&
            log.AssistedCategory() == QLatin1String("NON-ASSISTED"))
            return QString();
        return QStringLiteral(" is inconsistent with Operator Category, Power Category, or Assisted Category.") + tail;
    }
    // An assisted single operator fits at any power, so power is not compared; the M and S cases
    // likewise look at one category each.
    case 'U':
        if (log.AssistedCategory() == QLatin1String("ASSISTED") && op == QLatin1String("SINGLE-OP")) return QString();
        return QStringLiteral(" is inconsistent with Assisted Category.") + tail;
    case 'M':
        if (op == QLatin1String("MULTI-OP")) return QString();
        return QStringLiteral(" is inconsistent with Operator Category.") + tail;
    case 'S':
        if (log.StationCategory() == QLatin1String("SCHOOL")) return QString();
        return QStringLiteral(" is inconsistent with Station Category.") + tail;
    // CheckSweepstakesExchange has already refused letters outside ABQMUS, so another letter here
    // is simply no conflict.
    default:
        return QString();
    }
}

// The Sweepstakes exchange: precedence, check and section as in "B 68 NM". False when the
// operator stopped or the form is wrong (the operator has been told).
bool CheckSweepstakesExchange(const QString& exchange, const ContestInstance& log) {
    const QString badForm = QStringLiteral("Invalid Sent Exchange value: '") + exchange +
                            QStringLiteral("'.  Use File, Open Log in Database to correct. Format must be 'B 68 NM'");
    const int length = int(exchange.size());
    // The length is tested first, which keeps at(0) and the later cuts inside the text. "B 68 NM"
    // has 7 characters, and up to 9 leaves room for a longer section.
    if (length < 7 || length > 9 || !QStringLiteral("ABQMUS").contains(exchange.at(0))) {
        MsgBox(badForm, vbCritical, kValidationTitle);
        return false;
    }
    // A check log is not entered in a category, so its precedence is not compared. For other logs
    // a conflict is a question, and Yes lets the export go on.
    if (log.OperatorCategory() != QLatin1String("CHECKLOG")) {
        const QString conflict = PrecedenceConflict(exchange.at(0), log);
        if (!conflict.isEmpty() &&
            MsgBox(QStringLiteral("Sent Exchange Precedence ") + exchange.at(0) + conflict, vbYesNo + vbExclamation,
                   kValidationTitle) == vbNo)
            return false;
    }
    // The places are fixed: in "B 68 NM" characters 2 and 3 are "68" and 5 and 6 are "NM". "B NM
    // 68" is refused because "NM" is no number.
    if (!VB::IsNumeric(exchange.mid(2, 2)) || VB::IsNumeric(exchange.mid(5, 2))) {
        MsgBox(badForm, vbCritical, kValidationTitle);
        return false;
    }
    return true;
}

QString CategoryQuestion(const ContestInstance& log) {
    QString text;
    // Logs of other versions are asked about operator, band, mode and power alone; assisted,
    // transmitter and station categories appear in the question only for 3.0.
    if (DBInterface::GetCabrilloVersion(log.ContestName(), log.SubType()) != QLatin1String("3.0")) {
        text = QStringLiteral("Your category is ") + log.OperatorCategory() + QLatin1Char(' ') + log.BandCategory() +
               QStringLiteral(" Band ") + log.ModeCategory() + QStringLiteral(" Mode ") + log.PowerCategory() +
               QStringLiteral(" Power ");
    } else {
        text = QStringLiteral("Your category is ") + log.OperatorCategory() + QLatin1Char(' ') +
               log.AssistedCategory() + QLatin1Char(' ') + log.TransmitterCategory() +
               QStringLiteral(" Transmitter ") + log.BandCategory() + QStringLiteral(" Band ") + log.ModeCategory() +
               QStringLiteral(" Mode ") + log.PowerCategory() + QStringLiteral(" Power ") + log.StationCategory() +
               QStringLiteral(" Station ");
    }
    return text + kCrLf + kCrLf +
           QStringLiteral("Are you sure this a valid category for this contest and this is the category you "
                          "intended to enter ?");
}

// LOCATION (3.0) or ARRL-SECTION (2.0) line with its line end; a station in the United
// States or Canada without a section gets none and is told to enter it.
QString SectionLine(const Station& station, const QString& key) {
    const QString section = VB::Trim(station.ARRLSection());
    if (!section.isEmpty()) return key + section + kCrLf;
    // The empty text leaves this line out of the header, and the caller carries on with the rest.
    // A station elsewhere without a section gets "DX", as in "LOCATION: DX".
    if (station.IsUSVE()) {
        MsgBox(QStringLiteral("Enter your ARRL Section in the Station dialog and re-run"), vbCritical);
        return QString();
    }
    return key + QStringLiteral("DX") + kCrLf;
}

QString ContestLine(const Contest& contest, const ContestInstance& log) {
    // Other contests supply their line ready made. For a QSO party the state is put before the
    // contest's Cabrillo name with a hyphen, and FL has a fixed name of its own.
    if (log.ContestName() != QLatin1String("QSOPARTY")) return contest.CabrilloString();
    if (log.SubType() == QLatin1String("FL")) return QStringLiteral("CONTEST: FCG-FQP") + kCrLf;
    return QStringLiteral("CONTEST: ") + log.SubType() + QLatin1Char('-') + contest.CabrilloName() + kCrLf;
}

}  // namespace

void OpenFileForEditing(const QString& path) {
    // A function set in OpenInTextEditor goes before the desktop's own program. While message
    // boxes are being recorded nothing is opened, so an unattended run starts no outside program.
    if (OpenInTextEditor) {
        OpenInTextEditor(path);
        return;
    }
    if (Platform::MsgBoxRecorder::IsRecording()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ShowSpecialInstructions(Contest& contest) {
    const QString text = contest.contestobj()->SpecialInstructions();
    if (!text.isEmpty()) MsgBox(text, vbExclamation, QStringLiteral("Special Note"));
}

// ---------------------------------------------------------------- header

QString CabrilloString(const Station& station) {
    Contest& contest = RequireContest(station);
    ContestInstance& log = RequireLog(station);
    const QString version = contest.CabrilloVersion();
    const bool v3 = version == QLatin1String("3.0");
    // A version with no known header layout gives an empty text rather than a partial header.
    if (!v3 && version != QLatin1String("2.0")) return QString();

    QString out = QStringLiteral("START-OF-LOG: ") + version + kCrLf;
    out += SectionLine(station, v3 ? QStringLiteral("LOCATION: ") : QStringLiteral("ARRL-SECTION: "));
    out += QStringLiteral("CALLSIGN: ") + station.MyCall() + kCrLf;
    out += QStringLiteral("CLUB: ") + station.Club() + kCrLf;
    out += ContestLine(contest, log);
    out += log.CabrilloString();
    out += QStringLiteral("NAME: ") + station.name() + kCrLf;
    out += QStringLiteral("ADDRESS: ") + station.Street1() + kCrLf;
    // An empty second street gets no line, while the other address fields are written even when
    // empty.
    if (!station.Street2().isEmpty()) out += QStringLiteral("ADDRESS: ") + station.Street2() + kCrLf;
    // Version 3.0 gives city, state, postal code and country a tag each; 2.0 puts them into two
    // more ADDRESS lines, the first as "City, State Zip".
    if (v3) {
        out += QStringLiteral("ADDRESS-CITY: ") + station.City() + kCrLf;
        out += QStringLiteral("ADDRESS-STATE-PROVINCE: ") + station.State() + kCrLf;
        out += QStringLiteral("ADDRESS-POSTALCODE: ") + station.Zip() + kCrLf;
        out += QStringLiteral("ADDRESS-COUNTRY: ") + station.Country() + kCrLf;
        if (log.ContestName() == QLatin1String("QSOPARTY") && log.SubType() == QLatin1String("NY"))
            out += QStringLiteral("EMAIL: ") + CommonWithVemb::GetSetting(QStringLiteral("emailAddress"), QString()) +
                   kCrLf;
    } else {
        out += QStringLiteral("ADDRESS: ") + station.City() + QStringLiteral(", ") + station.State() +
               QLatin1Char(' ') + station.Zip() + kCrLf;
        out += QStringLiteral("ADDRESS: ") + station.Country() + kCrLf;
    }
    // This last line has no line end, unlike those before it, because the exporter hands the whole
    // header to WriteLine, as it does the contact lines and the end line.
    out += QStringLiteral("CREATED-BY: ") + CommonWithVemb::VersionString();
    return out;
}

QString CabrilloEndString() { return QStringLiteral("END-OF-LOG:"); }

bool IsNonInterfacedRadioChecked(const QString& contestName) {
    // The names are compared whole and with case, so a new contest or mode needs its own entry.
    // The answer is passed to the text of each contact.
    static const QStringList names = {
        QStringLiteral("CQWWCW"),   QStringLiteral("CQWWSSB"),   QStringLiteral("CQWWRTTY"), QStringLiteral("ARRLDXCW"),
        QStringLiteral("ARRLDXSSB"), QStringLiteral("CQWPXCW"),  QStringLiteral("CQWPXSSB"), QStringLiteral("CQWPXRTTY"),
        QStringLiteral("IARU"),     QStringLiteral("CQ160CW"),   QStringLiteral("CQ160SSB"), QStringLiteral("ARRL160"),
        QStringLiteral("ARRL10M"),  QStringLiteral("RUSSIANDX"), QStringLiteral("NAQPCW"),   QStringLiteral("NAQPSSB"),
        QStringLiteral("NAQPRTTY"), QStringLiteral("SSCW"),      QStringLiteral("SSSSB")};
    return names.contains(contestName);
}

// ---------------------------------------------------------------- export

bool ExportCabrilloToFile(DBInterface::Recordset& rs, const QString& givenPath) {
    Station& station = RequireStation();
    Contest& contest = RequireContest(station);
    ContestInstance& log = RequireLog(station);

    gSuspendRadioTimeout = true;
    // A given path skips the dialog but not the overwrite question below. The dialog proposes the
    // station's call as file name, and an empty answer ends the export quietly.
    const QString path = givenPath.isEmpty()
                             ? TovoLoggerCommon::ChooseCabrilloFile(station.MyCallAsFileName() + QStringLiteral(".LOG"),
                                                                    true, kExportTitle)
                             : givenPath;
    if (path.isEmpty()) return false;
    // The second button, No, is the default, and any answer other than Yes keeps the existing
    // file.
    if (QFile::exists(path) &&
        MsgBox(path + QStringLiteral(" already exists.  Overwrite?"), vbYesNo + vbDefaultButton2, CommonWithVemb::kProgramTitle) !=
            vbYes)
        return false;
    // A recordset that is at its beginning and its end at once holds no rows. This is settled
    // before any score is built or file opened.
    if (!rs.IsOpen() || (rs.Bof() && rs.Eof())) {
        MsgBox(QStringLiteral("Nothing to export"), vbExclamation, kExportTitle);
        return false;
    }

    int count = 0;
    {
        // The hourglass and the bar belong to this inner block, so both are gone before the
        // closing question waits for the operator.
        Hourglass hourglass;
        // The bar from the start: the score of a big log takes seconds to build too.
        TovoLoggerCommon::LongWork work(kExportTitle, QStringLiteral("Writing contact # %1"), true);
        // The score is built only when none is in memory. This happens before the file is opened,
        // so a cancel here has nothing to undo.
        if (!gScore) {
            try {
                ScoreFramework::RebuildScore();
            } catch (const TovoLoggerCommon::WorkCancelled&) {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Cabrillo export cancelled: ") + path +
                                                   QStringLiteral(" was not written."));
                return false;
            }
        }
        // The claimed score must be in the log before the header is made, since
        // CabrilloString(station) takes the log's own lines from this object. With no score even
        // after the rebuild it is 0.
        log.SetClaimedScore(gScore ? gScore->score() : 0);
        const bool checkForNonIntfcRadio = IsNonInterfacedRadioChecked(contest.name());

        // Written under a temporary name and put in place once complete: a cancelled or failed
        // export leaves no half file and keeps an earlier one.
        LogExport::ExportTextFile file(path);
        if (!file.Open()) {
            MsgBox(QStringLiteral("Error opening ") + path + QStringLiteral(" -- Export aborted"), vbCritical,
                   QStringLiteral("Open Error"));
            return false;
        }
        work.SetTotal(rs.RecordCount());
        file.WriteLine(CabrilloString(station));
        Contact contact;
        // MoveFirst starts at the first row wherever the caller left the recordset. One Contact
        // object is filled again from row to row, so nothing may hold on to it after its line is
        // written.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            contact.FromRow(rs, true);
            ++count;
            if (count % 100 == 0) TovoLoggerCommon::StatusBarMessage(QStringLiteral("Exporting contact #") +
                                                                     QString::number(count));
            file.WriteLine(contact.CabrilloString(checkForNonIntfcRadio));
            // Step answers false once the operator cancels. The return comes before Commit, so the
            // lines written so far never reach the chosen path.
            if (!work.Step(count, count)) {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Cabrillo export cancelled: ") + path +
                                                   QStringLiteral(" was not written."));
                return false;
            }
        }
        // The end line goes in before Commit, so a file in its final place has its closing mark.
        file.WriteLine(CabrilloEndString());
        file.Commit();
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Exported ") + QString::number(count) +
                                           QStringLiteral(" contacts to ") + path);
    }

    // OK opens the file and Cancel only closes the message; the export has succeeded either way
    // and returns true.
    if (MsgBox(QStringLiteral("Export complete.  Click OK to edit your Cabrillo output file (") + path +
                   QStringLiteral(") before sending.  The most frequent problem is that the SENT EXCHANGE was not set "
                                  "properly in the contest selection dialog."),
               vbOKCancel, QStringLiteral("Entry Window - Export Cabrillo File")) == vbOK)
        OpenFileForEditing(path);
    return true;
}

// ---------------------------------------------------------------- menu command

bool ConfirmCabrilloExport() {
    Station& station = RequireStation();
    Contest& contest = RequireContest(station);
    ContestInstance& log = RequireLog(station);

    // Format 0 means the contest has no Cabrillo layout. It is asked first, so the operator does
    // not answer questions about an export that cannot follow.
    if (contest.contestobj()->CabrilloFormat() == 0) {
        MsgBox(QStringLiteral("Cabrillo not supported for this contest.") + kCrLf + kCrLf +
                   QStringLiteral("Please use:  Export to File (Generic)..."),
               vbCritical, QStringLiteral("Cabrillo Export Error"));
        return false;
    }

    const QString exchange = VB::Trim(log.SentExchange());
    // An empty sent exchange goes out only from a side that sends a report only: the contest
    // proposes nothing to it and takes empty boxes from its stations.
    const QString empty = exchange.isEmpty() ? SentExchangeCheck::EmptyRefusal(*contest.contestobj(), log) : QString();
    // An empty exchange is missing if the check has a reason against it or the contest would
    // propose one of its own. If neither holds, it is allowed and goes on to the later questions.
    const bool missing = exchange.isEmpty() && (!empty.isEmpty() ||
                                                !contest.contestobj()->DefaultContestExchange(log).trimmed().isEmpty());
    // A lone "?" is refused like a missing exchange, except in the contest named DX. The reason in
    // empty is added to the message when there is one.
    if (missing || (exchange == QLatin1String("?") && contest.name() != QLatin1String("DX"))) {
        MsgBox(QStringLiteral("Invalid Sent Exchange value: '") + exchange +
                   QStringLiteral("'.  Use File, Open Log in Database to correct.") +
                   (empty.isEmpty() ? QString() : kCrLf + kCrLf + empty),
               vbCritical, kValidationTitle);
        return false;
    }
    const QString placeholder = SentExchangeCheck::Refusal(*contest.contestobj(), log, exchange);
    if (!placeholder.isEmpty()) {
        MsgBox(placeholder, vbCritical, kValidationTitle);
        return false;
    }
    // No message is needed here, because the Sweepstakes check has shown its own before it returns
    // false.
    if (IsSweepstakes(contest.name()) && !CheckSweepstakesExchange(exchange, log)) return false;

    // This is advice only: after OK the export goes on, since such a number can be a proper part
    // of the exchange.
    if (LooksLikeReportInExchange(exchange))
        MsgBox(QStringLiteral("Your sent exchange: '") + exchange + QStringLiteral("' contains 59 or 5N.") + kCrLf +
                   kCrLf +
                   QStringLiteral("If this is the RST, use File, Open Log in Database and remove the RST from the "
                                  "'Sent Exchange' box."),
               vbInformation, kValidationTitle);

    // A log outside rover mode and a county line log use the sent exchange, so the text shows it.
    // A rover without a county line takes the location from the log, and no exchange is shown.
    QString reminder;
    if (!log.IsRoverMode())
        reminder = QStringLiteral("Your Cabrillo log will be generated using the following SENT EXCHANGE:") + kCrLf +
                   kCrLf + log.SentExchange();
    else if (gCountyLine.isEmpty())
        reminder = QStringLiteral("Your Cabrillo log will be generated using the Rover Location field from your log. ");
    else
        reminder = QStringLiteral("Your Cabrillo log will be generated as a county line log using the following SENT "
                                  "EXCHANGE:") +
                   kCrLf + kCrLf + log.SentExchange();
    MsgBox(reminder + kCrLf + kCrLf +
               QStringLiteral("RST will be added if needed for this contest.  Place a 001 in the correct position if "
                              "serial number is required for this contest (EXCEPT ARRL SS!).  If the sent exchange is "
                              "not correct, use File, Open Log in Database and correct it!"),
           vbInformation, QStringLiteral("Check your sent exchange!"));

    // The category question comes last, after all refusals. No ends the command with a hint where
    // to correct the category, and nothing has been read or written by then.
    if (MsgBox(CategoryQuestion(log), vbYesNo + vbQuestion, QStringLiteral("Check your catgeory !")) == vbNo) {
        MsgBox(QStringLiteral("Correct the category using File->Open Log in Database"), vbInformation,
               QStringLiteral("Correct your category"));
        return false;
    }
    return true;
}

void GenerateCabrilloFile(const QString& path) {
    // The whole command runs inside Guard, so the errors thrown below leave through it. The
    // returns inside end just this lambda.
    CommonWithVemb::Guard("EntryWindow", "mnu_FileExportCabrillo_Click", [&] {
        gSuspendRadioTimeout = true;
        if (!ConfirmCabrilloExport()) return;
        Station& station = RequireStation();
        // The result is not needed; the call makes a missing contest fail before the log is read.
        RequireContest(station);
        const ContestInstance& log = RequireLog(station);
        if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
        {
            Hourglass hourglass;
            // The log in time order, as the Log window shows it sorted by time.
            DBInterface::Recordset rs;
            {
                // The sort of a big log's rows runs aside, under a bar once it takes a second.
                TovoLoggerCommon::LongWork work(kExportTitle, QStringLiteral("Reading the log"), true);
                try {
                    // The contest number is bound as a parameter and limits the rows to this log.
                    // The order by TS settles the order of the lines in the file, since the export
                    // writes rows as they come.
                    rs = DBInterface::OpenRecordsetAside(*DBInterface::gLogDatabase,
                                                         QStringLiteral("select * from ZUZOR where ContestNR = ? order by TS"),
                                                         DBInterface::RecordsetKind::Dynaset, {log.ContestNR()});
                } catch (const TovoLoggerCommon::WorkCancelled&) {
                    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Cabrillo export cancelled."));
                    // This leaves the whole command, so the contest's special note is not shown
                    // either.
                    return;
                }
            }
            // The result is not looked at: the special note below follows even when the operator
            // cancelled the writing or kept an existing file.
            ExportCabrilloToFile(rs, path);
        }
        TovoLoggerCommon::ShowSpecialInstructions();
    });
}

}  // namespace CabrilloFile

namespace TovoLoggerCommon {

QString ChooseCabrilloFile(const QString& fileName, bool save, const QString& title) {
    return FileDialog(QStringLiteral("LOG (Cabrillo) Files (*.LOG)|*.LOG|All files (*.*)|*.*"), fileName, save, title);
}

}  // namespace TovoLoggerCommon

namespace TovoLoggerCommon {

void ShowSpecialInstructions() {
    // Unlike the Require functions above, a missing station or contest is no error here; there is
    // just no note to show.
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    if (contest) CabrilloFile::ShowSpecialInstructions(*contest);
}

}  // namespace TovoLoggerCommon
