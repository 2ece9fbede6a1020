#pragma once
// Contest tables on the real road: the started tovo-logger on an empty data folder, driven
// by key presses and clicks as an operator logs, its log read back with sqlite3 and its
// Cabrillo file as a sponsor's reader takes it. Many tables share one program run: each
// table changes the station data and opens a new log, so a run pays the start-up once.
//
// The table, one item per line ("#" starts a comment):
//   clock 2026-09-05 13:00:00
//       before the first "me": the program's clock starts at that UTC instant and runs on
//       (without it, at the present instant); later: the clock jumps to that instant.
//   wait 10m
//       the program's clock moves on by that many seconds (s), minutes (m) or hours (h), at
//       once: the timed rules (10-minute rules, sessions, off-times) without waiting.
//   wait 09:00:00
//       the program's clock moves on until it shows that time of its day (it stays where it
//       is when it already shows a later one): the start of the next hour or period.
//   me DL1ABC cq=14 itu=28 section=CT state=CT
//       the own station: the station dialog at the first start, later Config > Change Your
//       Station Data; the ARRL section is "DX" at the first start unless given; state=- empties
//       the state box; grid= fills the grid square box.
//   offered CQWWCW CQWWSSB
//       File > New lists those log types: the dialog opened once, each key typed into Log
//       Type and found there (the dialog is closed again).
//   notoffered ANARTSRTTY RSGBJUBILE
//       File > New does not list those log types although their rows are registered.
//   contest CQSASSB sent=001 ModeCategory=SSB OperatorCategory=MULTI-OP
//       File > New with that log type; sent= replaces the offered sent exchange ("_" for a
//       blank), proposed= checks the offered one; any other name is a list of the dialog's
//       Contest tab, given the item typed. The new log puts the radio worked by hand on the
//       contest's default frequency and mode, so the next "qso" tunes again. then= (after a
//       "box" line for OK's refusal): the dialog stayed open, the sent exchange box is given
//       that text and OK clicked again.
//   logmode PSK63
//       Config > Mode Control: every contact is logged in that mode, whatever the radio's;
//       "logmode off" gives the mode back to the contest or the radio (the default rule).
//   stationmode SO2V
//       Config > Configure, the Station Mode (SO2V, SO2R or SO1V): SO2V and SO2R open the
//       second entry window beside the first, which keeps the keyboard. "#2" names a box of
//       the second window ("field Exchange1Text#2 M", "#1" one of the first); "key Ctrl+Right"
//       gives the second window the keyboard, "key Ctrl+Left" the first.
//   qso 14200 | USB | PY1AA | RcvNrText=1 | 10 | 110 | refusal
//       the frequency in kHz and the mode (typed into the call field where they change), the
//       call, the boxes typed after the space bar (box name=value; the space bar's own
//       pre-fill stays where no value is given), the expected points and multiplier flags
//       m1 m2 m3 ("D" for a dupe; "-" for a flag left unchecked), and the expected refusal: its text must show in the status
//       line, the contact is not logged and the operator clears the boxes and the call. A
//       refusal with a "box" line before it is entered once more, as an operator who insists:
//       the box's answer decides, and with points given the contact must then be logged.
//   rows 2
//       before a "qso": that contact writes so many rows (a QSO party's county line); its
//       points and flags may then be given per row, separated by blanks ("1 1 | 100 000").
//   box Do you want to log this invalid QSO anyway? | No
//       before the line whose keys show it: a message box holding that text comes up and is
//       answered with that button (Yes, No, OK, Cancel...; the default button when none is
//       given). Its text is kept; a box that no line announces fails the table.
//   answer 14
//       before the line whose keys show it: an input box comes up and is answered with that
//       text (nothing after the word: the box emptied) and Enter.
//   command TOUR
//       typed into the call field and entered: the call field must be empty afterwards.
//   key Space
//   type dl1abc
//       a key (as "Ctrl+N", "Return") and typed characters, sent to the window in front.
//   field CQZoneText 05
//       the entry-window box of that name shows that text (nothing after the name: empty).
//   status 30m WARC band not in this contest: 0 points
//       the first entry window's status line shows that text (after the contact logged);
//       "status#2" the second window's (nothing after the word: empty).
//   row Sect=CT NR=12 CK=72 Prec=A Name=SUE_ANN
//       named columns of the last contact logged ("_" for a blank; nothing after "=": empty),
//       read back through sqlite3 as the operator finds them in the log.
//   total points=36 m1=2 m2=3 m3=0
//       sums over this log's logged contacts, dupes left out.
//   cabrillo score=180 qsos=6 note=yes
//       File > Generate Cabrillo File: the claimed score (where the file states one), the
//       number of QSO: lines and whether the contest's "Special Note" box showed.
//   cabhead CATEGORY-OPERATOR: MULTI-OP
//       some header line (before the first QSO:) of the last Cabrillo file holds this text.
//   cabnote CATEGORY-TRANSMITTER: ONE is requred!
//       the last export's "Special Note" box held this text.
//   cabline 599 001    PY1AA         59  001
//       some QSO: line of the last Cabrillo file holds this text (blanks as written).
//   cabqtc DL9ABC        1/5        W1ABC         1200 DL1ABC        0001
//       some QTC: line of the last Cabrillo file holds this text (blanks as written); the
//       cabrillo line's qtcs=5 counts them.
//   print lines=6
//       File > Export to File (Generic) in time order: the printed log, its heading and one
//       line a contact.
//   printline 20260905 1300    14025.00   CW  DL1ABC/P
//       some line of the last printed log holds this text (blanks as written).
//   again
//       right before a "qso" with a refusal (and before any "box" line): the refused contact
//       is entered once more, as rules that correct a field and refuse once expect; with
//       points given it must then be logged without a box.
//   at 10:59:59
//       before a "qso" (and before its "box" lines): that contact is stamped at that time of
//       the program clock's day, the clock moving on to it just before Enter (instead of the
//       operator's pace): the last second of an hour or a period.
//   cabrillo none
//       File > Generate Cabrillo File is refused: the box "Cabrillo not supported for this
//       contest." comes up and is answered, and no Cabrillo file is written.
//   edi 144 records=4 CQSOP=768 CWWLs=3;500;1 record2=260606;1400;DL3BB;1;59;;59;;;JO31AB;212;;;;
//       File > Export > Export EDI to file by band (no rescore): the file of that band (MHz)
//       read as a sponsor's reader takes it: records= counts its QSO records (and the count its
//       [QSORecords;N] line declares), recordN= is the Nth record's fields joined by ";", any
//       other name a header line of [REG1TEST;1] ("_" for a blank).
//   opendb
//       File > Open Database on the program's own database, its log dialog confirmed as it
//       stands (the one-time notices of a database show again). In a "qso" line a "-" in place
//       of the points or flags of a row leaves them unchecked.
//   me G4ABC zip=SW1A
//       zip= fills the station dialog's Zip box (the own postcode; nothing after "=": empty).
//   window mnu_WindowCheck CallsText
//       Window > that item: the tool window opens and shows the control named (if one is
//       given); the keyboard goes back to the entry window's call field.
//   focus RcvNrText
//       the entry-window box of that name has the keyboard focus (after "type" and "key" lines);
//       "focus CallSign#2": in the window of radio 2, the one the window system holds active.
//   status Missing/Invalid Zone
//       the status line of the entry window shows that text (after "type" and "key" lines).
//   property EntryWindow#2 KeyboardTaken 0
//       the widget of that name has that property (nothing after the name: none set).
//   close SuperCheckPartial
//       the close button of that window's title bar ("#n" for a window of radio n): it goes.
//   score 332
//       every place that shows the log's score shows that number: the status bar, Window > Score
//       Summary (its caption and its "Score:" line) and the score document the program sends the
//       score reporter after each contact (a table with a score line has the program broadcast
//       its score to the runner from its start). The claimed score is the cabrillo line's.
//   proposes QSOPARTY SectionCombo=MAQP SentExchange=001_MA OperatorCategory.items=SINGLE-OP
//       File > New with that log type (and the party chosen) shows those texts in those boxes
//       ("_" for a blank); ".items" reads the items a list offers, joined by ",". The dialog is
//       cancelled: the log open stays.
//   restart
//       File > Exit and the program started again on the same data folder, its clock from the
//       table's first instant: it opens the log it had open, the call field ready for keys.
//
// The operator's pace: the dupe and multiplier checks compare a contact with those at least
// two whole seconds older, so the program's clock moves on by kSecondsPerContact before each
// contact is entered, instead of the test waiting for the wall clock.

