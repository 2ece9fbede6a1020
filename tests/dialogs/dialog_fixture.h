#pragma once
// A started program (first entry window up, log database open) in a fresh data folder, a
// second connection to the log database for checking rows as an outside reader would, and a
// driver for modal dialogs: the action runs once the dialog is up inside its own event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/globals.h"
#include "app/program_startup.h"
#include "entry/entry_window.h"
#include "logdb/database.h"
#include "logdb/country_file.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

namespace DialogTest {

class StartedProgramTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
    }
    void TearDown() override {
        for (QTimer* t : m_timers)
            if (t) delete t;
        m_timers.clear();
        m_reader.reset();
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        Platform::MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    EntryWindow* Start() {
        EXPECT_TRUE(SharedCode::Main());
        auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Before the start: a log database that holds a small country list, the same file being
    // the data folder's country file (the start keeps both).
    void PrepareCountries() {
        static const QByteArray kCountries =
            "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
            "    AA,AB,AC,AD,AE,AF,AG,AI,AJ,AK,K,N,W;\n"
            "Alaska:                   01:  01:  NA:   61.40:   148.87:     8.0:  KL:\n"
            "    AL,KL,NL,WL;\n"
            "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
            "    CF,CG,CJ,CK,VA,VB,VC,VE,VG,VX,XL,XM;\n"
            "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
            "    DA,DB,DC,DD,DE,DF,DG,DH,DI,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n"
            "Poland:                   15:  28:  EU:   52.28:   -18.67:    -1.0:  SP:\n"
            "    3Z,HF,SN,SO,SP,SQ,SR;\n";
        const QString cty = WriteDataFile("wl_cty.dat", kCountries);
        DBInterface::CreateTemplateDatabase(DataFile("ham.db"));
        auto db = DBInterface::Database::Open(DataFile("ham.db"));
        CountryFile::ImportInto(*db, cty);
    }

    // The log database through a connection of its own.
    DBInterface::Database& Reader() {
        if (!m_reader) m_reader = DBInterface::Database::Open(DBInterface::gDatabaseName, DBInterface::Database::Access::ReadOnly);
        return *m_reader;
    }
    QVariant Sql(const QString& sql, const QVariantList& params = {}) { return Reader().Scalar(sql, params); }
    int Count(const QString& sql, const QVariantList& params = {}) { return Sql(sql, params).toInt(); }

    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write(section, key, value);
    }

    // Runs the action on the first visible dialog of that class once it is up.
    template <class D>
    void WhenShown(std::function<void(D&)> action) {
        auto* timer = new QTimer;
        m_timers.push_back(timer);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<D*>(w);
                if (!d || !d->isVisible()) continue;
                timer->stop();
                action(*d);
                // Never a test that waits for ever on a dialog that stayed open.
                if (d->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open; boxes: " << Boxes().join(" | ").toStdString();
                    d->reject();
                    if (d->isVisible()) static_cast<QDialog*>(d)->done(QDialog::Rejected);
                }
                return;
            }
        });
        timer->start();
    }

    static QStringList Boxes() { return Platform::MsgBoxRecorder::Texts(); }
    static QStringList Titles() {
        QStringList titles;
        for (const auto& b : Platform::MsgBoxRecorder::Boxes()) titles << b.title;
        return titles;
    }

private:
    std::shared_ptr<DBInterface::Database> m_reader;
    std::vector<QPointer<QTimer>> m_timers;
};

}  // namespace DialogTest
