// Cluster commands typed into the entry window's call field reach the node.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "tests/network/cluster_fixture.h"

namespace {

using ClusterFixture::ClusterTest;

TEST_F(ClusterTest, ShDxTypedInTheCallFieldGoesToTheNodeAndEmptiesTheField) {
    PacketWindow* p = OpenOnNode(true);
    ASSERT_NE(p, nullptr);
    LogOn(p);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CallSign->setFocus();
    QTest::keyClicks(w->CallSign, "sh/dx");
    QTest::keyClick(w->CallSign, Qt::Key_Return);
    ASSERT_TRUE(node.WaitFor("SH/DX\r\n"));
    EXPECT_TRUE(w->CallSign->text().isEmpty());
    // With a call behind it (pasted: Space in the call field moves to the exchange).
    node.received.clear();
    w->CallSign->setText("SH/DX K1ABC");
    QTest::keyClick(w->CallSign, Qt::Key_Return);
    ASSERT_TRUE(node.WaitFor("SH/DX K1ABC\r\n"));
    EXPECT_TRUE(w->CallSign->text().isEmpty());
    EXPECT_EQ(Rows(), 0);
}

// A CQ WW log; the operator steps onto a cluster spot with Ctrl+Down and logs its call. The
// wipe after the contact clears the zone of the next, empty contact: that must not be asked
// about a country it cannot have.
TEST_F(ClusterTest, LoggingACallFromASpotLeavesNoEmptyCountryInTheErrorLog) {
    db->Execute("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, PowerCategory, "
                "ModeCategory, StationCategory, SentExchange, SubType, ContestNR) values ('CQWWCW', '2026-05-30', "
                "'SINGLE-OP', 'ALL', 'HIGH', 'CW', 'FIXED', 'NONE', 'NONE', 9)");
    gStation->ContestChanged("CQWWCW", 9);
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);
    node.Send("DX de N0XYZ:     14030.0  DL1ABC       CQ TEST                        1130Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("DL1ABC", 14030) != nullptr; }, 5000));
    Tune(1, 14020, "CW");
    w->activateWindow();
    w->CallSign->setFocus();
    QTest::keyClick(w->CallSign, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->CallFrame->title() == "DL1ABC"; }, 5000)) << w->CallFrame->title().toStdString();
    ASSERT_TRUE(Log("DL1ABC", {{w->CQZoneText, "14"}}));
    EXPECT_EQ(db->Scalar("select CountryPrefix from ZUZOR where Call = 'DL1ABC'").toString(), "DL");
    QFile log(DataFile("ErrorLog.txt"));
    const QByteArray text = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_FALSE(text.contains("search string")) << text.constData();
}

}  // namespace
