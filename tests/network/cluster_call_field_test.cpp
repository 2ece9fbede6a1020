// Cluster commands typed into the entry window's call field reach the node.

#include <gtest/gtest.h>

#include <QApplication>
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

}  // namespace
