// The digital setup dialog over a fresh log database and ini file: what it shows at load, which
// settings reach the ini file at once and which only by Save, the offset and font rules, the
// DXP-38 frequencies and limits, the tabs by contest and port, the openers with a recording
// window, and the message-button editor against table Lookup and the message files.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "contest/contest.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/mmvari_control.h"
#include "logdb/message_files.h"
#include "logdb/settings_table.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "station/station.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/modal_dialog.h"

namespace {

// Checks the digital setup dialog through its controls and compares the ini file, the global
// copies of settings and the Lookup table afterwards. Some tests build the dialog directly; others
// go through the openers, which run it modally, so the actions are handed to OnModalDialog before
// the opener is called. A host that writes down its calls in order shows what the dialog asks of
// the digital windows. The fixture gives each test its own Station, ini path and empty button
// sets, and resets the digital globals before and after, since the openers pass state through
// them.
class DsetupRecordingHost : public DigitalSetupHost {
public:
    QString setName = QStringLiteral("SoundcardRTTY");
    QStringList calls;
    void SaveEngineSettings(int windowNr) override { calls << QStringLiteral("SaveEngineSettings %1").arg(windowNr); }
    QString MacroSetName(int windowNr) const override {
        // The interface declares this method const, yet the call has to be recorded. The cast is
        // legal because the fixture's host is not a const object.
        const_cast<DsetupRecordingHost*>(this)->calls << QStringLiteral("MacroSetName %1").arg(windowNr);
        return setName;
    }
    void RestartDigitalWindows() override { calls << QStringLiteral("RestartDigitalWindows"); }
    void ReinitialiseDxp38(int windowNr) override { calls << QStringLiteral("ReinitialiseDxp38 %1").arg(windowNr); }
};

// A station where MMVARI's modems exist.
class AvailableModems : public MmvariEngines {
public:
    // No modem is needed. The test that installs this object looks at which engines can be chosen
    // and does not run one.
    std::unique_ptr<MmvariModem> CreateMmvariModem(int) override { return nullptr; }
};

class DigitalSetupDialogTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        // The test needs TOVO_SOURCE_DIR to name the source tree. Without it the path starts at
        // /data and the assert below stops the test.
        QFile shipped(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/Default Settings.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        // The defaults must be in the data directory before LoadDefaultSettings() is called, as
        // that call is given no path.
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, shipped.readAll());
        TovoLoggerCommon::LoadDefaultSettings();
        // Kept before the global is changed, because TearDown puts it back. The tests then write
        // to an ini file in their own data directory.
        savedIni = gIniFilePath;
        gIniFilePath = DataFile("Tovo Logger.ini");
        station = std::make_unique<Station>();
        gStation = station.get();
        ResetFlags();
        // The button sets start empty, so the row counts and row positions checked later come from
        // the rows a test adds or the dialog creates.
        db->ExecuteStrict(QStringLiteral("delete from Lookup where Type in ('PSKBUTTON','RTTY1BTN','RTTY2BTN','RTTY3BTN')"));
    }
    void TearDown() override {
        ResetFlags();
        // gStation does not own the object. It is cleared before the owner is reset, so it does
        // not point at a destroyed Station in between.
        gStation = nullptr;
        station.reset();
        gIniFilePath = savedIni;
        LogDatabaseTest::TearDown();
    }
    static void ResetFlags() {
        gTNCSetupMode = false;
        gDigitalSetupAtMessages = false;
        gDigitalSetupCancelled = false;
        gMacroSetName2.clear();
        gDigitalPortType[1].clear();
        gDigitalPortType[2].clear();
    }
    void SetContest(const QString& name) {
        auto contest = std::make_shared<Contest>();
        contest->Setname(name);
        station->SetCurrentContest(contest);
    }
    // The value as the ini file holds it ("" when the key is absent).
    QString Ini(const QString& key) const {
        // An absent key and an empty value look the same here. Tests that must tell them apart use
        // IniHas().
        return Platform::IniFile::ReadValue(gIniFilePath, QStringLiteral("Configurer"), key, QString());
    }
    bool IniHas(const QString& key) const {
        return Platform::IniFile(gIniFilePath).HasKey(QStringLiteral("Configurer"), key);
    }
    // Rows of a set in order as "abbreviation|key", read with the sqlite3 program.
    QStringList RowsBySqlite(const QString& type) {
        // Moves what the write-ahead log holds into the database file before another process opens
        // that file.
        db->Execute(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
        QProcess p;
        // The sqlite3 program must be on the search path. If it cannot be started,
        // waitForFinished() returns false and the expectation below fails.
        p.start(QStringLiteral("sqlite3"), {DBInterface::gDatabaseName,
                                            QStringLiteral("select Abbreviation || '|' || Key from Lookup where "
                                                           "Type = '%1' order by AutoNR")
                                                .arg(type)});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The output ends with a line break, so the split leaves an empty last piece. For an empty
        // set that piece is all there is, and the result is an empty list.
        if (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
        return rows;
    }
    void AddRows(const QString& type, const QList<std::pair<QString, QString>>& rows) {
        // Rows go in one by one in list order, which RowsBySqlite() later reads back by AutoNR.
        for (const auto& [abbreviation, key] : rows)
            db->ExecuteStrict(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)"),
                              {type, abbreviation, key});
    }
    // Twenty-four numbered buttons with a separator after the fourth.
    void AddRttySetWithSeparator() {
        QList<std::pair<QString, QString>> rows;
        for (int i = 0; i < 24; ++i) {
            // The separator takes row 4, so from button 4 on the row number is one higher than the
            // button number: B4 is row 5 and B23 is row 24, 25 rows in all.
            if (i == 4) rows << std::pair{QStringLiteral("#section"), QStringLiteral(" ")};
            rows << std::pair{QStringLiteral("B%1").arg(i), QStringLiteral("TEXT %1").arg(i)};
        }
        AddRows(QStringLiteral("RTTY1BTN"), rows);
    }

    std::unique_ptr<Station> station;
    QString savedIni;
    // GoogleTest makes a new fixture object for each test, so the list of calls starts empty.
    // Within one test it grows over all openings of the dialog.
    DsetupRecordingHost host;
};

