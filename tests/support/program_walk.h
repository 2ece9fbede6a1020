#pragma once
// What every whole-program walk starts with: a fresh data folder that skips the first start's
// station dialog, the program started in it with the boxes of a first start taken until the
// entry window is up (or a newcomer's first start through the station dialog), a new log from
// the File menu, and waits on the captions the operator reads.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLocalServer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "tests/support/program_driver.h"

namespace EndToEnd {

// The caption of the window in front.
QString ActiveCaption(const QJsonObject& state);
// The captions of the visible windows of a class ("EntryWindow"), in the program's order.
QStringList WindowCaptions(const QJsonObject& state, const QString& className);
// Every input carried out, no box or menu open and an entry window in front.
bool IsEntryWindowReady(const QJsonObject& state);
// Asks every 100 ms until the answer is yes or ms have passed; the last answer.
bool Eventually(const std::function<bool()>& test, int ms = 15000);

// A wait on the program's state that may also serve a test peer (a keyer) while it waits.
using WaitFor = std::function<bool(const std::function<bool(const QJsonObject&)>&, int)>;
// First start on the empty folder (the station dialog with DL1ABC, zone 14), a new CQ WW CW log,
// 14025 kHz CW typed into the call field, the Running box on: F1 is the CQ key.
void OpenCqWwCwLog(ProgramDriver& program, const WaitFor& wait);

class ProgramWalk : public ::testing::Test {
protected:
    void SetUp() override;
    // Starts the program and answers the boxes of a first start with Enter until the entry
    // window is up; fails the test when it never comes. meanwhile runs at every look at the
    // program (a peer that must answer it while it starts).
    void StartUntilReady(ProgramDriver& program, const std::function<void()>& meanwhile = {});
    // A newcomer's first start: the station dialog is wanted (the placeholder goes), the boxes
    // before it are answered with Enter, the station DL1ABC (zones 14 and 28, section DX) is
    // entered, and the entry window must then be ready.
    // atDialog runs while the filled station dialog is up, before OK.
    void StartAndFillStation(ProgramDriver& program, const std::function<void()>& atDialog = {});
    // File > New: a log of that contest ("CQWWCW"), picked by typing its name into the list; the
    // boxes a new log shows are answered with Enter until the entry window is ready. atDialog
    // runs while the new-log dialog is up with the contest picked, before OK.
    static void NewLog(ProgramDriver& program, const QString& contest, const std::function<void()>& atDialog = {});
    // After OK in the dialog of that class: each box that comes is answered with Enter until the
    // entry window is ready (at most `boxes` of them). Enter goes only to a box on the screen:
    // pressed on the clock, an Enter meant for a box still to come would reach the entry window.
    static bool AnswerBoxesUntilReady(ProgramDriver& program, const QString& leavingDialog, int boxes = 5);
    // A menu of the menu bar, then its item.
    static void Menu(ProgramDriver& program, const QString& menu, const QString& item);
    // A command typed into the call field and entered ("CW", "USB", a frequency): the field is
    // empty again afterwards.
    static void EnterCommand(ProgramDriver& program, const QString& text);
    // The caption of the window in front contains part within ms.
    bool CaptionShows(ProgramDriver& program, const QString& part, int ms = 15000);
    // Radio radioNr (1 or 2) on the serial device: its own port (port radioNr - 1) of the model
    // with that number and name.
    void BindRadio(int radioNr, int type, const QString& name, const QString& device, int speed = 9600);
    // Digital port 1 is the station's sound card and fldigi the program at path, its XML-RPC
    // server the one at xmlRpcPort on this machine; the program's own ports stay its own. The
    // desktop has a sound server (something answers on its socket), so fldigi is given sound.
    void UseFldigi(ProgramDriver& program, const QString& path, quint16 xmlRpcPort);
    // No digital engine of the machine: fldigi is not looked for on the search path (it would
    // start without a display here and end, its box coming at any moment of the walk), and the
    // windows' last engine is MMVARI, which the program has none of, so a digital window opens
    // without an engine and says so.
    void WithoutMachineDigitalEngines();
    // The program runs on a screen of a common laptop's size (1366 x 768), not the window
    // system's bare default of 800 x 600.
    void OnLaptopScreen(ProgramDriver& program);
    void OnScreen(ProgramDriver& program, const QSize& size);
    // The window system's setting for a screen of that size.
    QString ScreenPlatform(const QSize& size);
    // A setting in the program's settings file.
    void SetSetting(const QString& section, const QString& key, const QString& value);
    QString Setting(const QString& section, const QString& key, const QString& missing = QString()) const;
    // What the named control shows ("StatusPanel1", "CallSign#2", a frame's caption), and
    // whether it shows text within ms.
    static QString TextOf(ProgramDriver& program, const QString& name);
    static bool Shows(ProgramDriver& program, const QString& name, const QString& text, int ms = 10000);
    // Runs the sqlite3 tool on the program's log database; what it printed.
    QString Sqlite(const QString& sql) const;
    // The CW speed in the record the program shares with its keying program; -1 while there
    // is none.
    int KeyingRecordSpeed() const;

    QTemporaryDir home;

private:
    std::unique_ptr<QLocalServer> m_soundServer;
};

}  // namespace EndToEnd
