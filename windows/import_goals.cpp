/*
 * Turns a goal file or an earlier log into hourly goal rows and puts them in place of those in the
 * open log database. The functions in Goals do the work without any window: one parses lines, one
 * counts contacts, and both hand their rows to the same replace step. The dialog adds the choices
 * of source and band, and each import button runs hide, choose, read, replace, close in that
 * order. The chosen band travels in two forms, a column index for text files and an SQL condition
 * for logs, and both are set by one handler.
 */
#include "windows/import_goals.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

#include "contest/choose_contest_dialog.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "logdb/database.h"
#include "logdb/database_files.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace Goals {

namespace {

// Surrounding blanks are accepted, but an empty field is no number and throws like any other bad
// text, which stops the import before a goal row is touched.
double Number(const QString& field) {
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok) throw TypeMismatchError();
    return v;
}

// Rounds to the nearest whole number; under the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int WholeNumber(const QString& field) { return static_cast<int>(std::nearbyint(Number(field))); }

// The first format that fits wins. Slashed dates with the year last are read month first, so
// 3/4/2024 is March 4, while the dotted 3.4.2024 is April 3.
QDate DateOf(const QString& field) {
    const QString text = field.trimmed();
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "M/d/yyyy", "d.M.yyyy", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid()) return d;
    }
    throw TypeMismatchError();
}

}  // namespace

// The text is pasted between a where clause and an order by, so each entry keeps a blank at both
// ends. An index outside 0 to 6 falls back to the entry without a band limit.
QString BandCondition(int goalBand) {
    static const char* conditions[] = {" ",
                                       " AND Band = 1.8 ",
                                       " AND Band = 3.5 ",
                                       " AND Band = 7 ",
                                       " AND Band = 14 ",
                                       " AND Band = 21 ",
                                       " AND Band = 28 "};
    return QLatin1String(conditions[goalBand >= 0 && goalBand <= 6 ? goalBand : 0]);
}

QVector<GoalRow> ParseGoalLines(const QStringList& lines, bool csv, int goalBand) {
    QVector<GoalRow> rows;
    if (lines.isEmpty()) return rows;
    // The word "date" near the start of the heading selects the layout date, hour, goals;
    // otherwise a row is hour, goals. Comma files are read in the hour-only layout whatever their
    // heading says.
    const bool dated = !csv && lines[0].left(14).contains(QLatin1String("date"), Qt::CaseInsensitive);
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QDate firstDate;
    int day = 1;
    int previous = -1;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (line.trimmed().isEmpty()) continue;
        line.replace(blanks, QStringLiteral(" "));
        // A leading blank would split off an empty first field and shift every column by one.
        // Comma fields need no such care, as the number parsing trims each of them.
        if (!csv) line = line.trimmed();
        const QStringList fields = line.split(csv ? QLatin1Char(',') : QLatin1Char(' '));
        if (dated) {
            if (fields.size() < goalBand + 3) break;
            const QDate date = DateOf(fields[0]);
            if (!firstDate.isValid()) firstDate = date;
            // Days count from the first dated row, which is day 1. If that row is of November 23,
            // a row of November 24 with hour 5 gets 100 * (1 + 1) + 5 = 205.
            const int code = 100 * (1 + static_cast<int>(firstDate.daysTo(date))) + WholeNumber(fields[1]);
            rows.push_back({code, WholeNumber(fields[goalBand + 2])});
        } else {
            if (fields.size() < goalBand + 2) break;
            bool isNumber = false;
            const double value = fields[0].trimmed().toDouble(&isNumber);
            // Text in the hour column, such as a totals line below the table, ends the rows
            // without an error; the rows read so far are kept.
            if (!isNumber) break;
            int code = static_cast<int>(std::nearbyint(value));
            // A plain hour gets its day from the order of the rows: an hour lower than the one
            // before starts a new day. Hours 22, 23, 0, 1 become 122, 123, then 100, which is
            // below 123 and so turns into 200, then 201. A value of 100 or more is taken as a
            // finished hour code.
            if (code < 100) {
                code += 100 * day;
                if (code < previous) {
                    code += 100;
                    ++day;
                }
            }
            previous = code;
            rows.push_back({code, WholeNumber(fields[goalBand + 1])});
        }
    }
    return rows;
}