TEST_F(DigitalSetupDialogTest, ShiftOffsetSignEncoding) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"-170", "A170"}, {"+85", "B85"}, {"+170", "B170"}, {"170", "170"}, {"0", "0"}};
    // Each pair is tried in both directions. A leading minus becomes A and a plus becomes B, while
    // a number without a sign stays as it is, so "+170" (B170) and "170" remain different after a
    // reload.
    for (const auto& c : cases) {
        EXPECT_EQ(DigitalSetup::EncodeShiftOffset(c.typed), QString(c.stored)) << c.typed;
        EXPECT_EQ(DigitalSetup::DecodeShiftOffset(c.stored), QString(c.typed)) << c.stored;
    }
}

TEST_F(DigitalSetupDialogTest, OffsetAndFontThroughSaveAndReload) {
    CommonWithVemb::SaveSetting("Digiwindowfont", "10");
    ASSERT_EQ(Ini("Digiwindowfont"), "10");
    // "10" is the old "MS Sans Serif", which no Linux desktop has: the desktop's general font is
    // proposed instead, and saved as the operator's font.
    const QString desktop = QFontInfo(QFont()).family();
    // The proposal can be checked only on a desktop that lacks the old font; with the font
    // installed the expectation in the dialog would mean nothing.
    ASSERT_NE(QFontInfo(QFont("MS Sans Serif")).family(), "MS Sans Serif") << "this desktop has the old font";
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        EXPECT_EQ(d->txtFontName->text(), desktop);
        d->BoxFor("DigitalSFCFrequency1")->setText("-170");
        d->BoxFor("DigitalSFCFrequency2")->setText("+85");
        d->cmdSave[0]->click();
    });
    // The actions above run inside this call, while the dialog is open. It returns true because
    // the dialog was left by a Save button.
    ASSERT_TRUE(DigitalSetup::OpenFromSettingsMenu(host, 1));
    EXPECT_EQ(Ini("DigitalSFCFrequency1"), "A170");
    EXPECT_EQ(Ini("DigitalSFCFrequency2"), "B85");
    EXPECT_EQ(Ini("Digiwindowfont"), desktop);
    EXPECT_EQ(DigitalSetup::WindowFont().family(), desktop);
    // The whole list is compared, so the order counts too: the engine settings are saved and the
    // set name is asked for window 1 before the windows restart.
    EXPECT_EQ(host.calls, QStringList({"SaveEngineSettings 1", "MacroSetName 1", "RestartDigitalWindows"}));

    // A second dialog reads the ini file afresh and has to turn A170 and B85 back into the signed
    // form the operator typed.
    DigitalInterfaceSetup again;
    EXPECT_EQ(again.BoxFor("DigitalSFCFrequency1")->text(), "-170");
    EXPECT_EQ(again.BoxFor("DigitalSFCFrequency2")->text(), "+85");
}

