/*
 * Writes the contacts of the current log as REG1TEST (EDI) files, one file for each band.
 * ExportREG1TESTByBand opens the contacts sorted by band and time and hands them to
 * ExportREG1TESTToFile, which starts a new file whenever the band changes. Each file begins with
 * the block built by REG1TESTString, whose figures come from the DBInterface queries on table
 * ZUZOR, and goes on with one line per contact. The queries find the log through gStation, so the
 * station and its log must stay the same for the whole export.
 */
#include "contest/edi_file.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <vector>

#include "contest/cabrillo_file.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/log_export.h"
#include "contest/score.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"

namespace DBInterface {

namespace {

// A missing station and a missing log end in the same error, so the queries below never run with a
// made-up contest number.
int LogNr() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!log) throw ObjectNotSetError();
    return log->ContestNR();
}

Database& Db() {
    if (!gLogDatabase) throw ObjectNotSetError();
    return *gLogDatabase;
}

// The shared tail of the scoring queries. It starts with a blank because it is joined directly to
// a select list, and its two placeholders must be bound as contest number, then band.
// REG1TESTRecordCount does not use it, because it counts without the ContactType condition.
const QString kScoredBand = QStringLiteral(" from ZUZOR where ContestNR = ? and band = ? and ContactType = ''");

// Meant for a select distinct: each distinct value is one row, so the number of rows is the count
// wanted.
int RowCount(const QString& sql, double band) {
    return Db().OpenRecordset(sql, {LogNr(), band}).RecordCount();
}

}  // namespace

int REG1TESTContactCount(double band) {
    return Db().Scalar(QStringLiteral("select count(ContestNR) as NumRows") + kScoredBand, {LogNr(), band}).toInt();
}

// The only query here that handles its own failure: the user sees the error, the sum counts as 0
// and the export goes on. An exception in the other queries ends the export.
int REG1TESTPointsSum(double band) {
    try {
        return Db().Scalar(QStringLiteral("select sum(points) as NumPoints") + kScoredBand, {LogNr(), band}).toInt();
    } catch (...) {
        const ErrorInfo info = DescribeError(std::current_exception());
        MsgBox(QString::number(info.number) + QStringLiteral(" - ") + info.description, vbCritical);
        return 0;
    }
}

// The best contact is the one with the most points, as the sort puts it in the first row; no
// distance is worked out here. Among contacts with equal points the query sets no order.
QString REG1TESTBestDX(double band) {
    Recordset rs = Db().OpenRecordset(QStringLiteral("select Call, GridSquare, points") + kScoredBand +
                                          QStringLiteral(" order by Points DESC"),
                                      {LogNr(), band});
    // A band without scored contacts still gives the three fields call, square and points, all
    // empty, so the header line keeps its form.
    if (rs.Eof()) return QStringLiteral(";;");
    return rs.Field(QStringLiteral("Call")).toString() + QLatin1Char(';') +
           rs.Field(QStringLiteral("GridSquare")).toString() + QLatin1Char(';') +
           QString::number(rs.Field(QStringLiteral("points")).toInt());
}

int REG1TESTSquareCount(double band) {
    // Four characters name the large square, so JO65AB and JO65CD count once.
    return RowCount(QStringLiteral("select distinct left(GridSquare,4) as Grid") + kScoredBand, band);
}

int REG1TESTCountryCount(double band) {
    return RowCount(QStringLiteral("select distinct COUNTRYPREFIX as DXCCnum") + kScoredBand, band);
}

// Counts every contact of the band whatever its ContactType, because the export also writes a line
// for every row it is given. The figure can therefore be higher than REG1TESTContactCount.
int REG1TESTRecordCount(double band) {
    return Db()
        .Scalar(QStringLiteral("select count(ContestNR) as NumRows from ZUZOR where ContestNR = ? and band = ?"),
                {LogNr(), band})
        .toInt();
}

}  // namespace DBInterface

