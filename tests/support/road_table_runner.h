#pragma once
// Contest tables on the real road: the started tovo-logger on an empty data folder, driven
// by key presses and clicks as an operator logs, its log read back with sqlite3 and its
// Cabrillo file as a sponsor's reader takes it. Many tables share one program run: each
// table changes the station data and opens a new log, so a run pays the start-up once.
//
// The table, one item per line ("#" starts a comment):
//   clock 2026-09-05 13:00:00
//       before the first "me": the program's clock starts at that UTC instant and runs on.
//   me DL1ABC cq=14 itu=28 section=CT state=CT
//       the own station: the station dialog at the first start, later Config > Change Your
//       Station Data; the ARRL section is "DX" at the first start unless given; state=- empties
//       the state box; grid= fills the grid square box.
//   contest CQSASSB sent=001 ModeCategory=SSB OperatorCategory=MULTI-OP
//       File > New with that log type; sent= replaces the offered sent exchange ("_" for a
//       blank), proposed= checks the offered one; any other name is a list of the dialog's
//       Contest tab, given the item typed.
//   qso 14200 | USB | PY1AA | RcvNrText=1 | 10 | 110 | refusal
//       the frequency in kHz and the mode (typed into the call field where they change), the
//       call, the boxes typed after the space bar (box name=value; the space bar's own
//       pre-fill stays where no value is given), the expected points and multiplier flags
//       m1 m2 m3 ("D" for a dupe), and the expected refusal: its text must show in the status
//       line, the contact is not logged and the operator clears the boxes and the call.
//   total points=36 m1=2 m2=3 m3=0
//       sums over this log's logged contacts, dupes left out.
//   cabrillo score=180 qsos=6 note=yes
//       File > Generate Cabrillo File: the claimed score (where the file states one), the
//       number of QSO: lines and whether the contest's "Special Note" box showed.
//   cabline 599 001    PY1AA         59  001
//       some QSO: line of the last Cabrillo file holds this text (blanks as written).
//   print lines=6
//       File > Export to File (Generic) in time order: the printed log, its heading and one
//       line a contact.
//   printline 20260905 1300    14025.00   CW  DL1ABC/P
//       some line of the last printed log holds this text (blanks as written).
//
// The operator's pace: the dupe and multiplier checks compare a contact with those at least
// two whole seconds older, so no two contacts are logged within 2.05 seconds.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace EndToEnd {
class ProgramDriver;
}

namespace TestSupport {

class RoadTableRunner {
public:
    // The program is started on the data folder at the table's first "me" line.
    explicit RoadTableRunner(QString home);
    ~RoadTableRunner();

    // Runs a table; every mismatch is a test failure naming its line. Stops at the first
    // failure that leaves the program in an unknown state.
    void Run(const QString& table);

    // Ends the program as File > Exit does; true when it ended cleanly.
    bool Stop();

    // sqlite3 on the data folder's log database: the output, rows by lines, columns by "|".
    QString Sql(const QString& sql) const;

private:
    bool Me(const QString& spec);
    bool NewLog(const QString& spec);
    bool Qso(const QStringList& columns);
    bool Total(const QString& spec);
    bool Cabrillo(const QString& spec);
    bool Print(const QString& spec);
    // Answers the boxes of an export until the entry window is back; false when the export
    // stopped otherwise. `notes` counts the "Special Note" boxes.
    bool ExportBoxes(const QString& path, const QString& doneText, int& notes);

    bool StartFresh();
    void ImportCountryList();
    // section, state: the ARRL section ("DX" at the first start when none is given) and state
    // boxes; left as they stand when empty.
    bool FillStationDialog(const QString& call, const QString& cq, const QString& itu, bool first,
                           const QString& section, const QString& state, const QString& grid = {});
    void Menu(const QString& menu, const QString& item);
    void FillBox(const QString& name, const QString& text);
    void ChooseFile(const QString& path);
    bool EntryReady(const char* after);
    void KeepPace();
    int LastRow() const;
    bool WaitForRow(int after, int ms);

    QString m_home;
    std::unique_ptr<EndToEnd::ProgramDriver> m_program;
    QElapsedTimer m_lastEnter;
    QString m_kHz;
    QString m_mode;
    int m_logBase = 0;  // the highest row before the current log
    QString m_contest;
    QStringList m_cabrilloQsos;
    QStringList m_printed;
    QString m_clock;
};

}  // namespace TestSupport