// Every control changed, then the dialog closed by its title bar or saved: the "at once" keys
// are stored either way, the "Save" keys only by Save, the "both" keys at once and by Save.
TEST_F(DigitalSetupDialogTest, AtOnceAndSaveKeys) {
    // Used for both passes, so the closed and the saved dialog get exactly the same changes and
    // differ only in how they are left.
    auto changeAll = [](DigitalInterfaceSetup* d) {
        // At once.
        d->CheckFor("RXWindowaddtoGrab")->click();
        d->CheckFor("ClearGrabWindowonQSYALWAYS")->click();
        d->CheckFor("MMVARI On Top")->click();
        d->CheckFor("FLDIGI On Top")->click();
        d->CheckFor("GiveMMTTYHelp")->click();
        d->OptionFor("PreferredPSKInterface", "MMVARI")->click();
        d->OptionFor("PreferredRTTYInterface", "Dxp38")->click();
        d->OptionFor("UseMasterDTAFile", "True")->click();
        d->chkHighlight[1]->click();
        d->chkWindowSize[3]->click();
        // The colour is queued before the click, because the click opens the colour dialog and
        // needs its answer at once.
        Platform::FileDialogRecorder::QueueColor(QColor(0x11, 0x22, 0x33));
        d->ColorButtonFor("MasterDtaHighlightColor")->click();
        // By Save.
        for (const char* key : {"ClearGrabOnCQ", "DigitalStripLinefeeds", "DigitalGrabnoDupes", "DigitalSendSpaceonGrab",
                                "DigitalSendSpaceonCallClick", "MMTTYSendHamDefault", "MMTTYTurnAFCoffWithSP",
                                "SendAltOwithAltG", "DigitalSFCEnabled1", "FindCallsinGarbage", "DisplayCaptionFreq"})
            d->CheckFor(key)->click();
        d->CheckFor("MMTTY On Top")->click();
        d->BoxFor("DigitalMMTTYAlignFreq")->setText("2210");
        d->BoxFor("DigitalFLDIGIAlignFreqOther")->setText("1000");
        Platform::FileDialogRecorder::QueueColor(QColor(0x01, 0x02, 0x03));
        d->ColorButtonFor("DigiRXBackcolor")->click();
        d->Combo2->setCurrentText("16");
        // setCurrentText() does not emit activated(), the signal for a choice made by the user, so
        // the handler is called here by hand.
        d->Combo2_Click("16");
    };
    // "MMTTY On Top" is the key stored both at once and by Save. It stands in this list because it
    // must already be in the ini file while the dialog is open.
    const QStringList atOnce = {"RXWindowaddtoGrab", "ClearGrabWindowonQSYALWAYS", "MMVARI On Top", "FLDIGI On Top",
                                "GiveMMTTYHelp", "PreferredPSKInterface", "PreferredRTTYInterface", "UseMasterDTAFile",
                                "DigitalTextHighlighting", "MMTTY Window Size", "MasterDtaHighlightColor",
                                "MMTTY On Top"};
    const QStringList bySave = {"ClearGrabOnCQ", "DigitalStripLinefeeds", "DigitalGrabnoDupes",
                                "DigitalSendSpaceonGrab", "DigitalSendSpaceonCallClick", "MMTTYSendHamDefault",
                                "MMTTYTurnAFCoffWithSP", "SendAltOwithAltG", "DigitalSFCEnabled1",
                                "FindCallsinGarbage", "DisplayCaptionFreq", "DigitalMMTTYAlignFreq",
                                "DigitalFLDIGIAlignFreqOther", "DigiRXBackcolor", "NumberofMacros"};

    // The engines offered can run: MMVARI's modems and the DXP-38 on window 1's digital port.
    AvailableModems modems;
    // The pointer is put back at the end of the test, because modems is a local object and is gone
    // when the test returns.
    MmvariEngines* const installed = gMmvariEngines;
    gMmvariEngines = &modems;
    // Without a DXP-38 port the Dxp38 option is greyed, and the click in changeAll would do
    // nothing.
    CommonWithVemb::SaveSetting("Digital 1 Type", "Dxp38");

    // Closed without Save: what was written at once while it was open is put back.
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        changeAll(d);
        for (const QString& key : atOnce) EXPECT_TRUE(IniHas(key)) << key.toStdString();
        for (const QString& key : bySave) EXPECT_FALSE(IniHas(key)) << key.toStdString();
        EXPECT_EQ(Ini("PreferredRTTYInterface"), "Dxp38");
        EXPECT_EQ(Ini("DigitalTextHighlighting"), "Background");
        EXPECT_EQ(Ini("MMTTY Window Size"), "Small");
        // Colours are stored with blue in the high byte and red in the low one: red 0x11, green
        // 0x22, blue 0x33 becomes 0x332211, written as the decimal number 3351057.
        EXPECT_EQ(Ini("MasterDtaHighlightColor"), QString::number(0x332211));
        EXPECT_EQ(gRXWindowAddToGrab, false);
        // This key belongs to the Save group. Its global copy changes with the click although the
        // ini file does not have the key yet, so closing must also restore the copy.
        EXPECT_EQ(gMMTTYSendHamDefault, true) << "the check updates the copy at once";
        d->close();
    });
    EXPECT_FALSE(DigitalSetup::OpenFromSettingsMenu(host, 2));
    EXPECT_FALSE(host.calls.contains("RestartDigitalWindows"));
    EXPECT_FALSE(gDigitalSetupCancelled) << "the opener clears it";
    // Both lists are checked: the keys written at once have been taken out again, and the Save
    // keys were not written by closing.
    for (const QString& key : atOnce + bySave) EXPECT_FALSE(IniHas(key)) << key.toStdString();
    EXPECT_EQ(gRXWindowAddToGrab, true);
    EXPECT_EQ(gMMTTYSendHamDefault, false);

    // Everything changed again and saved: it is all kept.
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        // The first pass must leave no trace: a newly opened dialog shows the state from before
        // it, so the clicks in changeAll toggle the same way again.
        EXPECT_TRUE(d->CheckFor("ClearGrabWindowonQSY")->isEnabled());
        EXPECT_FALSE(d->chkWindowSize[3]->isChecked());
        changeAll(d);
        d->cmdSave[2]->click();
    });
    EXPECT_TRUE(DigitalSetup::OpenFromSettingsMenu(host, 2));
    for (const QString& key : bySave) EXPECT_TRUE(IniHas(key)) << key.toStdString();
    for (const QString& key : atOnce) EXPECT_TRUE(IniHas(key)) << key.toStdString();
    EXPECT_EQ(Ini("PreferredRTTYInterface"), "Dxp38");
    EXPECT_EQ(Ini("DisplayCaptionFreq"), "Radio");
    EXPECT_EQ(Ini("MMTTY On Top"), "False");
    EXPECT_EQ(Ini("DigitalMMTTYAlignFreq"), "2210");
    EXPECT_EQ(Ini("DigiRXBackcolor"), QString::number(0x030201));
    EXPECT_EQ(Ini("NumberofMacros"), "16");
    // The record covers both openings, so a count of one means that the save restarted the windows
    // and the closing did not.
    EXPECT_EQ(host.calls.count("RestartDigitalWindows"), 1);
    // The last colour dialog started at the button's loaded colour.
    ASSERT_FALSE(Platform::FileDialogRecorder::ColorRequests().empty());
    EXPECT_EQ(Platform::FileDialogRecorder::ColorRequests().back(), DigitalSetup::ColorFromValue(16309914));
    gMmvariEngines = installed;
}

