#pragma once
// A test's own settings file and, on request, a fresh log database whose Settings table is
// loaded from a given "Default Settings.txt" or from the shipped one.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "tests/support/program_state_fixture.h"

namespace SettingsTest {

// data/Default Settings.txt of the source tree.
inline QString ShippedDefaultSettingsPath() {
    QString root = qEnvironmentVariable("TOVO_SOURCE_DIR");
    if (root.isEmpty()) root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return QDir(root).absoluteFilePath(QStringLiteral("data/Default Settings.txt"));
}

class SettingsFixture : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        DBInterface::CloseLogDatabaseHandles();
        gIniFilePath = DataFile(QStringLiteral("Tovo Logger.ini"));
    }

    void TearDown() override {
        db.reset();
        DBInterface::CloseLogDatabaseHandles();
        gIniFilePath.clear();
        ProgramStateTest::TearDown();
    }

    void OpenDatabase() {
        DBInterface::gDatabaseName = DataFile(QStringLiteral("ham.db"));
        DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
        db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        DBInterface::gLogDatabase = db;
        DBInterface::gLogDatabaseRef = db;
    }

    // Opens a database and loads its Settings table from the given file contents.
    void LoadTable(const QByteArray& defaultSettings) {
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, defaultSettings);
        if (!db) OpenDatabase();
        TovoLoggerCommon::LoadDefaultSettings();
    }

    void LoadShippedTable() {
        QFile shipped(ShippedDefaultSettingsPath());
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
        LoadTable(shipped.readAll());
    }

    void WriteIni(const QByteArray& text) { WriteDataFile(QStringLiteral("Tovo Logger.ini"), text); }

    QString IniText() const {
        QFile f(gIniFilePath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    int Count(const QString& sql) { return db->Scalar(sql).toInt(); }

    std::shared_ptr<DBInterface::Database> db;
};

}  // namespace SettingsTest