namespace EDIFile {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One band: the number the log stores for it, its name in the PBand line, and the factor on its
// points when the contest is NAC.
struct BandRow {
    double band;
    const char* text;
    int nacMultiplier;
};

// The stored number is often not the one in the name: 420 is written as 432 MHz and 1240 as 1,3
// GHz. The names use a decimal comma. A new row needs exactly the number that the contacts carry,
// or FindBand passes it by.
const BandRow kBands[] = {{50, "50 MHz", 1},       {70, "70 MHz", 1},       {144, "144 MHz", 1},
                          {420, "432 MHz", 1},     {1240, "1,3 GHz", 1},    {2300, "2,3 GHz", 3},
                          {3300, "3,4 GHz", 4},    {5650, "5,7 GHz", 5},    {10000, "10 GHz", 6},
                          {24000, "24 GHz", 7},    {47000, "47 GHz", 8},    {76000, "76 GHz", 9},
                          {120000, "120 GHz", 10}, {142000, "144 GHz", 1},  {241000, "248 GHz", 1}};

const BandRow* FindBand(double band) {
    // The loop variable must be a reference, because the address of the table row is returned and
    // a copy would be gone by then. Comparing doubles with == works as the table holds whole
    // numbers, which a double stores exactly.
    for (const BandRow& row : kBands)
        if (row.band == band) return &row;
    return nullptr;
}

// The contest is known only by its display name, spelled exactly so. Under another display name
// the square bonus, the band factors and the one-day date all fall away.
bool IsNAC(const Contest& contest) { return contest.DisplayName() == QLatin1String("NAC"); }

}  // namespace

QString BandText(double band) {
    const BandRow* row = FindBand(band);
    // A band outside the table is written as its plain number with MHz.
    return row ? QString::fromLatin1(row->text) : VB::NumberText(band) + QStringLiteral(" MHz");
}

int BandMultiplier(double band, bool nac) {
    const BandRow* row = FindBand(band);
    // The factor is 1 in other contests and for a band outside the table: 10000 gives 6 in NAC and
    // 1 elsewhere.
    return nac && row ? row->nacMultiplier : 1;
}

// The band goes before the last dot: test.edi on 144 becomes test_144.edi. The search covers the
// whole path, so a dot in a folder name would be taken when the file name has none. The export
// prevents this by adding .edi first.
QString BandFileName(const QString& chosenPath, double band) {
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) throw InvalidCallError(QStringLiteral("No extension in ") + chosenPath);
    return chosenPath.left(dot) + QLatin1Char('_') + VB::NumberText(band) + chosenPath.mid(dot);
}