// Escape and Cancel leave the dialog keeping nothing it wrote; the engines that cannot run on
// this station are shown greyed, and choosing one is not possible.
TEST_F(DigitalSetupDialogTest, EscapeAndCancelKeepNothingAndEnginesThatCannotRunAreGreyed) {
    MmvariEngines* const installed = gMmvariEngines;
    gMmvariEngines = nullptr;  // no MMVARI here, no MMTTY path, no TNC or DXP-38 port
    for (const char* way : {"Escape", "Cancel"}) {
        SCOPED_TRACE(way);
        TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
            for (const char* engine : {"MMTTY", "MMVARI", "Other", "Dxp38"}) {
                QRadioButton* option = d->OptionFor("PreferredRTTYInterface", engine);
                ASSERT_TRUE(option);
                EXPECT_FALSE(option->isEnabled()) << engine;
                // A click on a disabled Qt button has no effect, which the check for the absent
                // key below confirms.
                option->click();
            }
            EXPECT_FALSE(d->OptionFor("PreferredPSKInterface", "MMVARI")->isEnabled());
            EXPECT_FALSE(IniHas("PreferredRTTYInterface")) << "a greyed engine cannot be chosen";
            // Whether FLDIGI can run depends on the machine running the test, so the expected
            // value comes from the same search path and is not fixed.
            EXPECT_EQ(d->OptionFor("PreferredRTTYInterface", "FLDIGI")->isEnabled(),
                      !QStandardPaths::findExecutable(QStringLiteral("fldigi")).isEmpty());
            EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("lblEnginesNotHere")));
            // One check box and one highlight choice are written at once, so each way of leaving
            // has something to undo.
            d->CheckFor("RXWindowaddtoGrab")->click();
            d->chkHighlight[1]->click();
            EXPECT_TRUE(IniHas("RXWindowaddtoGrab"));
            if (QLatin1String(way) == QLatin1String("Escape"))
                QTest::keyClick(d->CheckFor("RXWindowaddtoGrab"), Qt::Key_Escape);
            else if (QPushButton* cancel = d->findChild<QPushButton*>(QStringLiteral("cmdCancel")))
                cancel->click();
            else
                ADD_FAILURE() << "no Cancel button";
            EXPECT_FALSE(d->isVisible());
            // If the key or button did not close the dialog, it is closed here. The modal call
            // would otherwise not return and the test would hang instead of failing.
            if (d->isVisible()) d->reject();
        });
        EXPECT_FALSE(DigitalSetup::OpenFromSettingsMenu(host, 1));
        EXPECT_FALSE(IniHas("RXWindowaddtoGrab"));
        EXPECT_FALSE(IniHas("DigitalTextHighlighting"));
        EXPECT_TRUE(gRXWindowAddToGrab);
        EXPECT_FALSE(host.calls.contains("RestartDigitalWindows"));
    }
    gMmvariEngines = installed;
}

