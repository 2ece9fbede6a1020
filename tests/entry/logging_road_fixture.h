#pragma once
// A started program (entry window 1, the shipped template log) with a log of the chosen
// contest opened, radio 1 on 20 m CW, a fixed clock, and the contest's fields laid out; the
// serial numbers start from none.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

#include <QApplication>
#include <QTest>
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_rules_base.h"
#include "contest/score.h"
#include "contests/dx/rules_kit.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "app/program_startup.h"
#include "station/station.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/status_colours.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/contact_logging.h"
#include "logdb/database.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "tests/support/program_state_fixture.h"

namespace LoggingRoadTest {

// The values of a column as texts or numbers.
inline QStringList Texts(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& v : values) texts << v.toString();
    return texts;
}
inline QList<int> Numbers(const QVariantList& values) {
    QList<int> numbers;
    for (const QVariant& v : values) numbers << v.toInt();
    return numbers;
}

using Platform::MsgBoxRecorder;

class RoadTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ResetNumbers();
        MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
        now = QDateTime(QDate(2026, 5, 30), QTime(12, 0, 0), Qt::UTC);
        CW::SetUtcNowSource([this] { return now; });
        BeforeStart();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SharedCode::Main());
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        db = DBInterface::gLogDatabase;
        ASSERT_NE(db, nullptr);
        Tune(1, 14025, "CW");
        MsgBoxRecorder::Clear();  // the start's own notes
    }
    void TearDown() override {
        // A test's stand-in network is gone with the test's scope: the program's end must not
        // announce its last transmit state to it.
        gMultiOpManager = nullptr;
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        gSpotManager = nullptr;
        ContactLoggingHooks::AddSpotRow = nullptr;
        gMultiOpMode = false;
        gDontWorkNonMults = false;
        gOperator.clear();
        gCountyLine.clear();
        gIsQsoNrExchangeOn = true;
        CW::SetUtcNowSource({});
        db.reset();
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        ResetNumbers();
        MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // The station's settings file before the program starts (ports, radios, SO2R).
    virtual void BeforeStart() {}

    static void ResetNumbers() {
        gQSONrs.fill(0);
        for (int r : {0, 1, 2}) {
            gReservedQSONr[r] = 0;
            gLastQSONr[r] = 0;
            gLastLoggedContact[r].reset();
        }
        gQuickEditRadioNr = 0;
        gCountyLineIncrementNrs = false;
    }

    static void Tune(int radioNr, double kHz, const QString& mode) {
        const auto radio = gStation->RadioFor(radioNr);
        radio->SetVFOAFrequency(kHz);
        radio->SetMode(mode);
    }

    // Opens a new log of the contest (its row of table Contest must exist).
    void OpenLog(const QString& contest, const QString& operatorCategory = QStringLiteral("SINGLE-OP"),
                 const QString& subType = QStringLiteral("NONE"), const QString& stationCategory = QStringLiteral("FIXED")) {
        db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, "
                                   "BandCategory, PowerCategory, ModeCategory, StationCategory, SentExchange, "
                                   "SubType, ContestNR) values (?, '2026-05-30', ?, 'ALL', 'HIGH', 'CW', ?, "
                                   "'NONE', ?, ?)"),
                    {contest, operatorCategory, stationCategory, subType, kLogNr});
        gStation->ContestChanged(contest, kLogNr);
        ASSERT_EQ(gStation->CurrentContest()->name(), contest);
    }

    // A contest row of that name whose rules the test supplies; the log is opened on it.
    void UseRules(const QString& name, std::shared_ptr<IContest> rules, const QString& subType = QStringLiteral("NONE"),
                  const QString& stationCategory = QStringLiteral("FIXED")) {
        db->Execute(QStringLiteral("delete from Contest where Name = ?"), {name});
        db->Execute(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, "
                                   "Multiplier1Name, Multiplier2Name, Multiplier3Name, Period, PointsPerContact, "
                                   "CabrilloVersion) values (?, ?, ?, 'CW', 2, 'Sect', 'N/A', 'N/A', 2, 1, '3.0')"),
                    {name, name, name});
        Contest::SetFactory([rules, name](const QString& n) { return n == name ? rules : nullptr; });
        OpenLog(name, QStringLiteral("SINGLE-OP"), subType, stationCategory);
    }

    // The operator's typing: the call and the boxes of the exchange; moving into the
    // exchange reserves the serial number.
    void Type(const QString& call, const QList<std::pair<QLineEdit*, QString>>& boxes = {}) {
        w->CallSign->setText(call);
        w->ReserveSerialNr();
        for (const auto& [box, text] : boxes) {
            ASSERT_FALSE(box->isHidden()) << box->objectName().toStdString();
            box->setText(text);
        }
    }

    // Types and logs; true when the contact was logged.
    bool Log(const QString& call, const QList<std::pair<QLineEdit*, QString>>& boxes = {}) {
        Type(call, boxes);
        w->LogContact(false, true);
        return !w->LogFailed;
    }

    // The operator's keys: the call, Space, the exchange, Enter.
    void KeyInContact(const QString& call, const QString& exchange) {
        w->CallSign->setFocus();
        QTest::keyClicks(w->CallSign, call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), exchange);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    int Rows() const {
        return db->Scalar(QStringLiteral("select count(*) from ZUZOR where ContestNR = ?"), {kLogNr}).toInt();
    }
    // One column of the log's rows in time order.
    QVariantList Column(const QString& column) const {
        QVariantList values;
        auto rs = db->OpenRecordset(QStringLiteral("select ") + column +
                                        QStringLiteral(" as v from ZUZOR where ContestNR = ? order by TS, Call"),
                                    {kLogNr});
        for (; !rs.Eof(); rs.MoveNext()) values << rs.Field(QStringLiteral("v"));
        return values;
    }
    QString Status() const { return w->StatusPanels[0]->text(); }
    bool StatusIsRed() const { return w->StatusPanels[0]->palette().color(QPalette::WindowText) == EntryStatusColours::Refusal(); }

    static constexpr int kLogNr = 7;
    QDateTime now;
    EntryWindow* w = nullptr;
    std::shared_ptr<DBInterface::Database> db;
};

// The network manager as the logging road and the numbering see it.
class FakeNetwork : public MultiOpServices {
public:
    void SetXmit(bool, const QString&) override {}
    void SendReserveNr(int nr, double kHz) override { reserved << qMakePair(nr, kHz); }
    void SendQSONrs(int stationNr) override { tables << stationNr; }
    void SendQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) override {
        sent << contact.CallSign();
        sentTo << stationNr;
        oldTimestamps << oldTimestamp;
    }
    QList<QPair<int, double>> reserved;
    QList<int> tables;
    QStringList sent;
    QList<int> sentTo;
    QList<QDateTime> oldTimestamps;
};

// Rules of the tests' own contests: the exchange boxes and the numbering are the test's.
class TestRules : public ContestRulesBase {
public:
    QString boxes = QStringLiteral("RcvNrText 600");
    bool byBand = false;
    QString error;
    void EntryWindowInfo(LogItems& items) override { DxRules::AddColumns(items, boxes); }
    bool IsQsoNumbersByBand() override { return byBand; }
    QString QsoErrorString(Contact&) override { return error; }
    int ComputePoints(Contact&) override { return 1; }
    QString MultSqlString(ContactFields& c) override {
        return QStringLiteral("Sect = ") + DBInterface::SqlText(c.Sect());
    }
};

}  // namespace LoggingRoadTest
