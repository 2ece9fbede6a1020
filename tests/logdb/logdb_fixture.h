#pragma once
// A fresh log database made from the template in the test's data folder, open as the log
// database.

#include <QStringList>

#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "tests/support/program_state_fixture.h"

namespace LogDbTest {

class LogDatabaseTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::gDatabaseName = DataFile("ham.db");
        DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
        db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        DBInterface::gLogDatabase = db;
        DBInterface::gLogDatabaseRef = db;
    }
    void TearDown() override {
        db.reset();
        DBInterface::CloseLogDatabaseHandles();
        ProgramStateTest::TearDown();
    }

    // Adds a contact through a recordset, as logging does.
    void AddContact(const QString& ts, const QString& call, double band, int contestNr = 0,
                    const QString& name = {}) {
        auto rs = db->OpenRecordset("select * from ZUZOR where ContestNR = ?", {contestNr});
        rs.AddNew();
        rs.SetField("TS", ts);
        rs.SetField("Call", call);
        rs.SetField("Band", band);
        rs.SetField("ContestNR", contestNr);
        if (!name.isNull()) rs.SetField("Name", name);
        rs.Update();
    }

    int Count(const QString& sql, const QVariantList& params = {}) { return db->Scalar(sql, params).toInt(); }

    std::shared_ptr<DBInterface::Database> db;
};

}  // namespace LogDbTest