TEST_F(DigitalSetupDialogTest, SetFontWritesAtOnceAndCancelKeepsTheGivenFont) {
    DigitalInterfaceSetup d;
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(14);
    chosen.setBold(false);
    // One font is queued for two clicks. The first click takes it, and the second finds no answer,
    // which counts as cancelled.
    Platform::FileDialogRecorder::QueueFont(chosen);
    d.cmdSetFont->click();
    EXPECT_EQ(d.txtFontName->text(), "DejaVu Sans");
    EXPECT_EQ(d.txtFontSize->text(), "14");
    EXPECT_EQ(Ini("Digiwindowfont"), "DejaVu Sans");
    EXPECT_EQ(Ini("Digiwindowfontsize"), "14");
    EXPECT_EQ(Ini("Digiwindowfontbold"), "False");
    d.cmdSetFont->click();  // cancelled: the values it was given stay
    EXPECT_EQ(d.txtFontName->text(), "DejaVu Sans");
    EXPECT_EQ(Ini("Digiwindowfontsize"), "14");
}

TEST_F(DigitalSetupDialogTest, PreferredInterfaceOptionsAtLoad) {
    const struct {
        const char* stored;
        const char* caption;
    } cases[] = {{"Dxp38", "DXP-38"}, {"Other", "TNC"}, {"MMTTY", "MMTTY"}, {"FLDIGI", "FLDIGI"}};
    for (const auto& c : cases) {
        // Saved before the dialog is built, because the options are set from the ini file at load.
        // The stored word and the caption can differ: "Other" is shown as TNC.
        CommonWithVemb::SaveSetting("PreferredRTTYInterface", c.stored);
        DigitalInterfaceSetup d;
        QRadioButton* option = d.OptionFor("PreferredRTTYInterface", c.stored);
        ASSERT_TRUE(option) << c.stored;
        EXPECT_TRUE(option->isChecked()) << c.stored;
        EXPECT_EQ(option->text(), QString(c.caption));
    }
}

TEST_F(DigitalSetupDialogTest, Dxp38FrequenciesAndLimits) {
    DigitalInterfaceSetup d;
    QLineEdit* mark = d.BoxFor("DXP38MarkFreq");
    QLineEdit* space = d.BoxFor("DXP38SpaceFreq");
    EXPECT_EQ(space->text(), "2295");
    // setText() does not emit textEdited(), which Qt sends for typing alone, so the signal is
    // emitted by hand to reach the code that works out the space frequency.
    auto typeMark = [mark](const QString& text) {
        mark->setText(text);
        emit mark->textEdited(text);
    };
    typeMark("2200");
    // The space frequency lies 170 Hz above the mark: 2200 + 170 = 2370. A mark of 2900 would need
    // 3070, so the space box is emptied and the last good pair stays stored.
    EXPECT_EQ(space->text(), "2370");
    EXPECT_EQ(Ini("DXP38MarkFreq"), "2200");
    EXPECT_EQ(Ini("DXP38SpaceFreq"), "2370");
    typeMark("2900");
    EXPECT_EQ(space->text(), "") << "3070 Hz is out of the modem's range";
    EXPECT_EQ(Ini("DXP38MarkFreq"), "2200") << "nothing more is stored";
    EXPECT_EQ(Ini("DXP38SpaceFreq"), "2370");

    // The delay and squelch boxes take numbers 0-99 only.
    for (const char* key : {"DXP38PTTDelay", "DXP38PTToffDelay", "DXP38SquelchLevel"}) {
        QLineEdit* box = d.BoxFor(key);
        box->clear();
        QTest::keyClicks(box, "7");
        EXPECT_EQ(Ini(key), "7") << key;
        // The letter is dropped and the digit taken, so "7" becomes "75". Each accepted key is
        // stored at once, as the ini checks show.
        QTest::keyClicks(box, "x5");
        EXPECT_EQ(box->text(), "75") << key;
        QTest::keyClicks(box, "5");
        EXPECT_EQ(box->text(), "75") << key << ": a third digit is refused";
        EXPECT_EQ(Ini(key), "75") << key;
    }
    d.ListFor("DXP38FilterWidth")->setCurrentIndex(0);
    // Setting the index in code does not emit activated(), so the signal is sent by hand to make
    // the choice count as the user's.
    emit d.ListFor("DXP38FilterWidth")->activated(0);
    EXPECT_EQ(Ini("DXP38FilterWidth"), "0");
}

