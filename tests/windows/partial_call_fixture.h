#pragma once
// A data folder with a station and a current contest, for the searches of the partial-call
// file; the file itself is written by each test.

#include <QFile>
#include <QStringList>
#include <memory>

#include "contest/contest.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/log_queries.h"
#include "tests/support/program_state_fixture.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "logdb/partial_call_layout.h"

namespace PartialCallTest {

class PartialCallFileTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        station = std::make_unique<Station>();
        gStation = station.get();
        contest = std::make_shared<Contest>();
        station->SetCurrentContest(contest);
    }
    void TearDown() override {
        DBInterface::CloseMasterDTA();
        gCallMatcher.reset();
        gStation = nullptr;
        station.reset();
        ProgramStateTest::TearDown();
    }

    void WriteCalls(const QString& name, const QStringList& calls) {
        WriteDataFile(name, PartialCallLayout::Build(calls));
    }

    // Search as the check window does: a new matcher holding the partial.
    QStringList Search(const QString& partial, bool useLastPair, int lengthCap = 12000) {
        gCallMatcher = std::make_shared<CallMatcher>();
        gCallMatcher->SetCopiedCall(partial.toUpper());
        return SearchWith(partial, useLastPair, lengthCap);
    }
    QStringList SearchWith(const QString& partial, bool useLastPair, int lengthCap = 12000) {
        const QString text = DBInterface::ReadMasterDTA(partial, useLastPair, lengthCap);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }

    QString ErrorLog() const {
        QFile f(DataFile(QStringLiteral("ErrorLog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<Station> station;
    std::shared_ptr<Contest> contest;
};

}  // namespace PartialCallTest
