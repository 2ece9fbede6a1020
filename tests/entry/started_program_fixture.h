/*
 * Prepares a test to call SharedCode::Main itself: SetUp installs what loads the first entry
 * window, the derived fixture then writes its settings with SetIni and starts the program, and
 * TearDown ends it.
 */
#pragma once
// The program started in-process from the settings a test writes first (ports, radios), and
// ended with everything it held let go.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "app/program_startup.h"
#include "entry/entry_window.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "platform/comm_port.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

namespace TestSupport {

class StartedProgramTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
    }
    void TearDown() override {
        // The program ends first, while its hook, ini path and database are still in place. The
        // base TearDown comes last, as its SetUp came first.
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        Platform::CommPort::ClearDeviceMap();
        Platform::MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }
    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write(section, key, value);
    }
};

}  // namespace TestSupport