TEST_F(DigitalSetupDialogTest, TabsByContestPortAndOpener) {
    auto visibleTabs = [](DigitalInterfaceSetup* d) {
        QList<int> tabs;
        for (int i = 0; i < d->Tabs->count(); ++i)
            if (d->Tabs->isTabVisible(i)) tabs << i;
        return tabs;
    };
    // Filled inside the dialog's actions and compared after the opener returns, when the dialog
    // has been closed.
    QList<int> seen;
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        seen = visibleTabs(d);
        EXPECT_EQ(d->Tabs->currentIndex(), 0);
        EXPECT_EQ(d->Macrotype->currentIndex(), -1);
        EXPECT_EQ(d->Macrotype->placeholderText(), "Select");
        d->close();
    });
    DigitalSetup::OpenFromSettingsMenu(host, 1);
    // Tabs 3 and 5 are missing with no contest and no port set. The WAE contest and the DXP-38
    // port given below bring both in.
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 4}));

    SetContest("WAE-RTTY");
    gDigitalPortType[2] = "Dxp38";
    CommonWithVemb::SaveSetting("WAERXReadyText", "{ENTER}QRV");
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        seen = visibleTabs(d);
        EXPECT_EQ(d->BoxFor("WAERXReadyText")->text(), "{ENTER}QRV");
        EXPECT_EQ(d->BoxFor("WAEAGNText")->text(), "{ENTERLF}AGN QTC: $ $ $ ");
        d->cmdSave[3]->click();
    });
    DigitalSetup::OpenFromSettingsMenu(host, 1);
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 3, 4, 5}));
    // The key reads as empty in the ini file, while GetSetting() answers with the default passed
    // to it.
    EXPECT_EQ(Ini("WAEQTCtoSend"), "") << "the count shown is the default 10";
    EXPECT_EQ(CommonWithVemb::GetSetting("WAEQTCtoSend", "10"), "10");
    // The box showed this text with a blank at its end; the value read back from the ini file has
    // none.
    EXPECT_EQ(Ini("WAEAGNText"), "{ENTERLF}AGN QTC: $ $ $");

    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        seen = visibleTabs(d);
        d->close();
    });
    // This opener shows tab 5 alone. Closing without Save returns false, clears the setup mode and
    // leaves the DXP-38 as it was; the saved run below has window 2 initialised again.
    EXPECT_FALSE(DigitalSetup::OpenForTnc(host, 2));
    EXPECT_EQ(seen, QList<int>({5}));
    EXPECT_FALSE(gTNCSetupMode);
    EXPECT_FALSE(host.calls.contains("ReinitialiseDxp38 2"));
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([](DigitalInterfaceSetup* d) { d->cmdSave[4]->click(); });
    EXPECT_TRUE(DigitalSetup::OpenForTnc(host, 2));
    EXPECT_TRUE(host.calls.contains("ReinitialiseDxp38 2"));
}

TEST_F(DigitalSetupDialogTest, NoWaeTextsOutsideWae) {
    SetContest("CQ-WW-RTTY");
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([](DigitalInterfaceSetup* d) {
        // The box exists and takes text even when the contest is not WAE. Save must leave the key
        // out, so that the changed text does not reach the ini file.
        d->BoxFor("WAERXReadyText")->setText("changed");
        d->cmdSave[0]->click();
    });
    DigitalSetup::OpenFromSettingsMenu(host, 1);
    EXPECT_FALSE(IniHas("WAERXReadyText"));
}

TEST_F(DigitalSetupDialogTest, RightClickOpensMessagesWithTheWindowsSet) {
    AddRttySetWithSeparator();
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([](DigitalInterfaceSetup* d) {
        EXPECT_EQ(d->Tabs->currentIndex(), 2);
        // The choice follows from the host's answer: it names the set "SoundcardRTTY", which the
        // list shows as "MMTTY,Fldigi".
        EXPECT_EQ(d->Macrotype->currentText(), "MMTTY,Fldigi");
        EXPECT_EQ(d->Macro[3]->text(), "B3");
        EXPECT_EQ(d->Macro[4]->text(), "B4") << "the separator is not a button";
        EXPECT_EQ(d->Macro[4]->toolTip(), "TEXT 4");
        EXPECT_TRUE(d->cmbIOMacros[0]->isEnabled());
        EXPECT_TRUE(d->cmbIOMacros[1]->isEnabled());
        // Twenty-four buttons are numbered 0 to 23, so button 24 is not shown for this set.
        EXPECT_FALSE(d->Macro[24]->isVisible());
        d->close();
    });
    EXPECT_FALSE(DigitalSetup::OpenAtMessages(host, 1));
    // The set name is still there after the dialog has closed, while the flag that sent it to the
    // messages page is cleared again.
    EXPECT_EQ(gMacroSetName2, "SoundcardRTTY");
    EXPECT_FALSE(gDigitalSetupAtMessages);
}