// The delete and the inserts share one transaction, so Commit must stay the last step. An empty
// list is not refused: it leaves the database without goal rows.
void ReplaceGoals(DBInterface::Database& db, const QVector<GoalRow>& rows) {
    DBInterface::Transaction t(db);
    db.ExecuteStrict(QStringLiteral("delete from Lookup where Type = 'Goal'"));
    // The hour code is stored as text, so a reader that wants the rows in time order has to cast
    // it to a number.
    for (const GoalRow& r : rows)
        db.ExecuteStrict(QStringLiteral("insert into Lookup (Type, Abbreviation, [Key]) values ('Goal', ?, ?)"),
                         {QString::number(r.hourCode), QString::number(r.goal)});
    t.Commit();
}

// Contacts are grouped in a single pass by comparing each with the last row only, which works
// because the query sorts by time. An hour without contacts gets no row at all, not a row with
// goal 0.
QVector<GoalRow> CountGoalsFromLog(DBInterface::Database& db, int contestNr, const QString& bandCondition) {
    // The condition is one of the fixed texts of BandCondition, never outside input.
    auto rs = db.OpenRecordset(QStringLiteral("select TS from ZUZOR where ContestNR = ?") + bandCondition +
                                   QStringLiteral(" order by TS"),
                               QVariantList{contestNr});
    QVector<GoalRow> rows;
    QDate first;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDateTime ts = DBInterface::SqlToDateTime(rs.Field(0));
        // A contact whose time can't be read is left out, and it can't become the start of day 1
        // either.
        if (!ts.isValid()) continue;
        if (!first.isValid()) first = ts.date();
        // Days counted from the first contact's date, so a log across New Year goes on counting.
        const int code = 100 * (1 + static_cast<int>(first.daysTo(ts.date()))) + ts.time().hour();
        if (rows.isEmpty() || rows.last().hourCode != code)
            rows.push_back({code, 1});
        else
            ++rows.last().goal;
    }
    return rows;
}

}  // namespace Goals

// ------------------------------------------------------------------------------ dialog