#include <gtest/gtest.h>

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QSqlDatabase;
class QUdpSocket;

namespace EndToEnd {
class ProgramDriver;
}

namespace TestSupport {

// A road table's test: an empty data folder of its own, and the sqlite3 tool the runner reads
// the log with.
class RoadTableTest : public ::testing::Test {
protected:
    void SetUp() override;
    QTemporaryDir home;
};

class RoadTableRunner {
public:
    // The program-clock seconds between two entered contacts.
    static constexpr int kSecondsPerContact = 3;

    // The program is started on the data folder at the table's first "me" line.
    explicit RoadTableRunner(QString home);
    ~RoadTableRunner();

    // Runs a table; every mismatch is a test failure naming its line. Stops at the first
    // failure that leaves the program in an unknown state.
    void Run(const QString& table);

    // Ends the program as File > Exit does; true when it ended cleanly.
    bool Stop();

    // The started program, for a walk that goes on by hand where the table ends.
    EndToEnd::ProgramDriver& Program() { return *m_program; }

    // sqlite3 on the data folder's log database: the output, rows by lines, columns by "|".
    QString Sql(const QString& sql) const;

    // An environment variable given to the program at each start (a screen of its own size).
    void SetEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }

    // A message box or an input box is in front.
    static bool IsAsking(const QJsonObject& s);

private:
    bool Me(const QString& spec);
    bool NewLog(const QString& spec);
    bool Qso(const QStringList& columns);
    bool Total(const QString& spec);
    bool Row(const QString& spec);
    bool Cabrillo(const QString& spec);
    bool Print(const QString& spec);
    // Answers the boxes of an export until the entry window is back; false when the export
    // stopped otherwise. `notes` counts the "Special Note" boxes.
    bool ExportBoxes(const QString& path, const QString& doneText, int& notes);

