/*
 * Starts the real program for a test and puts its global state back afterwards. SetUp installs the
 * entry window's start hook, runs SharedCode::Main, looks up the window, tunes the left radio and
 * fills the country table from the source tree. The helpers then work on that running station, so
 * they need a SetUp that succeeded. UseContest belongs before LogRow, because a row takes the
 * number of the contest instance that is current when it is written.
 */
#pragma once
// A started program with its first entry window, a chosen contest and rows in its log, for
// the tests of the call field and the exchange boxes.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "station/scheduler.h"
#include "station/station.h"
#include "entry/entry_fields.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "logdb/database.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "tests/support/program_state_fixture.h"

namespace EntryFieldsTest {

// The check window, recording what it is told.
class RecordingCheckWindow : public CheckWindowServices {
public:
    struct Call {
        QString call, exchange1, grid, section, misc, name, field;
    };
    // Holds one entry per Update call, oldest first, so a test can check both the values and how
    // often the window was told.
    QList<Call> updates;
    // DetermineColor answers with this whatever the call is; a test can change it between steps.
    QColor color = QColor(1, 2, 3);
    void Update(const QString& call, const QString& exchange1, const QString& grid, const QString& section,
                const QString& misc, const QString& name, const QString& fieldName) override {
        updates << Call{call, exchange1, grid, section, misc, name, fieldName};
    }
    QColor DetermineColor(const QString&) override { return color; }
};

class Fixture : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        // The hook has to be in place before Main runs, as the window looked up below is the one
        // loaded through it.
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
        ASSERT_TRUE(SharedCode::Main());
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        Tune(14025, "CW");
        // A small country file: Germany, the US, Canada, India and a few more.
        CountryFile::ImportInto(*DBInterface::gLogDatabase, qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                                               "/tests/logdb/fixtures/country_small.dat");
        // Drops the boxes raised during the start and the import, so a test counts its own from
        // zero.
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The program ends while its hooks and database are still there; the globals are reset and
        // the handles closed after that, with the base class last.
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryFieldHooks = EntryFieldHooks{};
        gCheckWindow = nullptr;
        gCallTypedSinceSend = false;
        gQTCState = QStringLiteral("QSO");
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        gTwoWindow = false;
        gMultiOpMode = false;
        Platform::MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write(section, key, value);
    }

    void Tune(double kHz, const QString& mode) {
        gStation->leftradio()->SetVFOAFrequency(kHz);
        gStation->leftradio()->SetMode(mode);
    }

    void UseContest(const QString& name) {
        gStation->ContestChanged(name, 0);
        // A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_EQ(gStation->CurrentContest()->name(), name);
    }

    // A row of the current log, as logging writes it.
    void LogRow(const QString& call, const QString& countryPrefix, int zone, double kHz = 14025,
                const QString& mode = QStringLiteral("CW")) {
        // Shared by the tests of one process, so times keep rising: the first row gets 00:00:01,
        // the second 00:00:02.
        static int second = 0;
        DBInterface::gLogDatabase->Execute(
            "insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, Exchange1, RadioNR, "
            "NetworkedCompNr) values (datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, ?, ?, ?, ?, ?, ?, 1, '', 1, "
            "0)",
            {QString::number(++second), call, kHz, TovoLoggerCommon::BandFromFreq(kHz), mode, countryPrefix, zone,
             gStation->CurrentContestInstance()->ContestNR()});
    }

    // The operator types the call into an empty field, key by key.
    void Type(const QString& call) {
        w->CallSign->clear();
        // Sends real key events, so the key handlers run, which setText would not cause.
        QTest::keyClicks(w->CallSign, call);
    }

    // One schedule tick: the deferred multiplier colour.
    static void Tick() { gScheduler->TimerPop(); }

    std::shared_ptr<Contact> Current() const { return gStation->CurrentContact(1); }

    // Set in SetUp and not owned here.
    EntryWindow* w = nullptr;
};

}  // namespace EntryFieldsTest