ImportGoals::ImportGoals(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("ImportGoals"));
    // Closing deletes the dialog, so it has to be created with new, and a caller must not use its
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Import Goals"));
    cmdImportGoalsFromLog = new QPushButton(QStringLiteral("Log"), this);
    cmdImportGoalsFromLog->setObjectName(QStringLiteral("cmdImportGoalsFromLog"));
    cmdImportGoalsFromTextFile = new QPushButton(QStringLiteral("Text File"), this);
    cmdImportGoalsFromTextFile->setObjectName(QStringLiteral("cmdImportGoalsFromTextFile"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bands = new QGroupBox(QStringLiteral("Import Bands"), this);
    auto* bandLayout = new QGridLayout(bands);
    const char* captions[] = {"All", "160m", "80m", "40m", "20m", "15m", "10m"};
    for (int i = 0; i < 7; ++i) {
        optSelectBand[i] = new QRadioButton(QLatin1String(captions[i]), bands);
        optSelectBand[i]->setObjectName(QStringLiteral("optSelectBand_%1").arg(i));
        bandLayout->addWidget(optSelectBand[i], i / 4, i % 4);
        connect(optSelectBand[i], &QRadioButton::clicked, this, [this, i] { optSelectBand_Click(i); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Import Goals from:"), this));
    buttons->addWidget(cmdImportGoalsFromLog);
    buttons->addWidget(cmdImportGoalsFromTextFile);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(bands);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdImportGoalsFromLog, &QPushButton::clicked, this, [this] { cmdImportGoalsFromLog_Click(); });
    connect(cmdImportGoalsFromTextFile, &QPushButton::clicked, this, [this] { cmdImportGoalsFromTextFile_Click(); });

    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    // A single-band or multi-transmitter log presets the active radio's band.
    int preset = 0;
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    // The preset is the position in plan plus one, since option 0 stands for all bands: a radio on
    // 14 MHz matches index 3 and checks option 4, "20m". A band outside the six leaves "All"
    // checked.
    if (log && (log->BandCategory() != QLatin1String("ALL") || log->IsMultiMulti()) && gStation->ActiveRadio()) {
        const double band = TovoLoggerCommon::BandFromFreq(gStation->ActiveRadio()->Frequency());
        const double plan[] = {1.8, 3.5, 7, 14, 21, 28};
        for (int i = 0; i < 6; ++i)
            if (band == plan[i]) preset = i + 1;
    }
    optSelectBand[preset]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand; without it the band
    // index and the SQL condition would stay at all bands while another button shows as checked.
    optSelectBand_Click(preset);
}

ImportGoals::~ImportGoals() = default;

void ImportGoals::closeEvent(QCloseEvent* event) {
    SharedCode::SaveWindowPosition(this);
    SharedCode::SaveWindowSize(this);
    QDialog::closeEvent(event);
}

// Both forms of the choice must change together, because the text import reads GoalBand and the
// log import reads strGoalBand.
void ImportGoals::optSelectBand_Click(int index) {
    GoalBand = index;
    strGoalBand = Goals::BandCondition(index);
}

void ImportGoals::cmdImportGoalsFromTextFile_Click() {
    hide();
    gSuspendRadioTimeout = true;
    const QString path = TovoLoggerCommon::FileDialog(
        QStringLiteral("Text files (*.txt)|*.txt|Text files (*.csv)|*.csv"), QString(), false,
        QStringLiteral("Import Goals"));
    if (path.isEmpty()) {
        close();
        return;
    }
    CommonWithVemb::GuardAlways(this, "cmdImportGoalsFromTextFile", [&] {
        try {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw FileError::NotFound(path);
            const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
            QStringList trimmed;
            // A carriage return left at the end of a line is cut off here. The empty piece after a
            // final line feed does no harm, as the parser skips blank lines.
            for (QString l : lines) trimmed << (l.endsWith(QLatin1Char('\r')) ? l.chopped(1) : l);
            // The extension of the chosen file decides how its lines are split, in upper or lower
            // case, and not the filter picked in the file dialog.
            const auto rows = Goals::ParseGoalLines(trimmed, path.endsWith(QLatin1String(".CSV"), Qt::CaseInsensitive),
                                                    GoalBand);
            if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
            Goals::ReplaceGoals(*DBInterface::gLogDatabase, rows);
        } catch (...) {
            // The message tells the operator, and the rethrow passes the same error on to the
            // surrounding guard.
            MsgBox(QStringLiteral("An error occurred during Goals Import."), vbCritical, QStringLiteral("Import Error"));
            throw;
        }
    });
    close();
}

void ImportGoals::cmdImportGoalsFromLog_Click() {
    hide();
    gSuspendRadioTimeout = true;
    CommonWithVemb::GuardAlways(this, "cmdImportGoalsFromLog", [&] {
        try {
            const QString current = DBInterface::gLogDatabase ? DBInterface::gLogDatabase->Path() : QString();
            const QString path = DBInterface::ChooseDatabaseFile(QStringLiteral("Import Goals"), false, current, this);
            // Cancelling either choice leaves only the lambda, so the goals stay as they are and
            // the close() at the end still runs.
            if (path.isEmpty()) return;
            TovoLoggerCommon::StatusBarMessage(QString());
            const std::optional<int> contestNr = DialogCommands::ChooseContest(path, this);
            if (!contestNr) return;
            const auto other = DBInterface::Database::Open(path, DBInterface::Database::Access::ReadOnly);
            // The source log is read to its end before the replace step starts, so an error while
            // counting comes before any change to the goals.
            const auto rows = Goals::CountGoalsFromLog(*other, *contestNr, strGoalBand);
            if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
            Goals::ReplaceGoals(*DBInterface::gLogDatabase, rows);
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Goals imported successfully"));
        } catch (...) {
            MsgBox(QStringLiteral("An error occurred during import."), vbCritical, QStringLiteral("Import Error"));
            throw;
        }
    });
    close();
}