TEST_F(DigitalSetupDialogTest, SavingButtonFourAfterSeparatorChangesThatRow) {
    AddRttySetWithSeparator();
    DigitalInterfaceSetup d;
    d.Macrotype->setCurrentText("MMTTY,Fldigi");
    // The text is set first and the handler then called by hand, as setting it in code does not
    // count as a choice by the user. The set has to be loaded before a button can be edited.
    d.Macrotype_Click("MMTTY,Fldigi");
    d.Macro_Click(4);
    EXPECT_TRUE(d.fraMessageSetup->isEnabled());
    EXPECT_EQ(d.MacroCaption->text(), "B4");
    EXPECT_EQ(d.Macrotext->toPlainText(), "TEXT 4");
    d.MacroCaption->setText("ELEVENCHARS");
    d.Macrotext->setPlainText("CQ TEST\nDE {MYCALL}");
    d.Macrosave->click();
    const QStringList rows = RowsBySqlite("RTTY1BTN");
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows[4], "#section| ");
    // Button 4 is row 5 because of the separator. The caption is cut from eleven characters to
    // nine, and the line break is removed without a blank in its place, so TEST and DE run
    // together.
    EXPECT_EQ(rows[5], "ELEVENCHA|CQ TESTDE {MYCALL}");
    EXPECT_EQ(d.Macro[4]->text(), "ELEVENCHA");

    d.Macro_Click(5);
    d.MacroCaption->clear();
    d.Macrotext->clear();
    d.Macrosave->click();
    // Empty fields are not stored as empty text: the caption becomes one blank and the message a
    // minus sign, which the button then shows as "Empty". Button 5 is row 6.
    EXPECT_EQ(RowsBySqlite("RTTY1BTN")[6], " |-");
    EXPECT_EQ(d.Macro[5]->toolTip(), "Empty");
}

TEST_F(DigitalSetupDialogTest, FirstSaveCreatesTheSet) {
    DigitalInterfaceSetup d;
    d.Macrotype->setCurrentText("Other");
    d.Macrotype_Click("Other");
    // The dialog is not shown in this test, so isVisible() would be false for each button.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_FALSE(d.Macro[26]->isHidden());
    d.Macro_Click(24);
    EXPECT_EQ(d.MacroCaption->text(), "TX") << "TX keeps its own caption";
    d.Macrotext->setPlainText("{TX}");
    d.Macrosave->click();
    const QStringList rows = RowsBySqlite("RTTY2BTN");
    // Saving one button writes the whole set: 24 buttons followed by TX, RX and ESC. The ones not
    // filled in get an asterisk as their message.
    ASSERT_EQ(rows.size(), 27);
    EXPECT_EQ(rows[0], " |*");
    EXPECT_EQ(rows[24], "TX|{TX}");
    EXPECT_EQ(rows[25], "RX|*");
    EXPECT_EQ(rows[26], "ESC|*");

    // A TNC set of 26 buttons without its final ESC gets one before the save.
    db->ExecuteStrict("delete from Lookup where Type = 'RTTY2BTN' and Abbreviation = 'ESC'");
    // The ESC row was deleted behind the dialog's back. Saving button 0 must add it again as the
    // last row and still change the first row, not one beside it.
    d.Macro_Click(0);
    d.Macrotext->setPlainText("CQ");
    d.Macrosave->click();
    const QStringList again = RowsBySqlite("RTTY2BTN");
    ASSERT_EQ(again.size(), 27);
    EXPECT_EQ(again[0], " |CQ");
    EXPECT_EQ(again[26], "ESC|*");
}

TEST_F(DigitalSetupDialogTest, CountZeroRefusesLoadMessagesButSaveExports) {
    AddRttySetWithSeparator();
    DigitalInterfaceSetup d;
    d.Macrotype->setCurrentText("MMTTY,Fldigi");
    d.Macrotype_Click("MMTTY,Fldigi");
    d.Combo2->setCurrentText("0");
    d.Combo2_Click("0");
    EXPECT_TRUE(d.Macro[0]->isHidden());
    const QString file = DataFile("rtty.mc");
    // The refused load leaves this answer unused, so the export below takes it and writes the file
    // without a second one being queued.
    Platform::FileDialogRecorder::QueueAnswer(file);
    d.cmbIOMacros[0]->click();
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text,
              " You need to enable some macro buttons before your able to load macro's from a file.");
    EXPECT_TRUE(Platform::FileDialogRecorder::Requests().empty()) << "no file was asked for";
    d.cmbIOMacros[1]->click();
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DigitalSetupDialogTest, ExportedSetImportsUnchanged) {
    QList<std::pair<QString, QString>> set;
    for (int i = 0; i < 24; ++i) set << std::pair{QStringLiteral("B%1").arg(i), QStringLiteral("TEXT %1").arg(i)};
    AddRows(QStringLiteral("RTTY1BTN"), set);
    // Taken before the dialog touches the set, so the comparison after the import covers order,
    // captions and messages of the 24 rows.
    const QStringList before = RowsBySqlite("RTTY1BTN");
    DigitalInterfaceSetup d;
    d.Macrotype->setCurrentText("MMTTY,Fldigi");
    d.Macrotype_Click("MMTTY,Fldigi");
    const QString file = DataFile("rtty.mc");
    Platform::FileDialogRecorder::QueueAnswer(file);
    d.cmbIOMacros[1]->click();
    ASSERT_TRUE(QFile::exists(file));
    // Edit a button, then import the exported set over it.
    d.Macro_Click(0);
    d.Macrotext->setPlainText("CHANGED");
    d.Macrosave->click();
    // Proves that the edit reached the table. Without it the last comparison would also pass if
    // neither the save nor the import had done anything.
    ASSERT_NE(RowsBySqlite("RTTY1BTN"), before);
    // The export used up the first answer, so the import needs its own.
    Platform::FileDialogRecorder::QueueAnswer(file);
    d.cmbIOMacros[0]->click();
    EXPECT_EQ(RowsBySqlite("RTTY1BTN"), before);
    EXPECT_EQ(d.Macro[0]->toolTip(), "TEXT 0");
}