// Builds the head of one band file, up to and including the line that announces the contact
// records. The contact figures are read through gStation and not through the station parameter, so
// both must be the same station.
QString REG1TESTString(const Station& station, double band) {
    const auto contest = station.CurrentContest();
    const auto log = station.CurrentContestInstance();
    if (!contest || !log) throw ObjectNotSetError();
    const bool nac = IsNAC(*contest);
    // In NAC each large square worked adds 500 points.
    const int bonus = nac ? 500 : 0;
    const QDate start = log->StartDate().date();
    // NAC is dated as a single day, so both dates in TDate are equal; other contests end on the
    // day after the start.
    const QDate end = nac ? start : start.addDays(1);
    const int contacts = DBInterface::REG1TESTContactCount(band);
    const int points = DBInterface::REG1TESTPointsSum(band);
    const int squares = DBInterface::REG1TESTSquareCount(band);
    const int countries = DBInterface::REG1TESTCountryCount(band);
    // For a category that begins with SINGLE-OP the operator line stays empty; otherwise it
    // carries the log's operators.
    const QString singleOp = log->OperatorCategory().left(9) == QLatin1String("SINGLE-OP") ? QString() : log->Operators();

    // The order of the lines is the order in the file, and the QSORecords line must stay last
    // because the contact lines follow it directly. The band factor in CToSc applies to the points
    // but not to the bonus: NAC on 5650 with 200 points and 3 squares gives 200 * 5 + 500 * 3 =
    // 2500. The products are formed in 64 bits so that they cannot overflow an int.
    const QStringList lines = {
        QStringLiteral("[REG1TEST;1]"),
        QStringLiteral("TName=") + contest->DisplayName(),
        QStringLiteral("TDate=") + start.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(';') +
            end.toString(QStringLiteral("yyyyMMdd")),
        QStringLiteral("PCall=") + station.MyCall(),
        QStringLiteral("PWWLo=") + station.GridSquare().toUpper(),
        QStringLiteral("PExch=") + log->SentExchange(),
        QStringLiteral("PAdr1=") + station.Street1(),
        QStringLiteral("PAdr2=") + station.Street2(),
        QStringLiteral("PSect=") + log->OperatorCategory(),
        QStringLiteral("PBand=") + BandText(band),
        QStringLiteral("PClub=") + VB::Trim(station.Club()),
        QStringLiteral("RName=") + station.name(),
        QStringLiteral("RCall=") + station.MyCall(),
        QStringLiteral("RAdr1=") + station.Street1(),
        QStringLiteral("RAdr2=") + station.Street2(),
        QStringLiteral("RPoCo=") + station.Zip(),
        QStringLiteral("RCity=") + station.City(),
        QStringLiteral("RCoun=") + station.Country(),
        QStringLiteral("RPhon="),
        QStringLiteral("RHBBS=") + station.PacketNode(),
        QStringLiteral("MOpe1=") + singleOp,
        QStringLiteral("MOpe2="),
        QStringLiteral("STXEq=") + station.STXEq(),
        QStringLiteral("SPowe=") + station.SPowe(),
        QStringLiteral("SRXEq=") + station.STXEq(),
        QStringLiteral("SAnte=") + station.SAnte(),
        QStringLiteral("SAntH=") + station.SAntH1() + QLatin1Char(';') + station.SAntH2(),
        QStringLiteral("CQSOs=") + QString::number(contacts) + QStringLiteral(";1"),
        QStringLiteral("CQSOP=") + QString::number(points),
        QStringLiteral("CWWLs=") + QString::number(squares) + QLatin1Char(';') + QString::number(bonus) +
            QStringLiteral(";1"),
        QStringLiteral("CWWLB=") + QString::number(qint64(squares) * bonus),
        QStringLiteral("CExcs=0;0;1"),
        QStringLiteral("CExcB=0"),
        QStringLiteral("CDXCs=") + QString::number(countries) + QStringLiteral(";0;1"),
        QStringLiteral("CDXCB=0"),
        QStringLiteral("CToSc=") +
            QString::number(qint64(points) * BandMultiplier(band, nac) + qint64(bonus) * squares),
        QStringLiteral("CODXC=") + DBInterface::REG1TESTBestDX(band),
        QStringLiteral("[Remarks]"),
        log->Soapbox(),
        QStringLiteral("[QSORecords;") + QString::number(DBInterface::REG1TESTRecordCount(band)) + QLatin1Char(']')};
    // The join leaves no line break after the last line; the caller passes the block to WriteLine
    // as if it were one line.
    return lines.join(kCrLf);
}

