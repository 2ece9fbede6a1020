#pragma once
// The program started in-process on a fresh data folder, with the digital windows opened and
// closed as the entry windows open and close them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "app/program_startup.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/window/digital_window.h"
#include "core/startup_settings.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "entry/globals.h"
#include "messages/digital_sending.h"
#include "tests/support/recording_digital_logger.h"
#include "station/station.h"
#include "tests/entry/started_program_fixture.h"

namespace FrameTest {

class DigitalFrameTest : public TestSupport::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        SetIni("Radio", "Digital 1 Type", "Soundcard");
        // No engine of the machine: fldigi is not looked for on the search path, and the last
        // engine is MMVARI, which the program has none of; a test that wants one says so.
        for (const char* key : {"Fldigi1Path", "Fldigi2Path"}) SetIni("Radio", QString::fromLatin1(key), NoFldigi());
        for (const char* key : {"DI1LastUsedInterface", "DI2LastUsedInterface"})
            SetIni("Configurer", QString::fromLatin1(key), QStringLiteral("MMVARI"));
        m_frameProgramLogger = gDigitalLogger;
    }
    void TearDown() override {
        gDigitalLogger = m_frameProgramLogger;
        for (int n : {2, 1})
            if (DigitalWindow* w = DigitalWindows::Loaded(n)) delete w;
        QCoreApplication::processEvents();
        StartedProgramTest::TearDown();
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        TovoLoggerCommon::ResetTrace();
        gTwoWindow = false;
        gDigitalMode1 = gDigitalMode2 = 0;
    }
    // The program started with the settings written so far.
    void Start() {
        EntryWiring::Install();
        ASSERT_TRUE(SharedCode::Main()) << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
        ASSERT_NE(gStation, nullptr);
        QCoreApplication::processEvents();
    }
    // Window n opened as the entry window opens it, and shown.
    DigitalWindow* Open(int n) {
        DigitalWindow* w = DigitalWindows::Show(n);
        EXPECT_NE(w, nullptr);
        if (w) EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // The routes the digital windows take from now on, recorded instead of followed.
    // The recording door, installed (and emptied) on first use in a test; later uses read it.
    DigitalLoggerIf* m_frameProgramLogger = nullptr;
    static RecordingDigitalLogger* Routes() {
        if (auto* installed = dynamic_cast<RecordingDigitalLogger*>(gDigitalLogger)) return installed;
        return &TestSupport::InstallRecordingDigitalLogger();
    }
    // A fldigi path where no program is.
    static QString NoFldigi() { return QStringLiteral("/nonexistent/fldigi"); }
    static QString Get(const char* key, const char* fallback) {
        return CommonWithVemb::GetSetting(QString::fromLatin1(key), QString::fromLatin1(fallback));
    }
};

}  // namespace FrameTest