TEST_F(DigitalSetupDialogTest, MacroListOrderAndInsert) {
    const QStringList list = DigitalSetup::MacroList();
    EXPECT_EQ(list.mid(0, 4), QStringList({"{TX}", "{RX}", "{STOPTX}", "{MYCALL}"}));
    // Found by name, and the following blocks are checked by their distance from it: nine profile
    // entries, then PASS and PASSMSG in turn for the numbers 0 to 15.
    const qsizetype profile0 = list.indexOf("{PROFILE0}");
    EXPECT_EQ(list[profile0 - 1], "{CATDELAY #}");
    EXPECT_EQ(list.mid(profile0 + 9, 4), QStringList({"{PASS 0}", "{PASSMSG 0}", "{PASS 1}", "{PASSMSG 1}"}));
    const qsizetype band = list.indexOf("{PASS 1800}");
    EXPECT_EQ(list[band - 1], "{PASSMSG 15}");
    // The band entries are grouped differently from the numbered ones: six PASS entries come first
    // and their six PASSMSG partners after them, so partners lie six apart.
    EXPECT_EQ(list[band + 6], "{PASSMSG 1800}");
    EXPECT_EQ(list[band + 12], "{DI1}");
    EXPECT_EQ(list[band + 36], "{CTRL-A}");
    EXPECT_EQ(list.last(), "{F12}");
    // The sum follows the blocks in order: 92 entries before {PROFILE0}, 9 profiles, 32 numbered
    // entries, 12 for bands, 24 from {DI1} on, 26 control letters and 12 function keys, 207 in
    // all. An entry added to a block changes its term and the offsets above.
    EXPECT_EQ(list.size(), 92 + 9 + 32 + 12 + 24 + 26 + 12);

    DigitalInterfaceSetup d;
    EXPECT_EQ(d.Combo1->count(), list.size());
    d.Macrotext->setPlainText("CQ ");
    d.Combo1_DblClick("{MYCALL}");
    EXPECT_EQ(d.Macrotext->toPlainText(), "CQ {MYCALL}");
}

}  // namespace

namespace {

// On a small screen every page of the dialog keeps its Save and the Cancel in sight, within the
// screen; a picture of each page is kept under artefacts/ for a person to look at.
TEST_F(DigitalSetupDialogTest, OnASmallScreenEveryPageKeepsSaveAndCancelInSight) {
    DigitalInterfaceSetup d;
    d.show();
    // Sizes and positions count only once the window is really on the screen, so the test waits
    // for that before it measures.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(d.frameGeometry())) << d.frameGeometry().width() << "x" << d.frameGeometry().height();
    auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancel, nullptr);
    const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    QDir().mkpath(artefacts);
    for (int page = 0; page < d.Tabs->count(); ++page) {
        if (!d.Tabs->isTabVisible(page)) continue;
        SCOPED_TRACE(d.Tabs->tabText(page).toStdString());
        d.Tabs->setCurrentIndex(page);
        // Lets Qt lay out the page just chosen. Measured at once, its buttons could still have
        // their old places.
        QCoreApplication::processEvents();
        QList<QPushButton*> wanted{cancel};
        // Searched on the current page alone, since the Save buttons of the other pages are not
        // visible now and would fail the check below.
        for (QPushButton* b : d.Tabs->currentWidget()->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("cmdSave"))) wanted << b;
        for (QPushButton* b : wanted) {
            ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
            // A button's position is relative to its own parent, so it is mapped to the dialog
            // first. The whole rectangle has to fit, not just the corner.
            EXPECT_TRUE(d.rect().contains(QRect(b->mapTo(&d, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
        }
        d.grab().save(QStringLiteral("%1/digital_setup_page%2_%3x%4.png").arg(artefacts).arg(page).arg(screen.width()).arg(screen.height()));
    }
}

}  // namespace
