#pragma once
// Hourly goals: rows of table Lookup with Type "Goal", Abbreviation the hour code (the
// contest day number followed by the two-digit UTC hour: 105 is day 1, 05 UTC) and Key the
// contacts to make in that hour. The "Import Goals" dialog fills them from a text or comma
// file or from a log of an earlier contest, for all bands or for one band.
//
// An import reads everything first and then replaces all goal rows in one transaction, so
// a file that fails halfway leaves the old goals as they were.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QPushButton;
class QRadioButton;

namespace DBInterface {
class Database;
}

namespace Goals {

struct GoalRow {
    int hourCode;
    int goal;
    bool operator==(const GoalRow&) const = default;
};

// The goal rows of a goal file's lines (the first line is the heading). csv: fields are
// split at commas, else at blanks. goalBand 0 is all bands, 1 to 6 the bands 160 to 10 m.
// A line with too few fields (or, in an hour-only file, no hour) ends the rows; a value that
// is no number or date throws.
QVector<GoalRow> ParseGoalLines(const QStringList& lines, bool csv, int goalBand);

// Replaces all goal rows of the database by these, in one transaction.
void ReplaceGoals(DBInterface::Database& db, const QVector<GoalRow>& rows);

// The goal rows counted from a log: contacts per hour of the log contestNr in db, with the
// band condition (" " or " AND Band = 14 "); day 1 is the day of the log's first contact.
QVector<GoalRow> CountGoalsFromLog(DBInterface::Database& db, int contestNr, const QString& bandCondition);

// The band condition of an option index (0 all bands, 1 to 6 the bands 160 to 10 m).
QString BandCondition(int goalBand);

}  // namespace Goals

class ImportGoals : public QDialog {
    Q_OBJECT
public:
    explicit ImportGoals(QWidget* parent = nullptr);
    ~ImportGoals() override;

    QPushButton* cmdImportGoalsFromLog;
    QPushButton* cmdImportGoalsFromTextFile;
    QPushButton* cmdCancel;
    QRadioButton* optSelectBand[7];
    int GoalBand = 0;
    // The band condition of the chosen option, for the log import.
    QString strGoalBand = QStringLiteral(" ");

    void optSelectBand_Click(int index);
    void cmdImportGoalsFromLog_Click();
    void cmdImportGoalsFromTextFile_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};