    // keys: separated by blanks.
    bool Offered(const QString& keys);
    bool NotOffered(const QString& keys);
    bool LogMode(const QString& mode);
    bool StationMode(const QString& mode);
    // Config > Configure open on the tab that shows the control; false (the dialog closed)
    // when no tab shows it.
    bool ConfigurerShowing(const QString& control, const char* what);
    bool Command(const QString& text);
    bool Keys(const QString& word, const QString& text);
    bool Field(const QString& item);
    bool MoveClock(const QString& argument);
    // File > New open with the log type chosen; false (the dialog closed) when it offers none.
    bool ChooseLogType(const QString& key);
    // File > New open; false (a failure) when it did not come up.
    bool OpenNewLogDialog();
    // The log type chosen in the open dialog; false (the dialog left open) when the list does
    // not hold it, then a failure where reportMissing.
    bool SelectLogType(const QString& key, bool reportMissing = true);

    // Answers the box in front with the next announced answer; false (a failure) when none
    // was announced or the box does not hold the announced text.
    bool AnswerBox(const QJsonObject& s);
    // Waits for the test, answering announced boxes meanwhile.
    bool WaitAnswering(const std::function<bool(const QJsonObject&)>& test, int ms = 15000);
    // Every input carried out and every announced box answered; false after a failure.
    bool Settle(const char* after);
    // A failure for each announced box that never came; they are dropped.
    bool NoBoxesLeft(const char* after);

    // The program started on the data folder, its clock set; false (a failure) when it did not start.
    bool Launch();
    bool Restart();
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
    // The rows of a query on the log database, columns joined by "|".
    QStringList Rows(const QString& sql);
    int LastRow();
    bool WaitForRow(int after, int ms);

    QString m_home;
    std::unique_ptr<QSqlDatabase> m_log;
    QString m_logConnection;
    std::unique_ptr<EndToEnd::ProgramDriver> m_program;
    QHash<QString, QString> m_environment;
    QString m_kHz;
    QString m_mode;
    int m_logBase = 0;  // the highest row before the current log
    QString m_contest;
    QStringList m_cabrilloQsos;
    QStringList m_cabrilloQtcs;
    QStringList m_cabrilloHead;
    QStringList m_notes;  // the texts of the last export's "Special Note" boxes
    struct ExpectedBox {
        QString text;
        QString answer;
    };
    std::deque<ExpectedBox> m_boxes;
    std::deque<QString> m_answers;
    QStringList m_boxesSeen;  // the texts of the boxes answered, for the failure messages
    int m_rows = 1;
    QStringList m_printed;
    QString m_clock;
    // The "at" line's time for the next contact ("" : the operator's pace).
    QString m_stampAt;
    // The clock command before the next contact's Enter.
    QString ClockBeforeEnter();

    bool m_enterAgain = false;  // the next refused contact is entered once more
    // The "cabrillo none" and "edi" lines.
    bool CabrilloRefused();
    bool Edi(const QString& spec);

    bool OpenDatabaseAgain();
    // The "score" line.
    bool Score(const QString& expected);
    // The score documents the program broadcasts, from its start (a table with a score line).
    std::unique_ptr<QUdpSocket> m_scoreFeed;
    QString m_scoreDocument;  // the last one received
    quint16 m_reporterPort = 0;  // where the score reporter listens
    // Takes the datagrams the program sent: score documents are kept, the rest (the reporter's
    // stop) goes on to the score reporter.
    void ReadScoreFeed();
    // File > New with the log type and lists of a "contest" or "proposes" line chosen; false
    // (a failure) when the dialog did not come up or lacks the log type.
    bool ChooseLists(const QString& spec, QMap<QString, QString>& options);
    bool Proposes(const QString& spec);
    // The "window" and "focus" lines.
    bool OpenToolWindow(const QString& spec);
    bool Property(const QString& spec);
    bool CloseWindow(const QString& name);
    bool FocusIn(const QString& name);
    // listHintAfter: the text may go on with the hint of a list (" (county, two letters such as BA)").
    bool Status(const QString& expected, bool listHintAfter = false);
};

}  // namespace TestSupport