// Needs rs sorted by band. Returns false when the user cancels or declines, or when there is
// nothing to export, and throws when station or log is missing or a file cannot be opened.
bool ExportREG1TESTToFile(DBInterface::Recordset& rs, const QString& givenPath) {
    if (!gStation) throw ObjectNotSetError();
    Station& station = *gStation;
    const auto log = station.CurrentContestInstance();
    if (!log) throw ObjectNotSetError();

    gSuspendRadioTimeout = true;
    QString path = givenPath.isEmpty()
                       ? TovoLoggerCommon::ChooseEDIFile(station.MyCallAsFileName() + QStringLiteral(".edi"), true,
                                                         QStringLiteral("EDI File Export"))
                       : givenPath;
    // An empty path here can only come from the file dialog, so the export ends without a message.
    if (path.isEmpty()) return false;
    // The band goes before the extension; a name without one gets the usual one.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) path += QStringLiteral(".edi");
    if (QFile::exists(path) &&
        MsgBox(path + QStringLiteral(" already exists.  Overwrite?"), vbYesNo + vbDefaultButton2, CommonWithVemb::kProgramTitle) != vbYes)
        return false;
    // IsOpen is asked first, so that a closed recordset is not asked for its position. Bof and Eof
    // both true mean that it has no rows.
    if (!rs.IsOpen() || (rs.Bof() && rs.Eof())) {
        MsgBox(QStringLiteral("Nothing to export"), vbExclamation, QStringLiteral("EDI Export"));
        return false;
    }

    int count = 0;
    {
        // The enclosing block destroys the hourglass before the closing message box waits for the
        // user.
        TovoLoggerCommon::Hourglass hourglass;
        // The score is rebuilt only when there is none yet. It is tested again in the next line,
        // since the claimed score must fall back to 0 if the rebuild leaves none.
        if (!gScore) ScoreFramework::RebuildScore();
        log->SetClaimedScore(gScore ? gScore->score() : 0);

        // Every band file is put in place only once all are written.
        std::vector<std::unique_ptr<LogExport::ExportTextFile>> files;
        // Points into files, which owns the objects. It stays valid when the vector grows, because
        // only the unique_ptrs move and not the files they hold.
        LogExport::ExportTextFile* file = nullptr;
        double fileBand = 0;
        Contact contact;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            contact.FromRow(rs, true);
            ++count;
            // The null test covers the first row, before fileBand means anything. Rows on 144, 144
            // and 420 give two files; if 144 came again later, a second file of the same name
            // would be started, hence the need for sorted rows.
            if (!file || contact.Band() != fileBand) {
                fileBand = contact.Band();
                files.push_back(std::make_unique<LogExport::ExportTextFile>(BandFileName(path, fileBand)));
                file = files.back().get();
                if (!file->Open()) throw FileError::Access(BandFileName(path, fileBand));
                file->WriteLine(REG1TESTString(station, fileBand));
            }
            // The status bar is updated at every hundredth contact only: 250 contacts give
            // messages at 100 and 200.
            if (count % 100 == 0)
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Exporting contact #") + QString::number(count));
            file->WriteLine(contact.REG1TESTString());
        }
        for (const auto& f : files) f->Commit();
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Exported ") + QString::number(count) +
                                           QStringLiteral(" contacts to ") + path);
    }
    MsgBox(QStringLiteral("Export complete.") + kCrLf + kCrLf +
               QStringLiteral("Be sure to check your EDI output file (") + path + QStringLiteral(") before sending.") +
               kCrLf +
               QStringLiteral("The most frequent problem is that the Station information and Contest Selection "
                              "information was not set properly.") +
               kCrLf,
           vbInformation, QStringLiteral("Entry Window - Export EDI File"));
    return true;
}

void ExportREG1TESTByBand(const QString& path) {
    CommonWithVemb::Guard("EntryWindow", "mnu_FileExportREG1TESTByBand_Click()", [&] {
        gSuspendRadioTimeout = true;
        if (!gStation || !DBInterface::gLogDatabase) throw ObjectNotSetError();
        const auto contest = gStation->CurrentContest();
        const auto log = gStation->CurrentContestInstance();
        if (!contest || !log) throw ObjectNotSetError();
        {
            // The block closes the recordset's scope and ends the hourglass before the special
            // instructions are shown.
            TovoLoggerCommon::Hourglass hourglass;
            // Sorting by band first is what lets the export split its files at each change of
            // band; ts then puts the contacts within a band in order of time.
            DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
                QStringLiteral("Select * from ZUZOR where ") + log->SQLWhereString() +
                QStringLiteral(" Order by band, ts"));
            ExportREG1TESTToFile(rs, path);
        }
        CabrilloFile::ShowSpecialInstructions(*contest);
    });
}

}  // namespace EDIFile

namespace TovoLoggerCommon {

QString ChooseEDIFile(const QString& fileName, bool save, const QString& title) {
    // Descriptions and patterns alternate in the filter, separated by bars: the first pair offers
    // EDI files, the second all files.
    return FileDialog(QStringLiteral("LOG (REG1TEST) Files (*.EDI)|*.EDI|All files (*.*)|*.*"), fileName, save, title);
}

}  // namespace TovoLoggerCommon
